/*
 * Draws the mouse cursor with its tooltip and converts the pointer's position between window
 * pixels, the 2D area and a centred 3D plane. Load fills the list of looks, SetCursor picks one
 * and Update runs its animation clock. UpdatePosition reads the pointer into mArea, from which the
 * getters derive the other spaces; the setters go back through WarpTo. Core, render system and
 * input are looked up at each use and may be missing.
 */
#include "engine/objects/MouseCursor.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/GUIPixelMap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/font/FontFromInfo.h"
#include "engine/xml/TiXmlDocument.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
namespace
{
using Vec2 = qelmath::Vec2<float>;
using Vec3 = qelmath::Vec3<float>;
using Mat4 = qelmath::Mat4<float>;

// Alignment bits for tooltips, with the values of the Windows DT_ flags. With none set the tooltip
// extends right of and below its point.
constexpr int kDtCenter = 0x1;
constexpr int kDtRight = 0x2;
constexpr int kDtVCenter = 0x4;
constexpr int kDtBottom = 0x8;
} // namespace

CMouseCursor::CMouseCursor(CGameCore* core) : mCore(core) {}

CMouseCursor::~CMouseCursor() = default;

// Without a core of its own the cursor asks for the current one at each call, so the answer can
// change; callers check it for null.
CGameCore* CMouseCursor::GetCore() const
{
    return mCore ? mCore : CGameCore::GetCurrent();
}

qelcore::CRenderSystem* CMouseCursor::GetRenderSystem() const
{
    CGameCore* core = GetCore();
    return core ? core->GetRender() : nullptr;
}

qelcore::CInputSystem* CMouseCursor::GetInput() const
{
    CGameCore* core = GetCore();
    return core ? core->GetInput() : nullptr;
}

// --- looks

int CMouseCursor::Load(const wchar_t* file)
{
    // The looks are gathered in a local list and moved in at the end, so a failed load keeps the
    // cursors there were.
    TiXmlDocument doc;
    if (!file || !doc.LoadFile(std::wstring_view(file)))
        return E_FAIL;
    TiXmlElement* root = doc.RootElement();
    std::vector<SLook> looks;
    for (TiXmlElement* e = root ? root->IterateChildrenElementUpper("Cursor", nullptr) : nullptr; e;
         e = root->IterateChildrenElementUpper("Cursor", e))
    {
        SLook look;
        look.name = e->AttributeUtf8("Name");
        if (look.name.empty())
        {
            QEL_LOG_WARNING(L"Cursor file \"%s\": a cursor without a name is skipped.", file);
            continue;
        }
        look.file = e->AttributeUtf8("File");
        look.hotX = e->AttributeFloat("HotX");
        look.hotY = e->AttributeFloat("HotY");
        // A size of 0 is filled in from the image by EnsureTexture.
        look.frameWidth = std::max(0.0f, e->AttributeFloat("FrameWidth"));
        look.frameHeight = std::max(0.0f, e->AttributeFloat("FrameHeight"));
        // At least 1, because EnsureTexture divides the image width by it.
        look.frames = std::max(1, e->AttributeInt("Frames", 1));
        look.frameTime = e->AttributeFloat("FrameTime", 0.1f);
        look.system = e->AttributeInt("System") != 0;
        looks.push_back(std::move(look));
    }
    if (looks.empty())
    {
        QEL_LOG_ERROR(L"Cursor file \"%s\" lists no cursor.", file);
        return E_FAIL;
    }
    mLooks = std::move(looks);
    // The first look becomes current, and -1 as the animated one makes the next Update start it
    // from time 0.
    mLook = 0;
    mAnimatedLook = -1;
    mTime = 0.0f;
    // Without a render system the images wait until the first draw.
    if (GetRenderSystem())
        for (auto& look : mLooks)
            EnsureTexture(look);
    return 0;
}

