/*
 * Offers a Direct3D-style state interface on top of a render device. Setters record transforms,
 * states, textures and streams, and each draw gathers them into an SDrawCall for the device.
 * Immediate and mesh draws build the call in the same order: common state, then the render
 * setting, which may override depth, then the texture stages. The device lives from a successful
 * init until Release; textures and buffers share a context that points to it, and Release replaces
 * that context.
 */
#include "engine/render/RenderSystem.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/GLDevice.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ResourceContext.h"

#include <SDL2/SDL.h>
#include <cmath>

namespace qelcore
{
namespace
{
using Mat4f = qelmath::Mat4<float>;

// The fixed 2D camera: the game's own camera placement (eye y = 1010, near 0.1, far 1110).
constexpr float kEyeY = 1010.0f;
// View depth in 2D is 1010 - y, so these planes keep y from -100 (1010 - 1110) up to 1009.9 (1010
// - 0.1) visible.
constexpr float kNear = 0.1f;
constexpr float kFar = 1110.0f;

struct SDeclaration
{
    const wchar_t* name;
    std::uint32_t fvf;
    int stride;
};
// The index is the id that GetDeclarationID answers and BindDeclaration takes, so the order
// matters and kDeclXyzNormal must follow it. Strides are in bytes: position 12, colour 4 and
// texture coordinates 8 make 24, or 20 without the colour.
constexpr SDeclaration kDeclarations[] = {
    {L"XYZDiffuseTex1", 0x142, 24}, {L"XYZTex1", 0x102, 20}, {L"XYZNormal", 0x12, 24}};
constexpr int kDeclXyzNormal = 2;

SDeviceConfig MakeConfig(SDL_Window* window, const SDevInitParams& p)
{
    return {window, p.width, p.height, p.fullScreen != 0, p.antialiasing};
}

// Null when no window system owns the handle; a re-init then keeps the window it already has.
SDL_Window* SdlWindowOf(HWND window)
{
    CWindowSystem* owner = CWindowSystem::FromHandle(window);
    return owner ? owner->GetSdlWindow() : nullptr;
}
} // namespace

// Members are initialised in the order the class declares them, so mCtx must be declared ahead of
// mTextures and mBuffers, which receive it here. Its device pointer is set only by a successful
// init.
CRenderSystem::CRenderSystem(ERenderDevice device)
    : mDeviceType(device), mCtx(std::make_shared<SResourceContext>()), mTextures(mCtx), mBuffers(mCtx)
{
}

CRenderSystem::~CRenderSystem()
{
    Release();
}

int CRenderSystem::Init(HWND window, const SDevInitParams& params)
{
    return InitOnSdlWindow(SdlWindowOf(window), params);
}

int CRenderSystem::ReInit(HWND window, const SDevInitParams& params, int)
{
    return ReInitOnSdlWindow(SdlWindowOf(window), params);
}

int CRenderSystem::InitOnSdlWindow(SDL_Window* window, const SDevInitParams& params)
{
    // A second init reconfigures the running device instead of making another. ReInitOnSdlWindow
    // forwards the other way on the opposite test, so the two cannot call each other endlessly.
    if (mDevice)
        return ReInitOnSdlWindow(window, params);
    std::unique_ptr<IRenderDevice> device;
    if (mDeviceType == ERenderDevice::Null)
        device = std::make_unique<CNullDevice>();
    else
        device = std::make_unique<CGLDevice>();
    // The device stays local until it has started, so a failure leaves the system uninitialised
    // and Init can be tried again.
    if (!device->Init(MakeConfig(window, params)))
    {
        QEL_LOG_ERROR(L"Render system: the device did not start (%dx%d).", params.width, params.height);
        return E_FAIL;
    }
    mDevice = std::move(device);
    // The context gets a plain pointer; mDevice keeps ownership, and Release must clear the
    // pointer before destroying the device.
    mCtx->device = mDevice.get();
    mWindow = window;
    mParams = params;
    UpdateSizeDesktop();
    // Without SDL video no desktop size may be known; the requested size stands in. This has to
    // come before UpdateWideKoef, which divides the desktop width by its height in full screen.
    if (mDesktopWidth <= 0 || mDesktopHeight <= 0)
        SetDesktopSize(params.width, params.height);
    UpdateWideKoef();
    QEL_LOG_INFO(L"Render system: %dx%d, full screen %d, antialiasing %d.", params.width, params.height,
                 params.fullScreen, params.antialiasing);
    return S_OK;
}

int CRenderSystem::ReInitOnSdlWindow(SDL_Window* window, const SDevInitParams& params)
{
    if (!mDevice)
        return InitOnSdlWindow(window, params);
    if (window)
        mWindow = window;
    if (!mDevice->Configure(MakeConfig(mWindow, params)))
    {
        QEL_LOG_ERROR(L"Render system: %dx%d not configured.", params.width, params.height);
        return E_FAIL;
    }
    // Stored only after Configure succeeds, so a refused mode leaves the old parameters and scale
    // factors in force.
    mParams = params;
    UpdateSizeDesktop();
    UpdateWideKoef();
    return S_OK;
}

int CRenderSystem::Clear()
{
    if (!mDevice)
        return E_FAIL;
    mDevice->Clear({0, 0, 0, 1}, 1.0f);
    return S_OK;
}

int CRenderSystem::Begin()
{
    return mDevice && mDevice->BeginFrame() ? S_OK : E_FAIL;
}
int CRenderSystem::End()
{
    return mDevice && mDevice->Present() ? S_OK : E_FAIL;
}

void CRenderSystem::UpdateSizeDesktop()
{
    // Without the video subsystem there is no display to ask, and the desktop size known so far is
    // kept.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    int display = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : 0;
    SDL_DisplayMode mode;
    // SDL reports a window display it cannot determine as a negative index; display 0 is asked
    // then.
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.w > 0 && mode.h > 0)
        SetDesktopSize(mode.w, mode.h);
}

