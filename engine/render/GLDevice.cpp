/*
 * Draws the game's Direct3D-style draw calls with OpenGL 3.3 on an SDL window. Init makes the
 * context, the one shader program, the samplers and a white fallback texture, then Configure
 * builds the offscreen back buffer. In a frame, Clear or BeginFrame picks the target (the window
 * itself or the offscreen buffer), Draw sets the whole pipeline state from its call, and Present
 * resolves, stretches and swaps as needed. Methods that touch OpenGL first make the context
 * current and do nothing, or report failure, when the window is gone. Without a back buffer the
 * frame methods do nothing either.
 */
#include "engine/render/GLDevice.h"

#include "engine/base/Log.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <epoxy/gl.h>

namespace qelcore
{
namespace
{
// Vertex positions go to camera space first because a texture stage may use that position as its
// coordinates. With (u, v, 1, 0) as source, a 2D texture offset is taken from the matrix's third
// row, not its fourth: u = 0.25 with 0.5 at the start of row three of an otherwise identity matrix
// gives 0.75. The attribute locations 0, 1 and 2 are the ones Draw fills in.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform mat4 uTexMatrix0;
uniform mat4 uTexMatrix1;
uniform int uTexGen0;
uniform int uTexGen1;
uniform int uTexXform0;
uniform int uTexXform1;
out vec4 vColour;
out vec2 vUv0;
out vec2 vUv1;

// Direct3D's texture transform: two coordinates come in as (u, v, 1, 0), the camera-space
// position as (x, y, z, 1); matrices are row-vector, so M^T * v on the GPU side.
vec2 StageCoords(int gen, int xform, mat4 m, vec4 cam)
{
    vec4 src = gen == 1 ? vec4(cam.xyz, 1.0) : vec4(aUv, 1.0, 0.0);
    return xform == 1 ? (m * src).xy : src.xy;
}

void main()
{
    vec4 cam = uWorldView * vec4(aPos, 1.0);
    gl_Position = uProjection * cam;
    vColour = aColour;
    vUv0 = StageCoords(uTexGen0, uTexXform0, uTexMatrix0, cam);
    vUv1 = StageCoords(uTexGen1, uTexXform1, uTexMatrix1, cam);
}
)";

// Stage 0 multiplies texture, vertex colour and call colour; replace mode takes the call's rgb and
// uses only the texture's alpha, ignoring vertex colour. Stage 1 then multiplies everything (1),
// multiplies alpha alone (2) or adds rgb (any other value but 0). The alpha test sees the combined
// alpha and runs before premultiplying, which scales rgb only: (1, 0.5, 0, 0.5) leaves as (0.5,
// 0.25, 0, 0.5).
const char* kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vUv0;
in vec2 vUv1;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform vec4 uColour;
uniform int uStage1;
uniform int uReplace;
uniform int uPremultiply;
uniform float uAlphaRef;
out vec4 oColour;

void main()
{
    vec4 t0 = texture(uTex0, vUv0);
    vec4 c = uReplace == 1 ? vec4(uColour.rgb, t0.a * uColour.a) : t0 * vColour * uColour;
    if (uStage1 != 0)
    {
        vec4 t1 = texture(uTex1, vUv1);
        if (uStage1 == 1)
            c *= t1;
        else if (uStage1 == 2)
            c.a *= t1.a;
        else
            c.rgb += t1.rgb;
    }
    if (c.a < uAlphaRef)
        discard;
    if (uPremultiply == 1)
        c.rgb *= c.a;
    oColour = c;
}
)";

