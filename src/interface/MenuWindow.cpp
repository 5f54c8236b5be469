/*
 * Runs the life of an interface window: hidden after loading, opened by Show, closed by Close and
 * moved between the two by Animate. Show and Close only set the direction and reset the phase;
 * Update then spends each frame on one step until the phase reaches pi, and passes input to the
 * form only at rest. The end of a closing hides the window, hands the requested game state over
 * and calls OnClosed. The row from the dialog family table must be set before loading, as it
 * decides whether a dimmer is loaded.
 */
#include "src/interface/MenuWindow.h"

#include "engine/core/GameCore.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/InterfaceSound.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"

#include <cmath>
#include <cwchar>
#include <iterator>
#include <numbers>

namespace
{
using Vec3 = qelmath::Vec3<float>;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kHandOff = WINDOW_END_HAND_OFF;
constexpr int kHide = WINDOW_END_HIDE;
constexpr int kVkEscape = 27;

constexpr Vec3 kPauseShow{-412, 0, -216};
constexpr Vec3 kSideEnd{-512, 0, 4};
constexpr Vec3 kHigh{4, 0, 584};
constexpr Vec3 kProfileShow{104, 0, -66};
constexpr Vec3 kProfileStart{124, 0, -36};
constexpr Vec3 kProfileEnd{-362, 0, -64};

// Columns follow the fields of SWindowTransition: name, moves, show position, opening start,
// closing end, closing scale, dimmer, end action, step at show. The show position holds only until
// the first step, which places the window on the path from the opening start. Rows that do not
// move leave the positions empty, as they are not read.
const SWindowTransition kDialogFamily[] = {
    {L"CEscMenu", true, kPauseShow, kPauseShow, kSideEnd, 0.5f, 0, kHandOff},
    {L"CSaveOptionsMenu", true, {4, 0, 0}, kPauseShow, kSideEnd, 0.5f, 0, kHandOff},
    {L"CExitMenu", true, kHigh, kHigh, kSideEnd, 0.2f, 1, kHandOff | WINDOW_END_EXIT_MENU},
    {L"CSelectDifficultyMenu", true, kHigh, kHigh, kSideEnd, 0.2f, 1, kHide},
    {L"COptionsMenu", true, kProfileShow, kProfileStart, kProfileEnd, 0.2f, 0, kHandOff},
    {L"COptionsMenuPause", true, kHigh, kHigh, kSideEnd, 0.5f, 0, kHandOff},
    {L"CUserMenu", true, kProfileShow, kProfileStart, kProfileEnd, 0.2f, 0, kHandOff},
    {L"CUserDeleteMenu", true, kProfileShow, kProfileStart, kProfileEnd, 0.2f, 0, kHandOff},
    {L"CUserExistMenu", true, kProfileShow, kProfileStart, kProfileEnd, 0.2f, 0, kHandOff},
    {L"CUserNameMenuMnogo", true, kProfileShow, kProfileStart, kProfileEnd, 0.2f, 0, kHandOff},
    {L"CUserNameMenu", true, {616, 450, 0}, kProfileStart, kProfileEnd, 0.2f, 0, kHandOff},
    {L"CCreditsMenu", true, kProfileShow, kProfileStart, kProfileEnd, 0.2f, 0, kHandOff},
    {L"CUserDestroyMenu", true, kProfileShow, kProfileStart, kProfileEnd, 0.2f, 0, kHide, true},
    {L"CBadWindowModeMenu", true, kProfileShow, kProfileStart, kProfileEnd, 0.2f, 0, kHide, true},
    {L"CWarningMenu", false, {}, {}, {}, 0.2f, 2, kHandOff | kHide},
    {L"CNoSoundMenu", false, {}, {}, {}, 0.2f, 0, kHide, true},
    {L"CWinMenu", false, {}, {}, {}, 0.2f, 0, kHide},
    {L"CGameMsgWnd", false, {}, {}, {}, 0.2f, 0, kHide, true},
};

// The eased progress of a transition at phase (0..pi).
float Ease(float phase)
{
    // Gives 0 at phase 0, 0.5 at pi/2 and 1 at pi, with no speed at either end. Past pi it would
    // fall again, so Animate sets the end value itself.
    return (std::sin(phase - kPi / 2) + 1.0f) / 2.0f;
}
} // namespace