// The tooltip font and the names already warned about are kept.
void CMouseCursor::Release()
{
    mLooks.clear();
    mLook = -1;
    mAnimatedLook = -1;
    mTime = 0.0f;
    mHint.clear();
}

// Loads a look's image once and answers whether it can be drawn. The attempt counts only when
// there is a render system, so an early call does not use it up; an image that failed is not tried
// again each frame.
bool CMouseCursor::EnsureTexture(SLook& look)
{
    if (look.tried)
        return !look.texture.IsEmpty() && look.imageWidth > 0;
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
        return false;
    look.tried = true;
    if (look.file.empty() || rs->LoadTexture(look.file.c_str(), look.texture, 1, 0) < 0)
    {
        QEL_LOG_ERROR(L"Cursor \"%s\": image \"%s\" does not load; the cursor draws nothing.",
                      look.name.c_str(), look.file.c_str());
        look.texture.Release();
        return false;
    }
    rs->GetTextureRealSize(look.texture, look.imageWidth, look.imageHeight);
    // Without a given size the image is one row of frames: 256 pixels with 4 frames make each 64
    // wide, and as high as the image.
    if (look.frameWidth <= 0)
        look.frameWidth = static_cast<float>(look.imageWidth) / look.frames;
    if (look.frameHeight <= 0)
        look.frameHeight = static_cast<float>(look.imageHeight);
    return look.imageWidth > 0;
}

// insert tells whether the name is new, so a wrong name asked for in each frame is logged once.
void CMouseCursor::WarnUnknown(const std::wstring& what)
{
    if (mWarned.insert(what).second)
        QEL_LOG_WARNING(L"Cursor \"%s\" is not in the cursor file; the cursor keeps its look.", what.c_str());
}

// Only notes the wish; Update resets the clock. A later call with restart 0 does not take back an
// earlier request.
void CMouseCursor::Select(int index, int restart)
{
    mLook = index;
    if (restart)
        mRestart = true;
}

void CMouseCursor::SetCursor(const wchar_t* name, int restart)
{
    std::wstring_view wanted = name ? name : L"";
    for (std::size_t i = 0; i < mLooks.size(); ++i)
        if (qelcore::StrICmpAscii(mLooks[i].name, wanted) == 0)
        {
            Select(static_cast<int>(i), restart);
            return;
        }
    // Lower case makes spellings that differ only in case share one warning.
    WarnUnknown(qelcore::ToLowerAscii(wanted));
}

void CMouseCursor::SetCursor(int kind, int restart)
{
    // kind counts the loaded looks from 0 in file order, without the skipped nameless ones.
    if (kind >= 0 && kind < static_cast<int>(mLooks.size()))
        Select(kind, restart);
    else
        WarnUnknown(L"#" + std::to_wstring(kind));
}

void CMouseCursor::Update(float dt)
{
    // A new look or a restart begins at its first frame, and this dt is not added. Comparing here
    // and not in Select means that switching away and back between two updates does not restart
    // the animation.
    if (mLook != mAnimatedLook || mRestart)
    {
        mAnimatedLook = mLook;
        mRestart = false;
        mTime = 0.0f;
    }
    else if (dt > 0.0f)
        mTime += dt;
}

int CMouseCursor::GetFrame() const
{
    if (mLook < 0)
        return 0;
    const SLook& look = mLooks[mLook];
    if (look.frames <= 1 || !(look.frameTime > 0.0f))
        return 0;
    // Frames repeat without end: at 0.1 s per frame and 4 frames, 0.75 s gives step 7 and frame 3.
    // The remainder is taken before the cast, so a long running time does not overflow the int.
    return static_cast<int>(std::fmod(std::floor(mTime / look.frameTime), static_cast<float>(look.frames)));
}

bool CMouseCursor::IsTempCursorSystem() const
{
    return mWindowsCursor && mLook >= 0 && mLooks[mLook].system;
}

// --- position