// Takes Direct3D blend numbers; anything outside 1 to 11 becomes GL_ONE. A source factor of 0 or
// less never gets here, since Draw turns blending off for it, but a destination factor of 0 does
// and counts as GL_ONE.
GLenum BlendFactor(int d3d)
{
    switch (d3d)
    {
    case 1:
        return GL_ZERO;
    case 2:
        return GL_ONE;
    case 3:
        return GL_SRC_COLOR;
    case 4:
        return GL_ONE_MINUS_SRC_COLOR;
    case 5:
        return GL_SRC_ALPHA;
    case 6:
        return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
        return GL_DST_ALPHA;
    case 8:
        return GL_ONE_MINUS_DST_ALPHA;
    case 9:
        return GL_DST_COLOR;
    case 10:
        return GL_ONE_MINUS_DST_COLOR;
    case 11:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// Triangle lists (4) have no case of their own: they share the default with unknown values.
GLenum PrimitiveMode(int d3d)
{
    switch (d3d)
    {
    case 1:
        return GL_POINTS;
    case 2:
        return GL_LINES;
    case 3:
        return GL_LINE_STRIP;
    case 5:
        return GL_TRIANGLE_STRIP;
    case 6:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Returns 0 on failure, after logging the driver's message and deleting the shader object, so the
// caller has nothing to free for a failed shader.
unsigned CompileShader(GLenum type, const char* source)
{
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        QEL_LOG_ERROR(L"Render: shader compile failed: %S", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLenum PixelFormat(EPixelOrder order)
{
    return order == EPixelOrder::Rgba ? GL_RGBA : GL_BGRA;
}

// GL_FALSE means no transposing on upload, and the shader relies on that. For example, m[3][0],
// the x translation of a row-vector matrix, is float 12 in memory, which OpenGL reads as column 3,
// row 0, where it is multiplied by w and added to x. Passing GL_TRUE would undo this and break
// every transform in the shader.
void UploadMatrix(int location, const qelmath::Mat4<float>& m)
{
    // Row-major rows of a row-vector matrix are the columns of the GPU-side matrix (M^T).
    glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]);
}
} // namespace

// The white texture is freed separately because it is not recorded in mTextures. Buffers made by
// CreateBuffer are not tracked at all; those still alive go with the context.
CGLDevice::~CGLDevice()
{
    if (!mContext)
        return;
    // A window already destroyed took the context's drawable with it; deleting the context
    // frees its objects all the same.
    if (MakeCurrent())
    {
        DestroyTargets();
        for (auto& [tex, info] : mTextures)
            glDeleteTextures(1, &tex);
        mTextures.clear();
        if (mWhite)
            glDeleteTextures(1, &mWhite);
        glDeleteSamplers(8, mSamplers);
        if (mStream)
            glDeleteBuffers(1, &mStream);
        if (mVao)
            glDeleteVertexArrays(1, &mVao);
        if (mProgram)
            glDeleteProgram(mProgram);
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
}

// Every method that issues OpenGL calls from outside Init depends on this check. The window is
// looked up by its id and compared with the stored pointer, so a destroyed window is noticed
// without ever using the stale pointer. A context that is already current costs no switch.
bool CGLDevice::MakeCurrent()
{
    if (!mContext)
        return false;
    // The window may be gone before the render system is released (the game closes it first).
    if (SDL_GetWindowFromID(mWindowId) != mWindow)
        return false;
    if (SDL_GL_GetCurrentContext() == mContext)
        return true;
    return SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext)) == 0;
}

bool CGLDevice::Init(const SDeviceConfig& config)
{
    if (!config.window)
    {
        QEL_LOG_ERROR(L"Render: no window to create the OpenGL context on.");
        return false;
    }
    mWindow = config.window;
    mWindowId = SDL_GetWindowID(mWindow);
    SDL_GLContext ctx = SDL_GL_CreateContext(mWindow);
    if (!ctx)
    {
        QEL_LOG_ERROR(L"Render: OpenGL context not created: %S", SDL_GetError());
        return false;
    }
    // Stored before the remaining steps, so that the destructor releases the context when a later
    // one fails.
    mContext = ctx;
    SDL_GL_MakeCurrent(mWindow, ctx);
    if (epoxy_gl_version() < 33)
    {
        QEL_LOG_ERROR(L"Render: OpenGL 3.3 needed, the context offers %d.%d.", epoxy_gl_version() / 10,
                      epoxy_gl_version() % 10);
        return false;
    }
    SDL_GL_SetSwapInterval(0); // the game paces its frames itself
    QEL_LOG_INFO(L"Render: OpenGL %S on %S.", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    if (!CreateProgram())
        return false;
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mStream);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &mWhite);
    glBindTexture(GL_TEXTURE_2D, mWhite);
    // One opaque white pixel: multiplying by it changes nothing, so untextured draws can use the
    // same shader as textured ones. White reads the same in any channel order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    // Samplers indexed by linear | mipmaps << 1 | clamp << 2.
    glGenSamplers(8, mSamplers);
    for (int i = 0; i < 8; ++i)
    {
        // Linear without mipmaps but clamped is 1 | 4 = sampler 5. Magnification has no mipmap
        // variants, so only the minification filter depends on the second bit. BindStage builds
        // its index from the same bits and must change together with this loop.
        bool linear = i & 1, mips = i & 2, clamp = i & 4;
        GLint mag = linear ? GL_LINEAR : GL_NEAREST;
        GLint min = mips ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
        GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_MAG_FILTER, mag);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_MIN_FILTER, min);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(mSamplers[i], GL_TEXTURE_WRAP_T, wrap);
    }
    // Comes last because the targets are the only part that depends on size and antialiasing; the
    // objects above do not change with them.
    return Configure(config);
}