// Names are compared exactly, including case; a null name matches no row.
const SWindowTransition* FindWindowTransition(const wchar_t* window)
{
    for (const SWindowTransition& row : kDialogFamily)
        if (window && std::wcscmp(row.window, window) == 0)
            return &row;
    return nullptr;
}

CMenuWindow::CMenuWindow(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : qelgame::CGUIForm(core, parent)
{
    SetVisible(0);
}

CMenuWindow::~CMenuWindow()
{
    // In a destructor this runs the Release of this class, not an override in a derived window; a
    // derived class has to free its own parts.
    Release(0);
}

int CMenuWindow::Load(const wchar_t* path, int flags, void* data)
{
    const int result = qelgame::CGUIForm::Load(path, flags, data);
    mLoadFlags = flags;
    // Hidden once more after the form has been read, so that nothing set by the load shows the
    // window before Show.
    SetVisible(0);
    return result;
}

int CMenuWindow::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = qelgame::CGUIForm::LoadProperty(element, flags, data);
    // A failed form load gets no new dimmer.
    if (result < 0)
        return result;
    LoadDimmer();
    return result;
}

void CMenuWindow::LoadDimmer()
{
    // A second load replaces the dimmer instead of leaking the first.
    delete mDimmer;
    mDimmer = nullptr;
    if (!mTransition || !mTransition->dimmer || !GetCore())
        return;
    auto* dimmer = new qelgame::CStaticObject3D(GetCore());
    if (dimmer->LoadModel(L"V_GP.qelm", L"Alpha_ekran", 11, nullptr))
    {
        dimmer->SetAlpha(0.0f);
        mDimmer = dimmer;
        return;
    }
    // The window works without its dimmer.
    if (mTransition->dimmer == 1)
        GAME_LOG_ERROR(L"Load game panel Alpha_ekran");
    delete dimmer;
}

int CMenuWindow::Release(int flags)
{
    // Cleared after deletion, so the destructor's call after an explicit Release finds nothing
    // left to free.
    delete mDimmer;
    mDimmer = nullptr;
    return qelgame::CGUIForm::Release(flags);
}

void CMenuWindow::AddCommand(const wchar_t* name, void (*command)())
{
    if (GetCore())
        RegisterFormCommand(name, command);
}

// Sets alpha, scale, position and dimmer from the eased progress e (0..1). Needs a transition row
// and a state still at 1 or -1. Halfway through an opening the alpha is 0.5, the scale 0.6 and the
// dimmer 0.35; halfway through the closing of CEscMenu (closing scale 0.5) the scale is 0.75 and x
// is -254, between 4 and -512.
void CMenuWindow::ApplyEase(float e)
{
    const SWindowTransition& t = *mTransition;
    const bool opening = mTransitionState == 1;
    const float shown = opening ? e : 1.0f - e;
    SetAlpha(shown);
    const float scale = opening ? e + (1.0f - e) * 0.2f : (1.0f - e) + e * t.closeScale;
    SetScaleX(scale);
    SetScaleZ(scale);
    if (t.moves)
        SetPosition3D(opening ? kRestPosition * e + t.openStart * (1.0f - e)
                              : kRestPosition * (1.0f - e) + t.closeEnd * e);
    if (mDimmer)
        mDimmer->SetAlpha(0.7f * shown);
}