CMouseCursor::SView CMouseCursor::GetView() const
{
    SView v;
    if (qelcore::CRenderSystem* rs = GetRenderSystem())
    {
        v.width2D = rs->Get2DWidth();
        v.height2D = rs->Get2DHeight();
        v.visibleWidth = v.width2D * rs->GetWideKoefX();
        v.visibleHeight = v.height2D * rs->GetWideKoefY();
        v.clientWidth = static_cast<float>(rs->GetBackBufferWidth());
        v.clientHeight = static_cast<float>(rs->GetBackBufferHeight());
    }
    // The window's client size wins over the back buffer's, because mouse positions are in window
    // pixels and the two sizes may differ.
    CGameCore* core = GetCore();
    if (qelcore::CWindowSystem* window = core ? core->GetWindow() : nullptr)
        if (window->GetSdlWindow() && window->GetClientWidth() > 0 && window->GetClientHeight() > 0)
        {
            v.clientWidth = static_cast<float>(window->GetClientWidth());
            v.clientHeight = static_cast<float>(window->GetClientHeight());
        }
    // With neither size known the visible area stands for the window, which makes the scale 1.
    if (!(v.clientWidth > 0) || !(v.clientHeight > 0))
    {
        v.clientWidth = v.visibleWidth;
        v.clientHeight = v.visibleHeight;
    }
    return v;
}

// Scales to the visible area, then takes off the margin beside the 2D area. With 2D width 800,
// visible width 1000 and client width 2000, pixel 1000 gives 500 - 100 = 400, the middle; pixel 0
// gives -100, so results can lie outside the 2D area.
Vec2 CMouseCursor::WindowToArea(const Vec2& w) const
{
    SView v = GetView();
    return {w.x * v.visibleWidth / v.clientWidth - (v.visibleWidth - v.width2D) * 0.5f,
            w.y * v.visibleHeight / v.clientHeight - (v.visibleHeight - v.height2D) * 0.5f};
}

// The inverse of WindowToArea: the margin is added before scaling, so 400 in that example gives
// pixel 1000 again.
Vec2 CMouseCursor::AreaToWindow(const Vec2& a) const
{
    SView v = GetView();
    return {(a.x + (v.visibleWidth - v.width2D) * 0.5f) * v.clientWidth / v.visibleWidth,
            (a.y + (v.visibleHeight - v.height2D) * 0.5f) * v.clientHeight / v.visibleHeight};
}

void CMouseCursor::UpdatePosition()
{
    qelcore::CInputSystem* input = GetInput();
    if (!input)
        return;
    int x = input->GetMouseX(), y = input->GetMouseY();
    // After a warp the pointer stands on the nearest whole pixel; keep the exact point asked for
    // until the pointer really moves.
    if (mWarped && x == mWarpX && y == mWarpY)
        return;
    // No warp is pending or the pointer has left its pixel, so the reading decides from here on.
    mWarped = false;
    mArea = WindowToArea({static_cast<float>(x), static_cast<float>(y)});
}

// Space 0 means window pixels, any other value the 2D area.
Vec2 CMouseCursor::GetPosition2D(int space) const
{
    return space == 0 ? AreaToWindow(mArea) : mArea;
}

// The area counts from its top left corner downwards, the plane from its centre with z upwards: in
// an 800 x 600 area (0, 0) becomes (-400, 0, 300).
Vec3 CMouseCursor::GetPosition3D(int) const
{
    SView v = GetView();
    return {mArea.x - v.width2D * 0.5f, 0.0f, v.height2D * 0.5f - mArea.y};
}

// Keeps the exact point in mArea and the rounded pixel for UpdatePosition to compare with. mArea
// is set even without input, so the getters answer the new position at once.
void CMouseCursor::WarpTo(const Vec2& area)
{
    mArea = area;
    Vec2 w = AreaToWindow(area);
    mWarpX = static_cast<int>(std::lround(w.x));
    mWarpY = static_cast<int>(std::lround(w.y));
    mWarped = true;
    if (qelcore::CInputSystem* input = GetInput())
        input->WarpMouse(mWarpX, mWarpY);
}