void CRenderSystem::SetDesktopSize(int width, int height)
{
    mDesktopWidth = width;
    mDesktopHeight = height;
}

void CRenderSystem::SetSizeGraphicsInfo(float width, float height)
{
    mGraphicsWidth = width;
    mGraphicsHeight = height;
}

// These sizes reach the scale factors only at the next UpdateWideKoef, which both init paths run.
// The ortho sizes below are read afresh by every 2D draw.
void CRenderSystem::Set2DSizeInfo(float width, float height)
{
    mWidth2D = width;
    mHeight2D = height;
}

void CRenderSystem::Set2DOrthoInfo(float width, float height)
{
    mOrthoWidth = width;
    mOrthoHeight = height;
}

// Finds how far to stretch the 2D view along one axis so that the whole 2D area stays visible and
// undistorted at the given aspect. Sizes or aspects that are not usable leave both factors at 1.
void CRenderSystem::ComputeWideKoef(float width2D, float height2D, float aspect, float& kx, float& ky)
{
    kx = ky = 1.0f;
    if (width2D <= 0 || height2D <= 0 || aspect <= 0 || !std::isfinite(aspect))
        return;
    float area = width2D / height2D;
    // The tolerance is relative, so float rounding on equal shapes does not yield a factor just
    // off 1.
    if (std::fabs(area - aspect) <= 1e-5f * aspect)
        return;
    // A 1024x768 area on a 16:9 screen gives kx = 1.7778 * 768 / 1024 = 1.333 with ky 1. On a 5:4
    // screen it is the height that grows: ky = 1024 / (1.25 * 768) = 1.067.
    if (area < aspect)
        kx = aspect * height2D / width2D;
    else
        ky = width2D / (aspect * height2D);
}

void CRenderSystem::UpdateWideKoef()
{
    // Full screen takes the desktop's shape, anything else the requested size. With neither known,
    // aspect stays 0 and ComputeWideKoef answers 1 for both factors.
    float aspect = 0;
    if (IsFullScreen() && mDesktopWidth > 0 && mDesktopHeight > 0)
        aspect = static_cast<float>(mDesktopWidth) / static_cast<float>(mDesktopHeight);
    else if (mParams.width > 0 && mParams.height > 0)
        aspect = static_cast<float>(mParams.width) / static_cast<float>(mParams.height);
    ComputeWideKoef(mWidth2D, mHeight2D, aspect, mKoefX, mKoefY);
}

int CRenderSystem::AddInfoBuffer(int, std::uint32_t, int, int)
{
    return S_OK;
}

void CRenderSystem::AddLogInfoForBuffers()
{
    QEL_LOG_INFO(L"Render: %d vertex buffers (%d KB), %d textures (%d KB) on the device.",
                 static_cast<int>(mCtx->buffers), static_cast<int>(mCtx->bufferBytes / 1024),
                 static_cast<int>(mCtx->textures), static_cast<int>(mCtx->textureBytes / 1024));
}

void CRenderSystem::Release()
{
    // The system's own handles go first, while the context still points at a live device. This
    // part also runs when no device exists.
    mBoundTexture[0] = CTexture();
    mBoundTexture[1] = CTexture();
    mStream = CVertexBuffer();
    if (!mDevice)
        return;
    // Handles still alive keep the old context, whose device is gone: they stay inert even if
    // the render system starts again.
    mCtx->device = nullptr;
    mDevice.reset();
    // Both stores must receive the same new context that mCtx holds, because the next init sets
    // the device pointer only there.
    mCtx = std::make_shared<SResourceContext>();
    mTextures.Reset(mCtx);
    mBuffers.Reset(mCtx);
}

