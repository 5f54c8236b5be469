#pragma once
// qelcore::CRenderSystem: the game's drawing interface. It owns a device (OpenGL 3.3 core, or the
// null device that draws nothing and records each draw), the 2D area and its wide factors, the
// transforms and states of Direct3D 9 the game sets, the named render settings and vertex
// declarations, textures, vertex buffers and model containers.
//
// World and screen: x right, z up, y toward the viewer (larger y is nearer). Matrices are
// row-vector (v' = v * M). Projections map to OpenGL clip space (depth -1 near .. 1 far). The fixed
// 2D transform (the Render2D path) is a camera at y = 1010 looking along -y with z up, orthographic
// over the widened 2D area, near 0.1, far 1110: world (x, 0, z) lands on 2D-area pixel
// (x + W/2, H/2 - z) of a W x H area.
//
// Drawing never sorts: draws happen in call order with the state current at the call. Failures
// are logged and answered with negative results; nothing throws. After Release every resource
// handle made here is inert.

#include "engine/math/AABBox3.h"
#include "engine/math/Mat4.h"
#include "engine/platform/DisplayModes.h"
#include "engine/platform/WinMessages.h"
#include "engine/render/D3DCompat.h"
#include "engine/render/DevInitParams.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPoint.h"
#include "engine/render/ModelCache.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSetingsManager.h"
#include "engine/render/TextureManager.h"
#include "engine/render/VertexBufferManager.h"
#include "engine/render/font/FontManager.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;
class TiXmlElement;

namespace qelcore
{
enum class ERenderDevice
{
    OpenGL,
    Null
};

// How RenderMeshWith draws a mesh (ours). The defaults are RenderMesh.
struct SMeshDrawOptions
{
    bool boundTexture = false; // stage 0: the texture bound on the render system, not the sub-mesh's
    bool boundSetting = false; // the setting bound on the render system, not the sub-mesh's
    bool ownMaterial = true;   // sub-mesh material diffuse (else the render system's SetMaterial)
    bool meshAlpha = true;     // multiply by the mesh alpha
    bool meshFilter = true;    // the mesh's filtering and clamping (else the setting's)
    float objectAlpha = 1.0f;  // the drawing object's alpha
    bool depthOff = false;     // no depth test or write whatever SetZEnable says
    EDrawMode mode = EDrawMode::Normal;
    // Overlay: additive with this alpha (above 1 brightens further, clamped per channel);
    // overlayDepthTest: test on (less or equal) and no write, else the current depth state.
    float overlayAlpha = 1.0f;
    bool overlayDepthTest = false;
    // Shadow: world offset, colour and alpha of the silhouette (alpha = texel alpha x
    // shadowColour.w x objectAlpha).
    qelmath::Vec3<float> shadowOffset{0, 0, 0};
    qelmath::Vec4<float> shadowColour{0, 0, 0, 1};
};

class CRenderSystem
{
public:
    explicit CRenderSystem(ERenderDevice device = ERenderDevice::OpenGL);
    ~CRenderSystem();
    CRenderSystem(const CRenderSystem&) = delete;
    CRenderSystem& operator=(const CRenderSystem&) = delete;

    // --- device, display, 2D area
    // Creates the device on the window system's window (the null device needs none) with a back
    // buffer of params width x height and params.antialiasing samples (unsupported counts fall
    // back to none). Negative on failure, also for the OpenGL device without a window.
    int Init(HWND window, const SDevInitParams& params);
    // New size, full-screen flag or antialiasing; every resource stays. A null handle keeps the
    // window; flag is accepted.
    int ReInit(HWND window, const SDevInitParams& params, int flag = 0);
    // The same on an SDL window made with SDL_WINDOW_OPENGL and the GL 3.3 core attributes (ours:
    // for tests and tools that have no window system).
    int InitOnSdlWindow(SDL_Window* window, const SDevInitParams& params);
    int ReInitOnSdlWindow(SDL_Window* window, const SDevInitParams& params);
    // Always 0 (S_OK): no device loss exists here.
    HRESULT TestCooperativeLevel() const { return S_OK; }
    bool IsDeviceLost() const { return false; }
    // Clears colour to black and depth to 1. Negative without a device.
    int Clear();
    // Starts a frame (the null device forgets the previous frame's records). Negative without a device.
    int Begin();
    // Finishes the frame: the back buffer is stretched over the window and shown.
    int End();
    void SetPause(int pause) { mPause = pause; }
    int GetPause() const { return mPause; }

    // The display modes the game may choose from (the window's display); empty when none.
    DisplayModeList FindMode(const SFindModeParams& params) const { return platform::FindMode(params); }
    void ReleaseMode(DisplayModeList& modes) const { platform::ReleaseMode(modes); }