// Without a row the closing still hands the state over. mStateAfterClose is read only here, so a
// caller may set it after starting an animated closing, but must set it before Close when the
// window has no transition.
void CMenuWindow::EndClosing()
{
    const int end = mTransition ? mTransition->endAction : WINDOW_END_HAND_OFF;
    // A closed window is also hidden, so that nothing that draws by the visible flag shows it.
    SetVisible(0);
    if (end & WINDOW_END_EXIT_MENU)
        mExitMenuShown = 0;
    if (end & WINDOW_END_HAND_OFF)
        mNewGameState = mStateAfterClose;
    OnClosed();
}

int CMenuWindow::Animate(float dt)
{
    if (mTransitionState != 1 && mTransitionState != -1)
    {
        mTransitionState = 0;
        return 0;
    }
    const int state = mTransitionState;
    // Opening takes pi/5, about 0.63 s, and closing pi/7, about 0.45 s. With steps of 0.05 s that
    // is 13 and 9 steps.
    mTransitionPhase += (state == 1 ? 5.0f : 7.0f) * dt;
    float e = Ease(mTransitionPhase);
    const bool done = mTransitionPhase >= kPi;
    if (done)
        e = 1.0f;
    // Must run before the state is cleared below, because ApplyEase takes the direction from it.
    if (mTransition)
        ApplyEase(e);
    if (done)
    {
        // At rest before EndClosing runs, so that an OnClosed which opens the window again is not
        // overwritten; the copy in state still tells which direction ended.
        mTransitionState = 0;
        SetRender2D(1);
        if (state == -1)
            EndClosing();
    }
    return 0;
}

int CMenuWindow::Show()
{
    ClearState();
    SetVisible(1);
    mTransitionPhase = 0.0f;
    // No row: the window is at rest and takes input from the next update on, with no opening
    // sound.
    if (!mTransition)
    {
        mTransitionState = 0;
        return 1;
    }
    if (mTransition->moves)
        SetPosition3D(mTransition->showPosition);
    if (mDimmer)
        mDimmer->SetAlpha(0.0f);
    mTransitionState = 1;
    PlayInterfaceSound(GetCore(), L"I_Otkrytie_okna");
    // A step of 0 s applies phase 0: alpha 0, scale 0.2 and, for a moving window, the opening
    // start.
    if (mTransition->stepAtShow)
        Animate(0.0f);
    return 1;
}

// The closing begins from the fully shown pose at rest position, even when it interrupts an
// opening.
int CMenuWindow::Close()
{
    ClearState();
    mTransitionPhase = 0.0f;
    if (!mTransition)
    {
        mTransitionState = 0;
        EndClosing();
        return 1;
    }
    mTransitionState = -1;
    PlayInterfaceSound(GetCore(), L"I_Zakrytie_okna");
    return 1;
}

int CMenuWindow::Update(float dt, qelgame::CMouseCursor* cursor)
{
    // While the window moves neither its buttons nor Escape are read.
    if (mTransitionState != 0)
    {
        Animate(dt);
        return 0;
    }
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    auto escape = [&]
    {
        if (mCancel && input && input->IsVKey(kVkEscape, 1))
        {
            mCancel();
            return true;
        }
        return false;
    };
    // With the cancel command first, an Escape press ends the frame here, so the same frame cannot
    // also run a button's command.
    if (mCancelFirst && escape())
        return 0;
    const int result = qelgame::CGUIForm::Update(dt, cursor);
    // A command that started the closing ends the input of this frame.
    if (!mCancelFirst && mTransitionState == 0)
        escape();
    return result;
}

int CMenuWindow::Render()
{
    // Drawn first so that it lies beneath the form, and only while the window is visible.
    if (mDimmer && GetVisible())
        mDimmer->Render();
    qelgame::CGUIForm::Render();
    return 0;
}

void RegisterFormCommand(const wchar_t* name, void (*command)())
{
    // The registry is process-wide, so any instance of it serves.
    qelgame::CScriptFunctions script;
    // The first command registered under a name stays; a later one with the same name is ignored.
    if (!script.HasCommand(name))
        script.AddCommand(name, command);
}