// --- transforms and states

void CRenderSystem::SetTransform(int type, const Mat4f& m)
{
    switch (type)
    {
    case D3DTS_WORLD:
        mWorld = m;
        // A plain world matrix also ends the 2D mode begun by SetTransform3DWorld2D, so later
        // draws use the caller's view and projection again.
        m2D = false;
        break;
    case D3DTS_VIEW:
        mView = m;
        break;
    case D3DTS_PROJECTION:
        mProjection = m;
        break;
    case D3DTS_TEXTURE0:
    case D3DTS_TEXTURE1:
        mTexMatrix[type - D3DTS_TEXTURE0] = m;
        break;
    default:
        // The type is stored negated because render states share this set: a transform type 30 is
        // kept as -30 and does not silence the warning for state 30.
        if (mWarnedStates.insert(-type).second)
            QEL_LOG_WARNING(L"Render: transform type %d ignored.", type);
    }
}

// Answers the stored matrices even in 2D mode, where draws use the fixed 2D camera instead. An
// unknown type gives a static identity, so the reference stays valid.
const Mat4f& CRenderSystem::GetTransform(int type) const
{
    static const Mat4f kIdentity = Mat4f::Identity();
    switch (type)
    {
    case D3DTS_WORLD:
        return mWorld;
    case D3DTS_VIEW:
        return mView;
    case D3DTS_PROJECTION:
        return mProjection;
    case D3DTS_TEXTURE0:
    case D3DTS_TEXTURE1:
        return mTexMatrix[type - D3DTS_TEXTURE0];
    default:
        return kIdentity;
    }
}

void CRenderSystem::SetTransformIdentity()
{
    mWorld = Mat4f::Identity();
    m2D = false;
}

// Only the world matrix and the mode change; the stored view and projection are kept for the
// return to 3D.
void CRenderSystem::SetTransform3DWorld2D(const Mat4f& world, int)
{
    mWorld = world;
    m2D = true;
}

Mat4f CRenderSystem::Get2DViewMatrix() const
{
    // Left-handed look-at from (0, kEyeY, 0) along -y with z up: view x = x, view y = z,
    // view depth = kEyeY - y.
    Mat4f v;
    // Vertices multiply from the left as row vectors, so row 3 holds the translation. The point
    // (3, 10, 7) becomes (3, 7, 1000).
    v.m[0][0] = 1;
    v.m[1][2] = -1;
    v.m[2][1] = 1;
    v.m[3][2] = kEyeY;
    v.m[3][3] = 1;
    return v;
}

Mat4f CRenderSystem::Get2DProjectionMatrix() const
{
    // The factors widen the visible span: an ortho width of 1024 with mKoefX 1.333 shows about
    // 1365 units, centred on x = 0.
    float w = mOrthoWidth * mKoefX, h = mOrthoHeight * mKoefY;
    Mat4f p;
    // A size of zero or less falls back to a scale of 1, avoiding a division by zero.
    p.m[0][0] = w > 0 ? 2.0f / w : 1.0f;
    p.m[1][1] = h > 0 ? 2.0f / h : 1.0f;
    // Depth maps to -1..1: at the near plane (0.2 - 1110.1) / 1109.9 = -1, at the far plane (2220
    // - 1110.1) / 1109.9 = 1.
    p.m[2][2] = 2.0f / (kFar - kNear);
    p.m[3][2] = -(kFar + kNear) / (kFar - kNear);
    p.m[3][3] = 1;
    return p;
}

// Switches test and write together, whereas the render states below set them one at a time. A
// render setting with its own zTest or zWrite still wins at the draw.
void CRenderSystem::SetZEnable(int enable)
{
    mZTest = mZWrite = enable != 0;
}

void CRenderSystem::SetRenderState(int state, std::uint32_t value)
{
    // Every value is recorded, even for states that have no effect, so that GetRenderState can
    // read it back.
    mRenderStates[state] = value;
    switch (state)
    {
    case D3DRS_SRCBLEND:
        // Replaces the bound setting's source blend until the next BindRenderSeting; 0 means no
        // override.
        mSrcOverride = static_cast<int>(value);
        break;
    case D3DRS_DESTBLEND:
        mDstOverride = static_cast<int>(value);
        break;
    case D3DRS_ZENABLE:
        mZTest = value != 0;
        break;
    case D3DRS_ZWRITEENABLE:
        mZWrite = value != 0;
        break;
    case D3DRS_SPECULARENABLE:
    case D3DRS_LIGHTING:
    case D3DRS_AMBIENT:
        break; // our meshes carry no normals: recorded only
    default:
        if (mWarnedStates.insert(state).second)
            QEL_LOG_WARNING(L"Render: render state %d ignored.", state);
    }
}