    // Re-reads the desktop size (the window's display) used for the full-screen aspect.
    void UpdateSizeDesktop();
    // Sets the desktop size directly (ours: when no display can be asked, as in tests).
    void SetDesktopSize(int width, int height);
    int GetDesktopWidth() const { return mDesktopWidth; }
    int GetDesktopHeight() const { return mDesktopHeight; }

    void SetSizeGraphicsInfo(float width, float height);
    float GetGraphicsWidth() const { return mGraphicsWidth; }
    float GetGraphicsHeight() const { return mGraphicsHeight; }
    // The 2D area in world units (W x H, centred on the origin).
    void Set2DSizeInfo(float width, float height);
    float Get2DWidth() const { return mWidth2D; }
    float Get2DHeight() const { return mHeight2D; }
    // The 2D area of the fixed 2D orthographic transform.
    void Set2DOrthoInfo(float width, float height);

    // Recomputes kx, ky from the 2D area and the output aspect (desktop aspect in full screen,
    // back-buffer aspect windowed): the area widened to the output's aspect, never distorted.
    void UpdateWideKoef();
    float GetWideKoefX() const { return mKoefX; }
    float GetWideKoefY() const { return mKoefY; }
    // The wide factors for a W x H area shown with output aspect a (width / height).
    static void ComputeWideKoef(float width2D, float height2D, float aspect, float& kx, float& ky);
    // The camera's horizontal and vertical field of view: the 2D area's W and H.
    float GetFovX() const { return mWidth2D; }
    float GetFovY() const { return mHeight2D; }

    int GetBackBufferWidth() const { return mParams.width; }
    int GetBackBufferHeight() const { return mParams.height; }
    bool IsFullScreen() const { return mParams.fullScreen != 0; }
    const SDevInitParams& GetDevInitParams() const { return mParams; }
    ERenderDevice GetDeviceType() const { return mDeviceType; }

    CTextureManager* GetTextureManager() { return &mTextures; }
    CVertexBufferManager* GetVertexBufferManager() { return &mBuffers; }
    CRenderSetingsManager* GetRenderSetingsManager() { return &mSetings; }
    // Accepted (a streaming buffer is sized on demand); 0.
    int AddInfoBuffer(int type, std::uint32_t fvf, int count, int bytes);
    // Logs the live buffers, textures and their memory at info level.
    void AddLogInfoForBuffers();

    // Frees every GPU resource and the device; later calls on handles made here do nothing.
    void Release();

    // --- transforms and states
    // 256 world, 2 view, 3 projection, 16/17 texture stage 0/1. Setting the world leaves the 2D path.
    void SetTransform(int type, const qelmath::Mat4<float>& m);
    const qelmath::Mat4<float>& GetTransform(int type) const;
    void SetTransformIdentity();
    // World for the next draws, combined with the fixed 2D transform instead of view x projection.
    void SetTransform3DWorld2D(const qelmath::Mat4<float>& world, int flag = 0);
    bool IsTransform2D() const { return m2D; }
    // The transform from back-buffer-pixel text coordinates to the screen (for text drawing).
    void SetTransform2DWorld2D(const qelmath::Mat4<float>& formWorld) { mTextWorld = formWorld; }
    const qelmath::Mat4<float>& GetTransform2DWorld2D() const { return mTextWorld; }
    // The fixed 2D view and projection (the Render2D path).
    qelmath::Mat4<float> Get2DViewMatrix() const;
    qelmath::Mat4<float> Get2DProjectionMatrix() const;

    // Depth test (less or equal) and depth write on or off together.
    void SetZEnable(int enable);
    bool GetZTest() const { return mZTest; }
    bool GetZWrite() const { return mZWrite; }
    void SetMaterial(const D3DMATERIAL9& m) { mMaterial = m; }
    const D3DMATERIAL9& GetMaterial() const { return mMaterial; }
    // Blend factors (19, 20) override the bound setting until the next BindRenderSeting; 7 and 14
    // switch depth test and depth write; 29, 137, 139 are recorded; others logged once.
    void SetRenderState(int state, std::uint32_t value);
    std::uint32_t GetRenderState(int state) const;
    // 11 texture coordinate index (0/1 set 0, 0x20000 camera-space position), 24 texture transform
    // flags (2 on; 0 and 1 off), for stages 0 and 1; others recorded.
    void SetTextureStageState(int stage, int state, std::uint32_t value);
    std::uint32_t GetTextureStageState(int stage, int state) const;

    void BindTexture(int stage, const CTexture& texture);
    const CTexture& GetBoundTexture(int stage) const;
    void BindDeclaration(int id);
    void SetVertexBuffer(int stream, const CVertexBuffer& buffer, int offset);