void CMouseCursor::SetPosition2D(const Vec2& pos, int space)
{
    WarpTo(space == 0 ? WindowToArea(pos) : pos);
}

// Undoes GetPosition3D; the y of pos is ignored.
void CMouseCursor::SetPosition3D(const Vec3& pos, int)
{
    SView v = GetView();
    WarpTo({pos.x + v.width2D * 0.5f, v.height2D * 0.5f - pos.z});
}

bool CMouseCursor::IsWindow() const
{
    qelcore::CInputSystem* input = GetInput();
    return input && input->IsMouseInWindow();
}

// --- tooltip

void CMouseCursor::SetHint(const wchar_t* text, const Vec3& point, int hAlign, int vAlign)
{
    mHint = text ? text : L"";
    mHintPoint = point;
    mHintAlignH = hAlign;
    mHintAlignV = vAlign;
}

// Works in the centred coordinates of GetPosition3D. z grows upwards there, so top is the larger
// value and a bottom-aligned tooltip stands above its point. Right wins over centre, and bottom
// over vertical centre, when both bits are set.
qelmath::Rect2<float> CMouseCursor::PlaceHint(const Vec2& size, const Vec3& point, int hAlign, int vAlign,
                                              float visibleWidth, float visibleHeight)
{
    float left = point.x;
    if (hAlign & kDtRight)
        left = point.x - size.x;
    else if (hAlign & kDtCenter)
        left = point.x - size.x * 0.5f;
    float top = point.z;
    if (vAlign & kDtBottom)
        top = point.z + size.y;
    else if (vAlign & kDtVCenter)
        top = point.z + size.y * 0.5f;

    // Inside the visible area; a tooltip wider or taller than it keeps its left or top edge in.
    float halfW = visibleWidth * 0.5f, halfH = visibleHeight * 0.5f;
    // The outer call wins when both limits cannot hold. With half width 400, a tooltip 100 wide at
    // 350 moves to 300; one 900 wide gets -500 from min and is lifted to -400. The next line
    // mirrors this for the top edge.
    left = std::max(std::min(left, halfW - size.x), -halfW);
    top = std::min(std::max(top, size.y - halfH), halfH);
    return qelmath::Rect2<float>::FromCorners(left, top - size.y, left + size.x, top);
}

void CMouseCursor::DrawHint()
{
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (rs && !mHint.empty())
    {
        // The font gets one attempt, so a missing one is logged once and not each frame.
        if (!mHintFontTried)
        {
            mHintFontTried = true;
            if (!CreateFontFromDescription(rs, GetDefInitFont(), mHintFont))
                QEL_LOG_WARNING(L"Cursor tooltips have no default font; they are not drawn");
        }
        if (!mHintFont.IsEmpty())
        {
            const SGUIPixelMap map = SGUIPixelMap::From(rs);
            const Vec2 size = mHintFont.MeasureTextDesign(mHint, 0.0f);
            const qelmath::Rect2<float> box =
                PlaceHint(size, mHintPoint, mHintAlignH, mHintAlignV, map.visibleW, map.visibleH);
            // y2 is the upper edge here, so lo becomes the upper left corner and hi the lower
            // right.
            const Vec2 lo = map.ToPixel(box.x1, box.y2), hi = map.ToPixel(box.x2, box.y1);
            const qelmath::Mat4<float> saved = rs->GetTransform2DWorld2D();
            // The box is already in final pixels, and a world transform left by earlier drawing
            // would move it.
            rs->SetTransform2DWorld2D(qelmath::Mat4<float>::Identity());
            rs->Draw2DText2D(mHintFont, qelmath::Rect2<float>::FromCorners(lo.x, lo.y, hi.x, hi.y), 0,
                             mHint.c_str(), 0, -1, 2, 0xFFFFFFFFu, 0);
            rs->SetTransform2DWorld2D(saved);
        }
    }
    // A tooltip lasts for the frame it was set in.
    mHint.clear();
}

