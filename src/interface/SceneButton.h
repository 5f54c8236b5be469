#pragma once
// A push button drawn inside a puzzle scene from the scene's own models: a normal, a hovered and a
// pressed look and a hit model tested against the cursor. The scene owns the models; the button only
// points at them. Each frame the scene calls ResetHover, then Update on its buttons in its own order,
// reads IsPressed / IsReleased, and draws them later. Only the first button under the cursor in a
// frame takes the hover (look, glow, cursor); every button under it sees the left button.

namespace qelgame
{
class CGameCore;
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace qelgame

class CButton
{
public:
    CButton() = default;
    virtual ~CButton() = default;

    // The core whose input every button reads; without one no press is ever seen.
    static void SetGameCore(qelgame::CGameCore* core) { sCore = core; }
    // Before the frame's first Update.
    static void ResetHover() { sHoverClaimed = 0; }

    void SetNormalPart(qelgame::CStaticObject3D* model) { mNormalPart = model; }
    void SetHoverPart(qelgame::CStaticObject3D* model) { mHoverPart = model; }
    void SetPressedPart(qelgame::CStaticObject3D* model) { mPressedPart = model; }
    void SetTrigger(qelgame::CTriangleObject3D* model) { mTrigger = model; }

    // A null cursor leaves the states as they are; off the trigger the button is neither hovered
    // nor held (a press dragged off is cancelled, no release follows).
    void Update(float dt, qelgame::CMouseCursor* cursor);
    void Render() { RenderLooks(true, true); }
    // The frame the button went down.
    bool IsPressed() const { return mState == kPressed && mPrevState != kPressed; }
    // The frame it came up over the button: the click.
    bool IsReleased() const { return mPrevState == kPressed && mState != kPressed; }

    // 0 none, 1 hovered, 2 pressed.
    int GetState() const { return mState; }
    int IsHovered() const { return mHovered; }
    float GetHighlight() const { return mHighlight; }

protected:
    // The look of the state: hovered without its own look, the normal one with the glow as an overlay
    // when overlayOnHover; pressed without its own look, the normal one when pressedFallsBack.
    void RenderLooks(bool overlayOnHover, bool pressedFallsBack);

    static constexpr int kNone = 0;
    static constexpr int kHovered = 1;
    static constexpr int kPressed = 2;

    static qelgame::CGameCore* sCore;
    static int sHoverClaimed;
    // The distance of the last hit (kept for the scenes, not read here).
    static float sPickDistance;

    qelgame::CStaticObject3D* mNormalPart = nullptr;
    qelgame::CStaticObject3D* mHoverPart = nullptr;
    qelgame::CStaticObject3D* mPressedPart = nullptr;
    qelgame::CTriangleObject3D* mTrigger = nullptr;
    int mPrevState = kNone;
    int mState = kNone;
    int mHovered = 0;
    int mShowCursor = 1;
    float mHighlight = 0.0f;
    // A press and its release came in the same frame: the release is taken in the next update.
    bool mReleasePending = false;
};