    // --- registries
    int GetRenderSetingID(const wchar_t* name) { return mSetings.GetRenderSetingID(name); }
    // Applies a setting for the next draws (textures are not bound); an invalid id binds the
    // built-in alpha blending. a, b, c are accepted.
    void BindRenderSeting(int id, int a = 1, int b = 0, int c = 1);
    int GetBoundRenderSeting() const { return mBoundSeting; }
    // "XYZDiffuseTex1" 0, "XYZTex1" 1, "XYZNormal" 2 (buffers only); -1 for others.
    int GetDeclarationID(const wchar_t* name) const;

    // --- resources
    int LoadTexture(const wchar_t* name, CTexture& out, int loadNow = 1, int keepPixels = 0);
    // As LoadTexture; u = v = 1 (the texture covers the image exactly).
    int LoadTextureReal(const wchar_t* name, CTexture& out, float& u, float& v);
    // The image's size in pixels (0 x 0 for an empty or broken texture).
    void GetTextureRealSize(const CTexture& texture, int& width, int& height);
    // A dynamic A8R8G8B8 texture of zero pixels, written through Lock/Unlock.
    int CreateTexture(CTexture& out, int width, int height, int levels = 1, int usage = 0, int format = 21,
                      int pool = 1);
    // A dynamic, lockable vertex buffer of zero bytes.
    int CreateVertexBuffer(CVertexBuffer& out, int bytes, int stride = 24, int usage = 0,
                           std::uint32_t fvf = 0x142, int pool = 1);

    // The number of models in a container, 0 when it does not load.
    int GetCountModel(const wchar_t* file);
    // One named model (null or empty: the first) with its textures, materials and transform.
    // Negative (logged) when the file or the model is missing; the mesh is then empty.
    int LoadMesh(const wchar_t* file, CMesh& out, const wchar_t* modelName = nullptr, int flags = 0,
                 void* data = nullptr);
    // A mesh from model data already read (ours: for objects that read containers of their own kind,
    // such as animation files): textures, materials, settings and vertex buffers as LoadMesh makes
    // them; file is only recorded. Sub-meshes whose buffer cannot be made are left out.
    int CreateMesh(const SModelData& model, const wchar_t* file, CMesh& out);
    // The points of a point set (the model's POINTS primitives).
    int LoadMesh(const wchar_t* file, CMeshPoint& out, const wchar_t* modelName = nullptr, int flags = 0,
                 void* data = nullptr);
    // The named node's stored transform; false (out untouched) when file or node is missing. path
    // "" searches the Models category (the only form the game uses).
    bool GetMatrixTransform(const wchar_t* path, qelmath::Mat4<float>& out, const wchar_t* file,
                            const wchar_t* modelName);
    bool GetMatrixTransform(const wchar_t* file, const wchar_t* modelName, qelmath::Mat4<float>& out);
    // The model's box in model space; false when file or model is missing.
    bool GetAABBox(const wchar_t* file, const wchar_t* modelName, qelmath::AABBox3<float>& out);
    // The container as read (per model: triangles, points, transform, box) for picking and point
    // objects; SModelFile::Find picks a model. Null (logged) when the file is missing or broken.
    std::shared_ptr<const SModelFile> GetModelFile(const wchar_t* file);

    // --- drawing
    // Every sub-mesh with its own texture, setting and material under the current world.
    void RenderMesh(CMesh& mesh, int a = 0, int b = 1);
    // 1 in boundTexture / boundSetting: the texture / setting bound here instead of the
    // sub-mesh's; ownMaterial, meshAlpha, filter: apply the sub-mesh material, the mesh alpha,
    // the mesh's filtering.
    void RenderMeshEx(CMesh& mesh, int boundTexture, int boundSetting, int ownMaterial, int meshAlpha,
                      int filter);
    // The general form behind both, with the object-level variants (ours).
    void RenderMeshWith(CMesh& mesh, const SMeshDrawOptions& options);
    // From the buffer on stream 0 with the bound declaration; negative when nothing can be drawn.
    int DrawPrimitive(int type, int firstVertex, int primCount);
    // The same from memory (strides 20 and 24).
    int DrawPrimitiveUP(int type, int primCount, const void* vertices, int stride);