std::uint32_t CRenderSystem::GetRenderState(int state) const
{
    auto it = mRenderStates.find(state);
    // A state that was never set reads as 0, not as its Direct3D default.
    return it == mRenderStates.end() ? 0 : it->second;
}

void CRenderSystem::SetTextureStageState(int stage, int state, std::uint32_t value)
{
    if (stage < 0 || stage > 1)
        return;
    // The two states that draws read have fields of their own; the others are kept only to be read
    // back.
    if (state == D3DTSS_TEXCOORDINDEX)
        mStages[stage].texCoordIndex = value;
    else if (state == D3DTSS_TEXTURETRANSFORMFLAGS)
        mStages[stage].transformFlags = value;
    else
        mStages[stage].other[state] = value;
}

std::uint32_t CRenderSystem::GetTextureStageState(int stage, int state) const
{
    if (stage < 0 || stage > 1)
        return 0;
    if (state == D3DTSS_TEXCOORDINDEX)
        return mStages[stage].texCoordIndex;
    if (state == D3DTSS_TEXTURETRANSFORMFLAGS)
        return mStages[stage].transformFlags;
    auto it = mStages[stage].other.find(state);
    return it == mStages[stage].other.end() ? 0 : it->second;
}

void CRenderSystem::BindTexture(int stage, const CTexture& texture)
{
    if (stage >= 0 && stage <= 1)
        mBoundTexture[stage] = texture;
}

const CTexture& CRenderSystem::GetBoundTexture(int stage) const
{
    static const CTexture kNone;
    return stage >= 0 && stage <= 1 ? mBoundTexture[stage] : kNone;
}

// The id is stored unchecked; DrawImmediate refuses a bad one.
void CRenderSystem::BindDeclaration(int id)
{
    mDeclaration = id;
}

void CRenderSystem::SetVertexBuffer(int stream, const CVertexBuffer& buffer, int offset)
{
    if (stream != 0)
        return;
    mStream = buffer;
    // DrawPrimitive adds the offset as an unsigned value, where a negative one would wrap to a
    // huge number.
    mStreamOffset = offset < 0 ? 0 : offset;
}

void CRenderSystem::BindRenderSeting(int id, int, int, int)
{
    // Clamping here keeps mBoundSeting a real id, so DrawImmediate can report it in the call as it
    // is.
    mBoundSeting = (id >= 0 && id < mSetings.GetCount()) ? id : 0;
    // Binding drops earlier blend overrides, so a caller that wants its own blend must set those
    // render states after the bind.
    mSrcOverride = mDstOverride = 0;
}

int CRenderSystem::GetDeclarationID(const wchar_t* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(kDeclarations)); ++i)
        if (StrICmpAscii(std::wstring_view(name), kDeclarations[i].name) == 0)
            return i;
    return -1;
}

// --- resources

int CRenderSystem::LoadTexture(const wchar_t* name, CTexture& out, int loadNow, int keepPixels)
{
    return mTextures.Load(name, out, loadNow != 0, keepPixels != 0);
}

int CRenderSystem::LoadTextureReal(const wchar_t* name, CTexture& out, float& u, float& v)
{
    // Both are 1 whatever the load returns: the image fills the full 0..1 coordinate range.
    u = v = 1.0f;
    return mTextures.Load(name, out, true, false);
}

void CRenderSystem::GetTextureRealSize(const CTexture& texture, int& width, int& height)
{
    // A texture loaded without loadNow may have no size yet, so it is decoded now. The failed flag
    // keeps a broken file from being decoded again on every call.
    const auto& data = texture.Data();
    if (data && data->width == 0 && !data->failed)
        data->Decode();
    width = texture.GetWidth();
    height = texture.GetHeight();
}

int CRenderSystem::CreateTexture(CTexture& out, int width, int height, int, int, int format, int)
{
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
        QEL_LOG_WARNING(L"Render: texture format %d made as A8R8G8B8.", format);
    return mTextures.Create(out, width, height);
}

int CRenderSystem::CreateVertexBuffer(CVertexBuffer& out, int bytes, int stride, int, std::uint32_t fvf, int)
{
    return mBuffers.Create(out, bytes, stride, fvf);
}

std::shared_ptr<const SModelFile> CRenderSystem::GetModelFile(const wchar_t* file)
{
    return mModels.Get(file);
}

