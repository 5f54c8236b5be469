#pragma once
// CMouseCursor: the game's drawn mouse pointer. It follows the pointer of the input system, answers
// its position in window pixels, 2D-area units and world units (the space of PickOrthoPointY),
// warps it, and draws the current look (an image, possibly an animated strip of frames) on top of
// everything with its hotspot at the pointer, together with a one-frame tooltip.
//
// Looks come from a cursor file (Cursors.xml of our format, docs/objects.md) and are selected by
// name (ASCII case-insensitive) or by their index in the file. The game selects a look again every
// frame, sometimes twice (a default, then the hovered object's); the animation restarts only when
// the look at Update differs from the previous Update's, or a restart was asked for.
//
// Mapping: the back buffer is stretched over the whole client area, and shows the 2D area (W x H)
// centred in the visible area (kx W) x (ky H). Window pixel (wx, wy) is 2D-area point
// (wx kx W / clientWidth - (kx - 1) W / 2, wy ky H / clientHeight - (ky - 1) H / 2), and 2D-area
// point (px, py) is world (px - W/2, 0, H/2 - py). Without a render system the 2D area is
// 1024 x 768 shown one to one.

#include "engine/math/Rect2.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"
#include "engine/render/font/Font.h"

#include <set>
#include <string>
#include <vector>

namespace qelcore
{
class CRenderSystem;
class CInputSystem;
} // namespace qelcore

namespace qelgame
{
class CGameCore;

class CMouseCursor
{
public:
    // A null core means the process's current core, looked up at each use.
    explicit CMouseCursor(CGameCore* core);
    ~CMouseCursor();
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    // Reads the looks of a cursor file (Xml category) and selects the first. Negative (logged) when
    // the file is missing, malformed or lists no look; the previous looks then stay. A look whose
    // image does not load stays selectable and draws nothing (logged).
    int Load(const wchar_t* file);
    // Forgets every look; the position stays.
    void Release();

    // Selects a look by name, ASCII case-insensitive; restart 1 restarts its animation. An unknown
    // name keeps the current look, with one warning per name for the life of the cursor.
    void SetCursor(const wchar_t* name, int restart);
    // Selects a look by its index in the file; an unknown index is treated as an unknown name.
    void SetCursor(int kind, int restart);
    // The selected look's index, -1 before any look was loaded (ours).
    int GetCursor() const { return mLook; }
    int GetCountCursor() const { return static_cast<int>(mLooks.size()); }
    // The animation frame the look shows now (ours).
    int GetFrame() const;

    // Reads the pointer from the input system (nothing without one).
    void UpdatePosition();
    // Advances the look's animation by dt seconds.
    void Update(float dt);

    // space 1: 2D-area units (origin top-left of the 2D area, y down); 0: window pixels.
    qelmath::Vec2<float> GetPosition2D(int space) const;
    // (x, 0, z) in world units; the argument is accepted.
    qelmath::Vec3<float> GetPosition3D(int space) const;
    // Warps the pointer there (space as GetPosition2D); the next Get answers the new point at once
    // and no button event results.
    void SetPosition2D(const qelmath::Vec2<float>& pos, int space);
    // Warps the pointer to world (x, z); y and the argument are ignored.
    void SetPosition3D(const qelmath::Vec3<float>& pos, int space);

    // The drawn look is shown (1, the default) or not.
    void SetVisible(int visible) { mVisible = visible; }
    int GetVisible() const { return mVisible; }
    // The pointer is inside the client area and the window has mouse focus.
    bool IsWindow() const;

    // System-cursor mode: the OS pointer stands in for the looks marked System="1".
    void SetWindowsCursor(int on) { mWindowsCursor = on; }
    int GetWindowsCursor() const { return mWindowsCursor; }
    // In system-cursor mode, the current look is a System look (the game then shows the OS
    // pointer); otherwise false.
    bool IsTempCursorSystem() const;
    // The cursor never draws in a full-drawing state of its own.
    bool IsRenderFull() const { return false; }

    // A tooltip for this frame, anchored at a world point and placed by DT codes (hAlign 0 left
    // edge at the point, 1 centred, 2 right edge; vAlign 0 top edge, 4 centred, 8 bottom edge):
    // (1, 8) is centred with its bottom at the point. Cleared by the next Render or RenderHint.
    void SetHint(const wchar_t* text, const qelmath::Vec3<float>& point, int hAlign, int vAlign);
    const std::wstring& GetHint() const { return mHint; }
    // Where a tooltip of size (width, height) world units goes: aligned to the point as SetHint
    // says, then moved inside the visible area (visibleWidth x visibleHeight, centred on the
    // origin). x1..x2 across; y1 (bottom z) .. y2 (top z).
    static qelmath::Rect2<float> PlaceHint(const qelmath::Vec2<float>& size,
                                           const qelmath::Vec3<float>& point, int hAlign, int vAlign,
                                           float visibleWidth, float visibleHeight);

    // Draws the look (when visible) on top of everything: 2D transform, depth off, alpha blending;
    // then the tooltip. The render system's depth state, world transform, bound texture and
    // setting and stage-0 texture-coordinate states are as before afterwards. 0.
    int Render();
    // The tooltip and, when the current look is not a System look, the look too (so in
    // system-cursor mode the hand, magnifier and gear still show). 0.
    int RenderHint();

private:
    struct SLook
    {
        std::wstring name;
        std::wstring file;
        float hotX = 0, hotY = 0;
        float frameWidth = 0, frameHeight = 0; // world units; 0: from the image
        int frames = 1;
        float frameTime = 0.1f;
        bool system = false;
        qelcore::CTexture texture;
        int imageWidth = 0, imageHeight = 0;
        bool tried = false; // the image was loaded (or failed to load) once
    };
    // What the pointer maps through (see the header comment).
    struct SView
    {
        float width2D = 1024, height2D = 768;
        float visibleWidth = 1024, visibleHeight = 768;
        float clientWidth = 1024, clientHeight = 768;
    };

    CGameCore* GetCore() const;
    qelcore::CRenderSystem* GetRenderSystem() const;
    qelcore::CInputSystem* GetInput() const;
    SView GetView() const;
    qelmath::Vec2<float> WindowToArea(const qelmath::Vec2<float>& w) const;
    qelmath::Vec2<float> AreaToWindow(const qelmath::Vec2<float>& a) const;
    void WarpTo(const qelmath::Vec2<float>& area);
    void Select(int index, int restart);
    void WarnUnknown(const std::wstring& what);
    bool EnsureTexture(SLook& look);
    void DrawLook();
    void DrawHint();

    CGameCore* mCore;
    std::vector<SLook> mLooks;
    int mLook = -1;
    int mAnimatedLook = -1; // the look the last Update animated
    bool mRestart = false;
    float mTime = 0.0f;
    std::set<std::wstring> mWarned;

    qelmath::Vec2<float> mArea{512.0f, 384.0f}; // 2D-area units
    bool mWarped = false;                       // the input system still shows the warped pixel
    int mWarpX = 0, mWarpY = 0;

    int mVisible = 1;
    int mWindowsCursor = 0;

    std::wstring mHint;
    qelmath::Vec3<float> mHintPoint{0, 0, 0};
    int mHintAlignH = 0, mHintAlignV = 0;
    qelcore::CFont mHintFont;    // the default font, made at the first tooltip
    bool mHintFontTried = false; // made or failed once: a missing font is not looked up every frame
};
} // namespace qelgame