    // --- fonts (the registry of engine/render/font, which this system owns)
    int AddResourceFont(const wchar_t* name, const wchar_t* fontFile, const wchar_t* metricFile,
                        const wchar_t* lang)
    {
        return mFonts.AddResourceFont(name, fontFile, metricFile, lang);
    }
    int AddResourceFontEffect(const wchar_t* name, const wchar_t* fontFile, const wchar_t* effectFile,
                              const wchar_t* metricFile, const wchar_t* lang)
    {
        return mFonts.AddResourceFontEffect(name, fontFile, effectFile, metricFile, lang);
    }
    void LoadDefaultInitFont(TiXmlElement* element) { mFonts.LoadDefaultInitFont(element); }
    int CreateFontW(CFont& font, const wchar_t* name, int height, int bold, int dynamic, int resource,
                    std::uint32_t maxChar, int flags)
    {
        return mFonts.CreateFontW(font, name, height, bold, dynamic, resource, maxChar, flags);
    }
    CFontManager* GetFontManager() { return &mFonts; }

    // Draws text laid out in rect (back-buffer pixels, y down) through the SetTransform2DWorld2D
    // transform, at the world depth that transform gives (its third column), with the depth state
    // as set. clip 1 cuts the glyphs to rect; first / count select characters (-1: all); format
    // takes the DT_ codes. mode 2 draws the font's shadow and outline passes before the fill;
    // colour 0xFFFFFFFF keeps the font's colours, any other ARGB value tints them. The bound
    // texture, declaration, setting and world transform are as they were afterwards. Negative
    // without a device, for an empty font or a null text.
    int Draw2DText2D(CFont& font, const qelmath::Rect2<float>& rect, int clip, const wchar_t* text, int first,
                     int count, int format);
    int Draw2DText2D(CFont& font, const qelmath::Rect2<float>& rect, int clip, const wchar_t* text, int first,
                     int count, int mode, std::uint32_t colour, int format);
    // Back-buffer pixels per world unit of the visible 2D area (KW, KH), from the back buffer, the
    // 2D area and the wide factors as they are now.
    float GetPixelsPerUnitX() const;
    float GetPixelsPerUnitY() const;

    // --- inspection (tests, captures)
    // The back buffer as RGBA, top row first; false for the null device.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // The back buffer as a PNG file.
    bool SaveFrameCapture(const std::string& path);
    // The draws of the current frame (null device; empty otherwise).
    const std::vector<SDrawRecord>& GetDrawRecords() const;

private:
    struct SStage
    {
        std::uint32_t texCoordIndex = 0;
        std::uint32_t transformFlags = 0;
        std::map<int, std::uint32_t> other;
    };

    bool HasDevice() const { return mDevice != nullptr; }
    static int VertexCount(int type, int primCount);
    void FillCommon(SDrawCall& call) const;
    void ApplySeting(SDrawCall& call, const SRenderSeting& s, bool withOverrides) const;
    void FillStage(SDrawCall& call, int stage, CTexture& texture, bool linear, bool mips, bool clamp);
    int DrawImmediate(int type, int primCount, const std::uint8_t* bytes, int stride, std::uint32_t buffer,
                      std::size_t offset, int available);
    // The named model of a container (empty name: the first); keep holds the container while the
    // model is used. Null, with an error naming what was asked for, when the file or model is missing.
    const SModelData* FindModel(const wchar_t* file, const wchar_t* modelName, const wchar_t* what,
                                std::shared_ptr<const SModelFile>& keep);

    ERenderDevice mDeviceType;
    std::shared_ptr<SResourceContext> mCtx;
    std::unique_ptr<IRenderDevice> mDevice;
    SDL_Window* mWindow = nullptr;
    SDevInitParams mParams{};
    int mPause = 0;

    CTextureManager mTextures;
    CVertexBufferManager mBuffers;
    CRenderSetingsManager mSetings;
    CModelCache mModels;
    CFontManager mFonts;

    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    float mGraphicsWidth = 1280.0f;
    float mGraphicsHeight = 960.0f;
    float mWidth2D = 1024.0f;
    float mHeight2D = 768.0f;
    float mOrthoWidth = 1024.0f;
    float mOrthoHeight = 768.0f;
    float mKoefX = 1.0f;
    float mKoefY = 1.0f;

    qelmath::Mat4<float> mWorld = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mView = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mProjection = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mTexMatrix[2] = {qelmath::Mat4<float>::Identity(), qelmath::Mat4<float>::Identity()};
    qelmath::Mat4<float> mTextWorld = qelmath::Mat4<float>::Identity();
    bool m2D = false;

    bool mZTest = true;
    bool mZWrite = true;
    D3DMATERIAL9 mMaterial{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    std::map<int, std::uint32_t> mRenderStates;
    std::set<int> mWarnedStates;
    int mSrcOverride = 0;
    int mDstOverride = 0;
    int mBoundSeting = 0;
    SStage mStages[2];
    CTexture mBoundTexture[2];
    int mDeclaration = 0;
    CVertexBuffer mStream;
    int mStreamOffset = 0;
    bool mWarnedNormalDraw = false;
};
} // namespace qelcore