// The result points into the file that keep holds, so the caller must keep that pointer alive for
// as long as it uses the model. Null means that either the file or the model is missing; the
// message here covers only the model.
const SModelData* CRenderSystem::FindModel(const wchar_t* file, const wchar_t* modelName, const wchar_t* what,
                                           std::shared_ptr<const SModelFile>& keep)
{
    keep = mModels.Get(file);
    if (!keep)
        return nullptr;
    const SModelData* model = keep->Find(modelName);
    if (!model)
        QEL_LOG_ERROR(L"%s \"%s\" is not in \"%s\".", what, modelName ? modelName : L"", file);
    return model;
}

int CRenderSystem::GetCountModel(const wchar_t* file)
{
    auto f = mModels.Get(file);
    return f ? static_cast<int>(f->models.size()) : 0;
}

int CRenderSystem::LoadMesh(const wchar_t* file, CMesh& out, const wchar_t* modelName, int, void*)
{
    // Emptied before the lookup, so a failed load leaves an empty mesh and not the previous one.
    out.Release();
    std::shared_ptr<const SModelFile> keep;
    const SModelData* model = FindModel(file, modelName, L"Model", keep);
    return model ? CreateMesh(*model, file, out) : E_FAIL;
}

int CRenderSystem::CreateMesh(const SModelData& model, const wchar_t* file, CMesh& out)
{
    out.Release();
    for (const auto& part : model.parts)
    {
        SSubMesh sub;
        sub.material.Diffuse = part.diffuse;
        sub.material.Ambient = part.diffuse;
        // The name is turned into an id once, at load. Redefining that setting later reaches this
        // mesh, because ids are stable, but a name unknown now stays at 0, so settings files must
        // be loaded before the meshes that use them.
        if (!part.material.empty())
            sub.renderSeting = mSetings.GetRenderSetingID(part.material.c_str());
        // A missing texture is not fatal: the part is still added and drawn.
        if (!part.texture.empty() && mTextures.Load(part.texture.c_str(), sub.texture[0], true, false) < 0)
            QEL_LOG_ERROR(L"Model \"%s\" of \"%s\": drawn without its texture \"%s\".", model.name.c_str(),
                          file ? file : L"", part.texture.c_str());
        // A part whose buffer cannot be made is left out and the rest of the model still loads.
        // SVertex must match the XYZDiffuseTex1 layout, since mesh draws read it that way.
        if (mBuffers.CreateFrom(sub.vertices, part.vertices.data(), part.vertices.size() * sizeof(SVertex),
                                static_cast<int>(sizeof(SVertex)), 0x142) < 0)
            continue;
        sub.vertexCount = static_cast<int>(part.vertices.size());
        out.AddSubMesh(sub);
    }
    out.SetModelInfo(file ? file : L"", model.name, model.transform, model.box);
    return S_OK;
}

int CRenderSystem::LoadMesh(const wchar_t* file, CMeshPoint& out, const wchar_t* modelName, int, void*)
{
    out.Release();
    std::shared_ptr<const SModelFile> keep;
    const SModelData* model = FindModel(file, modelName, L"Point set", keep);
    if (!model)
        return E_FAIL;
    // An empty point set is a warning only; the load still succeeds.
    if (model->points.empty())
        QEL_LOG_WARNING(L"Model \"%s\" of \"%s\" has no points.", model->name.c_str(), file);
    out.SetPoints(model->points);
    out.SetModelInfo(file, model->name, model->transform, model->box);
    return S_OK;
}

bool CRenderSystem::GetMatrixTransform(const wchar_t* path, Mat4f& out, const wchar_t* file,
                                       const wchar_t* modelName)
{
    std::wstring name = file ? file : L"";
    if (path && *path)
        name = std::wstring(path) + L"\\" + name;
    return GetMatrixTransform(name.c_str(), modelName, out);
}

bool CRenderSystem::GetMatrixTransform(const wchar_t* file, const wchar_t* modelName, Mat4f& out)
{
    auto f = mModels.Get(file);
    return f && f->FindTransform(modelName, out);
}

// On failure out is left as the caller had it.
bool CRenderSystem::GetAABBox(const wchar_t* file, const wchar_t* modelName, qelmath::AABBox3<float>& out)
{
    auto f = mModels.Get(file);
    const SModelData* m = f ? f->Find(modelName) : nullptr;
    if (!m)
        return false;
    out = m->box;
    return true;
}

// --- drawing

int CRenderSystem::VertexCount(int type, int primCount)
{
    // Vertices needed for a number of primitives: 4 triangles take 12 as a list but 6 as a strip
    // or fan. An unknown type or a count of zero or less gives 0.
    if (primCount <= 0)
        return 0;
    switch (type)
    {
    case D3DPT_POINTLIST:
        return primCount;
    case D3DPT_LINELIST:
        return primCount * 2;
    case D3DPT_LINESTRIP:
        return primCount + 1;
    case D3DPT_TRIANGLELIST:
        return primCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primCount + 2;
    default:
        return 0;
    }
}