bool CGLDevice::CreateProgram()
{
    unsigned vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    unsigned fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs)
        return false;
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, fs);
    glLinkProgram(mProgram);
    // The shaders are still attached, so OpenGL only marks them here and frees them together with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetProgramInfoLog(mProgram, sizeof(log) - 1, nullptr, log);
        QEL_LOG_ERROR(L"Render: shader link failed: %S", log);
        return false;
    }
    auto loc = [this](const char* name) { return glGetUniformLocation(mProgram, name); };
    // Filled by position: the fifteen names must stand in the same order as the members of mU. A
    // uniform that the linker dropped gets -1, which glUniform calls silently ignore.
    mU = {loc("uWorldView"), loc("uProjection"),  loc("uTexMatrix0"), loc("uTexMatrix1"), loc("uTexGen0"),
          loc("uTexGen1"),   loc("uTexXform0"),   loc("uTexXform1"),  loc("uColour"),     loc("uStage1"),
          loc("uReplace"),   loc("uPremultiply"), loc("uAlphaRef"),   loc("uTex0"),       loc("uTex1")};
    glUseProgram(mProgram);
    // Texture units are fixed for the program's life: uTex0 reads unit 0 and uTex1 unit 1, the
    // units Draw passes to BindStage.
    glUniform1i(mU.tex0, 0);
    glUniform1i(mU.tex1, 1);
    return true;
}

// Builds the back buffer and falls back to no antialiasing rather than fail. False means that the
// window is gone or that even the plain target could not be made; in the second case mFbo is 0 and
// the frame methods do nothing.
bool CGLDevice::Configure(const SDeviceConfig& config)
{
    if (!MakeCurrent())
        return false;
    // A request of 0 or 1 means no multisampling. One above the driver's limit is dropped, not
    // lowered: asking for 8 where 4 is the most gives 0, not 4.
    int samples = config.antialiasing > 1 ? config.antialiasing : 0;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (samples > maxSamples)
    {
        QEL_LOG_WARNING(L"Render: antialiasing %d not supported (at most %d); drawing without.", samples,
                        maxSamples);
        samples = 0;
    }
    // A size of zero or less becomes 1, as a framebuffer cannot be complete with an empty
    // attachment.
    int w = config.width > 0 ? config.width : 1;
    int h = config.height > 0 ? config.height : 1;
    if (CreateTargets(w, h, samples))
        return true;
    if (samples > 0)
    {
        QEL_LOG_WARNING(L"Render: multisampled back buffer refused; drawing without antialiasing.");
        return CreateTargets(w, h, 0);
    }
    return false;
}

