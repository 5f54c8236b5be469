#pragma once
// What every menu, dialog and window of the interface shares: a form read from its file and hidden
// until it is shown, commands registered with the core, the standard opening and closing transition
// (fade, grow, move between the window's places) and the hand-off of the requested game state to the
// shell when the closing ends. A window without a transition of the family opens and closes at once
// (its own Part gives it an animation of its own).

#include "engine/gui/GUIForm.h"
#include "engine/math/Vec.h"

namespace qelgame
{
class CStaticObject3D;
}

// What the end of a closing does.
enum EWindowEndAction : int
{
    WINDOW_END_HAND_OFF = 1, // mNewGameState := mStateAfterClose
    WINDOW_END_HIDE = 2,     // the visible flag is cleared
    WINDOW_END_EXIT_MENU = 4 // mExitMenuShown := 0
};

// One row of the dialog family: where Show places the window, the path of its opening and closing,
// the closing's scale and what its end does.
struct SWindowTransition
{
    const wchar_t* window = L"";
    bool moves = false;
    qelmath::Vec3<float> showPosition{};
    qelmath::Vec3<float> openStart{};
    qelmath::Vec3<float> closeEnd{};
    float closeScale = 0.2f;
    // 0 none; 1 a dimmer whose failed load is logged; 2 one that is quietly left out.
    int dimmer = 0;
    int endAction = WINDOW_END_HAND_OFF;
    // Show runs one step at once, so that the first frame is already faded and shrunk.
    bool stepAtShow = false;
};

// The row of a window class by its name ("CEscMenu", "COptionsMenu" from the main menu,
// "COptionsMenuPause" from the pause menu, ...); null when the class has no row.
const SWindowTransition* FindWindowTransition(const wchar_t* window);

class CMenuWindow : public qelgame::CGUIForm
{
public:
    // The place every moving window rests at.
    static constexpr qelmath::Vec3<float> kRestPosition{4.0f, 0.0f, 4.0f};

    CMenuWindow(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CMenuWindow() override;

    using qelgame::CGUIForm::Load;
    // The form file; negative (logged) when it cannot be loaded. The window stays hidden until Show.
    int Load(const wchar_t* path, int flags, void* data) override;
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // During a transition: one step of it, and 0 (no input). At rest: the form's update (clicks run
    // the registered commands), then Escape runs the cancel command.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // The dimmer under the form.
    int Render() override;
    using qelgame::CGUIForm::Release;
    int Release(int flags) override;

    // One step of the transition (dt at most 0.05 s as the shell passes it).
    virtual int Animate(float dt);
    // Opens (from phase 0, also over a closing that has not ended). 1.
    virtual int Show();
    // Starts closing; its end runs the end action. 1.
    virtual int Close();

    int GetLoadFlags() const { return mLoadFlags; }
    // 1 opening, -1 closing, 0 at rest.
    int GetTransitionState() const { return mTransitionState; }
    float GetTransitionPhase() const { return mTransitionPhase; }
    const SWindowTransition* GetTransition() const { return mTransition; }
    qelgame::CStaticObject3D* GetDimmer() const { return mDimmer; }

protected:
    // The window's row of the dialog family; null: no transition (Show and Close act at once).
    void SetTransition(const SWindowTransition* transition) { mTransition = transition; }
    // Registers a command the form file binds buttons to; only with an engine core.
    void AddCommand(const wchar_t* name, void (*command)());
    // The command Escape runs at rest, as the cancel button would.
    // beforeForm: tested before the form's update (the pause menu), else after it.
    void SetCancelCommand(void (*cancel)(), bool beforeForm = false)
    {
        mCancel = cancel;
        mCancelFirst = beforeForm;
    }
    // The end of the closing beyond the row's end action.
    virtual void OnClosed() {}

private:
    void ApplyEase(float e);
    void EndClosing();
    void LoadDimmer();

    int mLoadFlags = 0;
    int mTransitionState = 0;
    float mTransitionPhase = 0.0f;
    const SWindowTransition* mTransition = nullptr;
    qelgame::CStaticObject3D* mDimmer = nullptr;
    void (*mCancel)() = nullptr;
    bool mCancelFirst = false;
};

// Registers a command of the forms once for the whole process (a window is created again after a
// device reset or in the next test; the same command stays).
void RegisterFormCommand(const wchar_t* name, void (*command)());