void CRenderSystem::FillCommon(SDrawCall& call) const
{
    call.world = mWorld;
    // In 2D mode both camera matrices are replaced together; mixing one with the caller's own
    // would break the depth range.
    call.view = m2D ? Get2DViewMatrix() : mView;
    call.projection = m2D ? Get2DProjectionMatrix() : mProjection;
    call.info.render2D = m2D;
    // Starting values only: ApplySeting must run after this, or the settings' own depth states
    // would be overwritten.
    call.depthTest = mZTest;
    call.depthWrite = mZWrite;
    for (int i = 0; i < 2; ++i)
    {
        // Just these exact values switch the features on; other coordinate indices and transform
        // flags leave them off.
        call.stage[i].cameraSpaceCoords = mStages[i].texCoordIndex == D3DTSS_TCI_CAMERASPACEPOSITION;
        call.stage[i].transform = mStages[i].transformFlags == D3DTTFF_COUNT2;
        call.stage[i].matrix = mTexMatrix[i];
    }
}

// Copies the setting into the call. withOverrides is true when the bound setting is in use, so
// blends set through SetRenderState do not leak into meshes drawn with their own settings.
void CRenderSystem::ApplySeting(SDrawCall& call, const SRenderSeting& s, bool withOverrides) const
{
    call.srcBlend = s.srcBlend;
    call.dstBlend = s.dstBlend;
    if (withOverrides && mSrcOverride > 0)
        call.srcBlend = mSrcOverride;
    if (withOverrides && mDstOverride > 0)
        call.dstBlend = mDstOverride;
    // A setting's 0 means no alpha test, which the call expresses as -1.
    call.alphaRef = s.alphaTest > 0 ? s.alphaTest : -1.0f;
    call.cull = s.cull;
    // A negative value means inherit and leaves what FillCommon put there.
    if (s.zTest >= 0)
        call.depthTest = s.zTest != 0;
    if (s.zWrite >= 0)
        call.depthWrite = s.zWrite != 0;
    call.stage1 = s.stage1;
}

void CRenderSystem::FillStage(SDrawCall& call, int stage, CTexture& texture, bool linear, bool mips,
                              bool clamp)
{
    STextureStage& st = call.stage[stage];
    st.texture = texture.Resident();
    st.linear = linear;
    st.mipmaps = mips;
    st.clamp = clamp;
    call.info.texture[stage] = texture.GetFileName();
}

// Shared end of both immediate draws. bytes points at the first vertex to draw, available is how
// many whole vertices may be read from there, and buffer is 0 when the data lies in the caller's
// memory.
int CRenderSystem::DrawImmediate(int type, int primCount, const std::uint8_t* bytes, int stride,
                                 std::uint32_t buffer, std::size_t offset, int available)
{
    if (!mDevice)
        return E_FAIL;
    // The declaration is checked before it indexes the table. The error is logged once, as a
    // refused draw tends to repeat every frame.
    if (mDeclaration < 0 || mDeclaration >= static_cast<int>(std::size(kDeclarations)) ||
        mDeclaration == kDeclXyzNormal)
    {
        if (!mWarnedNormalDraw)
            QEL_LOG_ERROR(L"Render: draw with declaration %d refused (only XYZDiffuseTex1 and XYZTex1 draw).",
                          mDeclaration);
        mWarnedNormalDraw = true;
        return E_FAIL;
    }
    const SDeclaration& decl = kDeclarations[mDeclaration];
    int count = VertexCount(type, primCount);
    // Nothing to draw counts as success even with null data; a negative count goes on to the
    // refusal below.
    if (primCount == 0)
        return S_OK;
    // A stride larger than the declaration is fine, as the extra bytes are skipped, but a smaller
    // one would make vertices overlap.
    if (count <= 0 || !bytes || stride < decl.stride || count > available)
    {
        QEL_LOG_ERROR(L"Render: draw of %d primitives (type %d, stride %d) refused.", primCount, type,
                      stride);
        return E_FAIL;
    }
    SDrawCall call;
    call.primitive = type;
    call.primCount = primCount;
    call.vertexCount = count;
    // XYZNormal also has a stride of 24, so this choice holds only because that declaration was
    // refused above.
    call.layout = decl.stride == 24 ? EVertexLayout::PosColourTex : EVertexLayout::PosTex;
    call.stride = stride;
    call.vertices = bytes;
    call.buffer = buffer;
    call.bufferOffset = offset;
    FillCommon(call);
    const SRenderSeting& s = mSetings.GetSeting(mBoundSeting);
    ApplySeting(call, s, true);
    call.info.settingId = mBoundSeting;
    // Inherit (-1) comes out here as linear, no mipmaps and wrapping.
    bool linear = s.filter != 0, mips = s.filter == 2, clamp = s.wrap == 0;
    FillStage(call, 0, mBoundTexture[0], linear, mips, clamp);
    if (call.stage1 != EStage1Op::None)
        FillStage(call, 1, mBoundTexture[1], linear, mips, clamp);
    // Vertices with their own colour are multiplied by white; those without take the current
    // material's diffuse colour.
    if (call.layout == EVertexLayout::PosColourTex)
        call.colour = {1, 1, 1, 1};
    else
    {
        const D3DCOLORVALUE& d = mMaterial.Diffuse;
        call.colour = {d.r, d.g, d.b, d.a};
    }
    mDevice->Draw(call);
    return S_OK;
}

