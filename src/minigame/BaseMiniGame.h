#pragma once
// The window of a mini-game over the game: a full-screen backdrop that fades in and out, a form of
// buttons chosen by ButtonsType, and the mini-game's hint in the mini-game hint window. The base
// provides the window and its fades; a derived mini-game plays the puzzle and calls the overlay
// operations from its own frame. Without one the window never closes by itself.

#include "engine/objects/BaseObject.h"
#include "src/shell/MemControl.h"

namespace qelgame
{
class CGUIBaseObject;
class CGUIForm;
class CStaticObject3D;
} // namespace qelgame

class CBaseMiniGame : public qelgame::CBaseObject
{
public:
    explicit CBaseMiniGame(qelgame::CGameCore* core);
    ~CBaseMiniGame() override;

    // The window for ButtonsType; 0 (an unknown type is logged and loads nothing).
    virtual int Init(int options);
    // Backdrop and buttons form; 0, or E_FAIL when the backdrop does not load.
    virtual int LoadWindow(const wchar_t* buttonsFile);
    // 1 when every registered object loaded, else 0.
    int Load(int flags) override;
    using qelgame::CBaseObject::Load;
    int UnLoad(int flags) override;
    int Release() override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;

    // A level whose front event is this window updates only the window.
    virtual int IsModal() { return 1; }
    virtual int IsWin() { return 0; }
    virtual int UsesAmbientSounds() { return 0; }
    virtual int OnStart() { return 0; }
    virtual void HideHintWindow();
    // The fades, the buttons and the hint; 0.
    virtual int UpdateOverlay(float dt, qelgame::CMouseCursor* cursor);
    virtual int RenderOverlay();

    // Starts the closing fade.
    void Close();
    bool IsClosed() const { return mClosing != 0 && mState == STATE_OPEN; }

    enum EState
    {
        STATE_OPENING = 0,
        STATE_OPEN = 1,
        STATE_CLOSING = 2
    };

    int ButtonsType = 0;
    // The hint button re-shows the hint only while set.
    int mHintAllowed = 0;
    int mState = STATE_OPENING;
    // The backdrop's alpha: 1 covers the screen.
    float mFadeValue = 1.0f;

    qelgame::CStaticObject3D* GetBackdrop() const { return mBackdrop; }
    qelgame::CGUIForm* GetForm() const { return mForm; }
    int GetLoadFlags() const { return mLoadFlags; }

protected:
    void ShowHint();

    int mLoadFlags = 3;
    int mModelFlags = 8;
    int mClosing = 0;
    qelgame::CStaticObject3D* mBackdrop = nullptr;
    qelgame::CGUIForm* mForm = nullptr;
    qelgame::CGUIBaseObject* BClose = nullptr;
    qelgame::CGUIBaseObject* BSkip = nullptr;
    qelgame::CGUIBaseObject* BHint = nullptr;
    // Last, so that it deletes the backdrop while the pointer it holds still exists.
    CMemControl mObjects;
};