bool CGLDevice::CreateTargets(int width, int height, int samples)
{
    // Must run before mSamples changes: the old sample count tells whether mColour names a
    // renderbuffer or a texture, and so which delete call is right for it.
    DestroyTargets();
    mWidth = width;
    mHeight = height;
    mSamples = samples;

    glGenFramebuffers(1, &mFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    if (samples > 0)
    {
        glGenRenderbuffers(1, &mColour);
        glBindRenderbuffer(GL_RENDERBUFFER, mColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColour);
    }
    else
    {
        glGenTextures(1, &mColour);
        glBindTexture(GL_TEXTURE_2D, mColour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColour, 0);
    }
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // A multisampled buffer can be neither read by glReadPixels nor stretched by a blit, so a
    // single-sampled copy of the same size is kept for Resolve to fill.
    if (ok && samples > 0)
    {
        glGenFramebuffers(1, &mResolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, mResolveFbo);
        glGenTextures(1, &mResolveTex);
        glBindTexture(GL_TEXTURE_2D, mResolveTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mResolveTex, 0);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glViewport(0, 0, width, height);
    if (!ok)
    {
        QEL_LOG_ERROR(L"Render: back buffer %dx%d (%d samples) incomplete.", width, height, samples);
        // Sets the handles back to 0, which is how the other methods know that there is nothing to
        // draw into.
        DestroyTargets();
    }
    return ok;
}

// Safe to call with nothing made, and needs the context current. mSamples must still describe the
// existing targets, since it decides the kind of object mColour is.
void CGLDevice::DestroyTargets()
{
    if (mFbo)
        glDeleteFramebuffers(1, &mFbo);
    if (mColour)
    {
        if (mSamples > 0)
            glDeleteRenderbuffers(1, &mColour);
        else
            glDeleteTextures(1, &mColour);
    }
    if (mDepth)
        glDeleteRenderbuffers(1, &mDepth);
    if (mResolveFbo)
        glDeleteFramebuffers(1, &mResolveFbo);
    if (mResolveTex)
        glDeleteTextures(1, &mResolveTex);
    mFbo = mColour = mDepth = mResolveFbo = mResolveTex = 0;
}

// Sets mDirect, which Present and ReadPixels rely on afterwards, so it has to run before drawing
// starts. It also sets the viewport, which Draw leaves alone.
void CGLDevice::ChooseTarget()
{
    // Straight into the window when it shows the back buffer pixel for pixel; the offscreen target
    // (and its copy at Present) only when the window stretches it or antialiasing resolves it.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(mWindow, &dw, &dh);
    // An 800x600 back buffer without antialiasing in an 800x600 drawable is drawn directly; once
    // the drawable is 1600x900, the same buffer goes offscreen. The size is asked again on each
    // call, so a resized window is picked up.
    mDirect = mSamples == 0 && dw == mWidth && dh == mHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
    glViewport(0, 0, mWidth, mHeight);
}

void CGLDevice::Clear(const qelmath::Vec4<float>& colour, float depth)
{
    if (!mFbo || !MakeCurrent())
        return;
    ChooseTarget();
    // glClear obeys the write masks, and the last Draw may have left colour or depth writes off;
    // without these two lines the old contents would survive.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClearDepth(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// False tells the caller that there is no back buffer or no window left to draw on. Nothing is
// cleared here; that is Clear's part.
bool CGLDevice::BeginFrame()
{
    if (!mFbo || !MakeCurrent())
        return false;
    ChooseTarget();
    return true;
}

// Copies the multisampled colour into the single-sampled buffer; without antialiasing it does
// nothing. Source and destination have the same size because a multisample blit may not scale. The
// framebuffer bindings are left changed, so callers bind what they need next.
void CGLDevice::Resolve()
{
    if (mSamples <= 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFbo);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool CGLDevice::Present()
{
    if (!mFbo || !MakeCurrent())
        return false;
    // Holds only without antialiasing and at equal sizes, so there is nothing to resolve or copy
    // before the swap.
    if (mDirect)
    {
        SDL_GL_SwapWindow(mWindow);
        return true;
    }
    Resolve();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(mWindow, &dw, &dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mSamples > 0 ? mResolveFbo : mFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Fills the whole drawable without keeping proportions: 800x600 shown at 1600x900 grows by 2
    // across and 1.5 down. Equal sizes, which reach this point with antialiasing, use nearest so
    // that the copy stays exact.
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                      (dw == mWidth && dh == mHeight) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(mWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    return true;
}

// Answers the OpenGL texture name, or 0 for an empty size or a lost window. The name is also the
// key in mTextures, without which BindStage would draw white instead.
std::uint32_t CGLDevice::CreateTexture(int width, int height, const std::uint8_t* pixels, EPixelOrder order)
{
    if (width <= 0 || height <= 0 || !MakeCurrent())
        return 0;
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Four-byte pixels make every row a multiple of 4, so this alignment never expects padding,
    // whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> zero;
    if (!pixels)
    {
        // A null pointer given to glTexImage2D would leave the contents undefined; zeroes make the
        // new texture transparent black. The cast comes before the multiplications so that they
        // are done in std::size_t and not in int.
        zero.assign(static_cast<std::size_t>(width) * height * 4, 0);
        pixels = zero.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, PixelFormat(order), GL_UNSIGNED_BYTE, pixels);
    mTextures[tex] = {width, height, false};
    return tex;
}

// Unknown textures and null pixels are ignored. An equal size overwrites the pixels in place;
// another size allocates new storage under the same name, so handles held by callers stay valid.
void CGLDevice::UpdateTexture(std::uint32_t texture, int width, int height, const std::uint8_t* pixels,
                              EPixelOrder order)
{
    auto it = mTextures.find(texture);
    if (it == mTextures.end() || !pixels || !MakeCurrent())
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    if (it->second.width == width && it->second.height == height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, PixelFormat(order), GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, PixelFormat(order), GL_UNSIGNED_BYTE,
                     pixels);
    // Any mipmaps still hold the old picture; clearing the flag makes BindStage build them again
    // when next needed.
    it->second = {width, height, false};
}

// The record goes even when the window is already gone, and a draw that still names the texture
// then gets white. Names not in mTextures never reach OpenGL.
void CGLDevice::DeleteTexture(std::uint32_t texture)
{
    if (mTextures.erase(texture) && MakeCurrent())
        glDeleteTextures(1, &texture);
}

std::uint32_t CGLDevice::CreateBuffer(const std::uint8_t* bytes, std::size_t size)
{
    if (!MakeCurrent())
        return 0;
    unsigned b = 0;
    glGenBuffers(1, &b);
    glBindBuffer(GL_ARRAY_BUFFER, b);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), bytes, GL_DYNAMIC_DRAW);
    return b;
}

// Replaces the whole storage, so size may differ from the earlier one while the buffer's name
// stays the same.
void CGLDevice::UpdateBuffer(std::uint32_t buffer, const std::uint8_t* bytes, std::size_t size)
{
    if (!buffer || !MakeCurrent())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), bytes, GL_DYNAMIC_DRAW);
}

void CGLDevice::DeleteBuffer(std::uint32_t buffer)
{
    if (!buffer || !MakeCurrent())
        return;
    glDeleteBuffers(1, &buffer);
}

void CGLDevice::BindStage(int unit, const STextureStage& stage)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    auto it = stage.texture ? mTextures.find(stage.texture) : mTextures.end();
    // A stage with no texture, or with one that has been deleted, gets the white pixel.
    unsigned tex = it != mTextures.end() ? it->first : mWhite;
    glBindTexture(GL_TEXTURE_2D, tex);
    bool mips = stage.mipmaps && it != mTextures.end();
    // Mipmaps are built on the first draw that asks for them after the pixels changed, so textures
    // never drawn with mipmaps do not pay for them. glGenerateMipmap works on the texture bound to
    // the active unit, hence after the bind above.
    if (mips && !it->second.mipsValid)
    {
        glGenerateMipmap(GL_TEXTURE_2D);
        it->second.mipsValid = true;
    }
    int index = (stage.linear ? 1 : 0) | (mips ? 2 : 0) | (stage.clamp ? 4 : 0);
    // A bound sampler overrides the texture's own filter and wrap settings, so one texture can be
    // drawn with different settings without being changed.
    glBindSampler(unit, mSamplers[index]);
}

// Sets every state that it depends on from the call, apart from the viewport, so draws do not
// inherit blending, depth or culling from each other. The vertices pointer must not be null even
// when the call names a buffer, or nothing is drawn.
void CGLDevice::Draw(const SDrawCall& call)
{
    if (!mFbo || call.vertexCount <= 0 || !call.vertices || !MakeCurrent())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
    glUseProgram(mProgram);

    // Row-vector order: world applies first, then view. The projection stays separate because the
    // shader needs the camera-space position in between.
    UploadMatrix(mU.worldView, call.world * call.view);
    UploadMatrix(mU.projection, call.projection);
    UploadMatrix(mU.texMatrix0, call.stage[0].matrix);
    UploadMatrix(mU.texMatrix1, call.stage[1].matrix);
    glUniform1i(mU.texGen0, call.stage[0].cameraSpaceCoords ? 1 : 0);
    glUniform1i(mU.texGen1, call.stage[1].cameraSpaceCoords ? 1 : 0);
    glUniform1i(mU.texXform0, call.stage[0].transform ? 1 : 0);
    glUniform1i(mU.texXform1, call.stage[1].transform ? 1 : 0);
    glUniform4f(mU.colour, call.colour.x, call.colour.y, call.colour.z, call.colour.w);
    glUniform1i(mU.stage1, static_cast<int>(call.stage1));
    glUniform1i(mU.replace, call.replaceColour ? 1 : 0);
    glUniform1i(mU.premultiply, call.premultiply ? 1 : 0);
    glUniform1f(mU.alphaRef, call.alphaRef);
    BindStage(0, call.stage[0]);
    BindStage(1, call.stage[1]);

    if (call.srcBlend > 0)
    {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(call.srcBlend), BlendFactor(call.dstBlend));
    }
    else
        glDisable(GL_BLEND);
    if (call.depthTest || call.depthWrite)
    {
        // Depth writes need the test enabled in OpenGL; an "always" test keeps writes alone.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(call.depthTest ? GL_LEQUAL : GL_ALWAYS);
    }
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(call.depthWrite ? GL_TRUE : GL_FALSE);
    GLboolean cw = call.colourWrite ? GL_TRUE : GL_FALSE;
    glColorMask(cw, cw, cw, cw);
    if (call.cull == 0)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Back faces are always the ones dropped; cull chooses which winding counts as front. 1
        // keeps counter-clockwise triangles, any other value but 0 keeps clockwise ones.
        glFrontFace(call.cull == 1 ? GL_CCW : GL_CW);
    }

    glBindVertexArray(mVao);
    std::size_t base = 0;
    if (call.buffer)
    {
        glBindBuffer(GL_ARRAY_BUFFER, call.buffer);
        base = call.bufferOffset;
    }
    else
    {
        // Vertices from memory share one stream buffer. Giving it new storage on each draw lets
        // earlier draws still in progress keep their data.
        glBindBuffer(GL_ARRAY_BUFFER, mStream);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertexCount) * call.stride, call.vertices,
                     GL_STREAM_DRAW);
    }
    // With a buffer bound, OpenGL takes the pointer argument as a byte offset into it. A
    // bufferOffset of 240 puts the position at 240 and, in the PosColourTex layout, the texture
    // coordinates at 256.
    auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, call.stride, at(0));
    if (call.layout == EVertexLayout::PosColourTex && call.useVertexColour)
    {
        glEnableVertexAttribArray(1);
        // GL_BGRA matches the B, G, R, A byte order of a D3DCOLOR in memory, and normalising turns
        // 255 into 1.0. The colour follows the three position floats, hence offset 12.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, call.stride, at(12));
    }
    else
    {
        glDisableVertexAttribArray(1);
        // With the array off, each vertex takes this constant, so the shader's multiplication by
        // vertex colour changes nothing.
        glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, call.stride,
                          at(call.layout == EVertexLayout::PosColourTex ? 16 : 12));
    glDrawArrays(PrimitiveMode(call.primitive), 0, call.vertexCount);
}

// Gives the back buffer as tightly packed RGBA rows; on false the outputs are untouched. When
// drawing goes straight to the window, call it before Present, as a swap leaves the window's back
// buffer undefined.
bool CGLDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    if (!mFbo || !MakeCurrent())
        return false;
    Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mDirect ? 0 : mSamples > 0 ? mResolveFbo : mFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    width = mWidth;
    height = mHeight;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(mWidth) * mHeight * 4);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
    // OpenGL rows run bottom-up; callers want the top row first.
    rgba.resize(raw.size());
    std::size_t row = static_cast<std::size_t>(mWidth) * 4;
    // Row y comes from row height - 1 - y: with a height of 3, output row 0 is raw row 2, row 1
    // stays, and row 2 is raw row 0.
    for (int y = 0; y < mHeight; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                    raw.data() + static_cast<std::size_t>(mHeight - 1 - y) * row, row);
    return true;
}
} // namespace qelcore