int CRenderSystem::DrawPrimitiveUP(int type, int primCount, const void* vertices, int stride)
{
    // The size of the caller's memory is unknown, so available is simply the count needed and the
    // caller must supply that many vertices. A stride of zero or less gives 0, which gets the draw
    // refused.
    int available = stride > 0 ? VertexCount(type, primCount) : 0;
    return DrawImmediate(type, primCount, static_cast<const std::uint8_t*>(vertices), stride, 0, 0,
                         available);
}

int CRenderSystem::DrawPrimitive(int type, int firstVertex, int primCount)
{
    if (mStream.IsEmpty() || firstVertex < 0)
    {
        QEL_LOG_ERROR(L"Render: DrawPrimitive without a vertex buffer on stream 0.");
        return E_FAIL;
    }
    int stride = mStream.GetStride();
    // With stream offset 48, stride 24 and firstVertex 2 the draw starts at byte 96; a 240-byte
    // buffer then has (240 - 96) / 24 = 6 vertices left, enough for two listed triangles.
    std::size_t offset =
        static_cast<std::size_t>(mStreamOffset) + static_cast<std::size_t>(firstVertex) * stride;
    // Has to precede the subtraction below, which is unsigned and would wrap for an offset past
    // the end.
    if (offset > static_cast<std::size_t>(mStream.GetSize()))
    {
        QEL_LOG_ERROR(L"Render: DrawPrimitive from vertex %d past the buffer.", firstVertex);
        return E_FAIL;
    }
    int available = static_cast<int>((static_cast<std::size_t>(mStream.GetSize()) - offset) / stride);
    std::uint32_t handle = mStream.Resident();
    if (!handle)
        return E_FAIL;
    return DrawImmediate(type, primCount, mStream.Bytes() + offset, stride, handle, offset, available);
}

void CRenderSystem::RenderMesh(CMesh& mesh, int, int)
{
    RenderMeshWith(mesh, SMeshDrawOptions{});
}

void CRenderSystem::RenderMeshEx(CMesh& mesh, int boundTexture, int boundSetting, int ownMaterial,
                                 int meshAlpha, int filter)
{
    SMeshDrawOptions o;
    o.boundTexture = boundTexture != 0;
    o.boundSetting = boundSetting != 0;
    o.ownMaterial = ownMaterial != 0;
    o.meshAlpha = meshAlpha != 0;
    o.meshFilter = filter != 0;
    RenderMeshWith(mesh, o);
}