// --- drawing

void CMouseCursor::DrawLook()
{
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs || !mVisible || mLook < 0)
        return;
    SLook& look = mLooks[mLook];
    if (!EnsureTexture(look))
        return;

    // Frames lie row by row: with 4 columns, frame 6 is in column 2 of row 1, both counted from 0.
    // The lower limit of 1 prevents a division by zero when a frame is wider than the image.
    int columns = std::max(1, static_cast<int>(look.imageWidth / look.frameWidth));
    int frame = GetFrame();
    float iw = static_cast<float>(look.imageWidth), ih = static_cast<float>(look.imageHeight);
    // Half a texel in from the frame's border so that filtering never reaches the neighbour frame.
    float u0 = ((frame % columns) * look.frameWidth + 0.5f) / iw;
    float v0 = ((frame / columns) * look.frameHeight + 0.5f) / ih;
    // One texel less than the frame, half for each side: a 64 wide frame at 0 is sampled from 0.5
    // to 63.5.
    float u1 = u0 + (look.frameWidth - 1.0f) / iw;
    float v1 = v0 + (look.frameHeight - 1.0f) / ih;

    Vec3 p = GetPosition3D(1);
    // The hot spot is measured from the image's top left corner and has to land on the pointer. z
    // grows upwards, so hotY raises the image.
    float left = p.x - look.hotX, top = p.z + look.hotY;
    float right = left + look.frameWidth, bottom = top - look.frameHeight;
    const D3DCOLOR white = 0xFFFFFFFFu;
    const qelcore::SVertex quad[6] = {{left, 0, top, white, u0, v0},     {right, 0, top, white, u1, v0},
                                      {left, 0, bottom, white, u0, v1},  {right, 0, top, white, u1, v0},
                                      {right, 0, bottom, white, u1, v1}, {left, 0, bottom, white, u0, v1}};

    // Drawn last in a frame, but callers may draw after it: leave their states as they were.
    bool zTest = rs->GetZTest(), zWrite = rs->GetZWrite();
    bool was2D = rs->IsTransform2D();
    Mat4 world = rs->GetTransform(D3DTS_WORLD);
    int seting = rs->GetBoundRenderSeting();
    qelcore::CTexture texture = rs->GetBoundTexture(0);
    std::uint32_t texCoord = rs->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX);
    std::uint32_t texTransform = rs->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS);

    // The corners are already in centred 2D coordinates, so the world matrix must add nothing.
    rs->SetTransform3DWorld2D(Mat4::Identity());
    rs->SetZEnable(0);
    rs->BindRenderSeting(0);
    rs->BindTexture(0, look.texture);
    rs->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    rs->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
    rs->BindDeclaration(rs->GetDeclarationID(L"XYZDiffuseTex1"));
    rs->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, static_cast<int>(sizeof(qelcore::SVertex)));

    rs->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, texCoord);
    rs->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, texTransform);
    rs->BindTexture(0, texture);
    rs->BindRenderSeting(seting);
    // Depth test and depth write were saved one by one and go back one by one, since they can
    // differ.
    rs->SetRenderState(D3DRS_ZENABLE, zTest ? 1 : 0);
    rs->SetRenderState(D3DRS_ZWRITEENABLE, zWrite ? 1 : 0);
    // The matrix goes back through the call for the mode that was active, because drawing the quad
    // switched to 2D.
    if (was2D)
        rs->SetTransform3DWorld2D(world);
    else
        rs->SetTransform(D3DTS_WORLD, world);
}

// The tooltip comes second so that it lies over the cursor.
int CMouseCursor::Render()
{
    DrawLook();
    DrawHint();
    return 0;
}

// Leaves out a look marked as a system one, while the tooltip is drawn and used up either way.
int CMouseCursor::RenderHint()
{
    if (mLook >= 0 && !mLooks[mLook].system)
        DrawLook();
    DrawHint();
    return 0;
}
} // namespace qelgame