void CRenderSystem::RenderMeshWith(CMesh& mesh, const SMeshDrawOptions& o)
{
    if (!mDevice)
        return;
    for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        // A copy, so nothing done to it here alters the mesh's own list.
        SSubMesh sub = mesh.GetSubMesh(i);
        // Only whole triangles within the buffer are drawn: 10 vertices become 9, or 3 triangles.
        // A submesh that cannot be drawn is skipped without stopping the others.
        int count = std::min(sub.vertexCount, sub.vertices.GetVertexCount());
        count -= count % 3;
        if (count < 3 || sub.vertices.GetStride() < 24)
            continue;
        std::uint32_t handle = sub.vertices.Resident();
        if (!handle)
            continue;

        SDrawCall call;
        call.primitive = D3DPT_TRIANGLELIST;
        call.primCount = count / 3;
        call.vertexCount = count;
        call.layout = EVertexLayout::PosColourTex;
        call.stride = sub.vertices.GetStride();
        call.vertices = sub.vertices.Bytes();
        call.buffer = handle;
        FillCommon(call);

        int setingId = o.boundSetting ? mBoundSeting : sub.renderSeting;
        const SRenderSeting& s = mSetings.GetSeting(setingId);
        ApplySeting(call, s, o.boundSetting);
        // GetSeting already falls back to setting 0 for a bad id; the reported id has to follow
        // the same rule.
        call.info.settingId = setingId >= 0 && setingId < mSetings.GetCount() ? setingId : 0;

        // The setting's filter comes first, then the mesh's smoothing if meshFilter asks for it,
        // and otherwise linear without mipmaps.
        bool linear = true, mips = false;
        if (s.filter >= 0)
        {
            linear = s.filter != 0;
            mips = s.filter == 2;
        }
        else if (o.meshFilter)
            mips = mesh.IsSmooth();
        bool clamp = s.wrap >= 0 ? s.wrap == 0 : mesh.IsTextureClamp();
        CTexture t0 = o.boundTexture ? mBoundTexture[0] : sub.texture[0];
        FillStage(call, 0, t0, linear, mips, clamp);
        if (call.stage1 != EStage1Op::None)
        {
            // The mesh's own second texture wins over the bound one. Clamping here follows the
            // setting alone; the mesh's clamp flag applies to stage 0.
            CTexture t1 = sub.texture[1].IsEmpty() ? mBoundTexture[1] : sub.texture[1];
            FillStage(call, 1, t1, linear, mips, s.wrap == 0);
        }

        const D3DCOLORVALUE& d = o.ownMaterial ? sub.material.Diffuse : mMaterial.Diffuse;
        // The alphas multiply: a material at 1, a mesh at 0.5 and an object at 0.5 give 0.25.
        call.colour = {d.r, d.g, d.b, d.a * (o.meshAlpha ? mesh.GetAlpha() : 1.0f) * o.objectAlpha};

        // Done before the mode switch, so DepthOnly, and Overlay with overlayDepthTest, can still
        // turn depth testing back on.
        if (o.depthOff)
            call.depthTest = call.depthWrite = false;
        call.info.mode = o.mode;
        switch (o.mode)
        {
        case EDrawMode::Normal:
            break;
        case EDrawMode::Overlay:
            // Premultiplied and added: an alpha above 1 brightens further, clamped per channel.
            call.srcBlend = call.dstBlend = D3DBLEND_ONE;
            call.premultiply = true;
            call.alphaRef = -1.0f;
            call.colour.w *= o.overlayAlpha;
            if (o.overlayDepthTest)
            {
                // Tests against the depth already drawn without writing, so the overlay does not
                // hide later draws.
                call.depthTest = true;
                call.depthWrite = false;
            }
            break;
        case EDrawMode::DepthOnly:
            call.colourWrite = false;
            call.srcBlend = 0;
            call.depthTest = call.depthWrite = true;
            // Texels below half alpha leave no depth, so cut-out shapes keep their holes. White
            // without vertex colours makes the texture's alpha alone decide.
            call.alphaRef = 0.5f;
            call.useVertexColour = false;
            call.colour = {1, 1, 1, 1};
            call.stage1 = EStage1Op::None;
            break;
        case EDrawMode::Shadow:
            // Multiplied on the right, the offset applies after the world matrix, so it moves
            // along world axes whatever the mesh's own rotation.
            call.world = call.world * qelmath::Mat4<float>::Translation(o.shadowOffset);
            // The shadow colour replaces the mesh's colour, but objectAlpha still scales it so
            // that a fading object's shadow fades too.
            call.replaceColour = true;
            call.colour = {o.shadowColour.x, o.shadowColour.y, o.shadowColour.z,
                           o.shadowColour.w * o.objectAlpha};
            call.srcBlend = D3DBLEND_SRCALPHA;
            call.dstBlend = D3DBLEND_INVSRCALPHA;
            call.alphaRef = -1.0f;
            call.stage1 = EStage1Op::None;
            break;
        }
        mDevice->Draw(call);
    }
}

// --- inspection

bool CRenderSystem::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    return mDevice && mDevice->ReadPixels(rgba, width, height);
}

bool CRenderSystem::SaveFrameCapture(const std::string& path)
{
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h))
        return false;
    // Alpha is every fourth byte, at 3, 7, 11 and so on; blending leaves varied values there,
    // which would make the PNG partly transparent.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // what the screen shows
    if (!WritePng(path, w, h, rgba))
    {
        QEL_LOG_ERROR(L"Render: frame capture \"%S\" not written.", path.c_str());
        return false;
    }
    return true;
}

const std::vector<SDrawRecord>& CRenderSystem::GetDrawRecords() const
{
    static const std::vector<SDrawRecord> kNone;
    // Records() may be null when the device keeps none; a static empty list then keeps the
    // returned reference valid.
    const std::vector<SDrawRecord>* r = mDevice ? mDevice->Records() : nullptr;
    return r ? *r : kNone;
}
} // namespace qelcore
