/*
 * Holds the player's answer to a display mode change and carries it out. Show restarts the clock
 * and Update runs it down; the button commands, the expired clock and Escape all end in Keep or
 * Revert, reached through the global window pointer. Keep makes the new device parameters current
 * and stores them, while Revert only closes and leaves the restoring to the game state it requests
 * in mStateAfterClose.
 */
#include "src/interface/SaveOptionsMenu.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/platform/InputSystem.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "src/shell/SharedHelpers.h"

#include <string>

CSaveOptionsMenu* mSaveOptionsMenu = nullptr;

namespace
{
constexpr int kVkEscape = 27;

void SaveOptionsBCYes()
{
    if (mSaveOptionsMenu)
        mSaveOptionsMenu->Keep();
}

// Without a window the revert state is still requested, so an unconfirmed mode is not left in
// place.
void SaveOptionsBCNo()
{
    if (mSaveOptionsMenu)
        mSaveOptionsMenu->Revert();
    else
        mStateAfterClose = GS_REVERT_DISPLAY;
}
} // namespace

CSaveOptionsMenu::CSaveOptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CSaveOptionsMenu"));
    AddCommand(L"SaveOptionsBCYes", &SaveOptionsBCYes);
    AddCommand(L"SaveOptionsBCNo", &SaveOptionsBCNo);
}

int CSaveOptionsMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    // The whole message, line break included, is built into "Text", so the form's second label is
    // emptied.
    if (auto* second = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"Text2")))
        second->SetText(L"");
    mText = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"Text"));
    if (mTextManager)
    {
        mPiece1 = mTextManager->GetText(L"k_save_options_menu", L"t_text1");
        mPiece2 = mTextManager->GetText(L"k_save_options_menu", L"t_text2");
    }
    return result;
}

void CSaveOptionsMenu::SetText(const wchar_t* separator)
{
    if (!mText)
        return;
    const int seconds = static_cast<int>(RoundFloat(mCountdown));
    mText->SetText(mPiece1 + separator + std::to_wstring(seconds) + L" " + mPiece2);
}

int CSaveOptionsMenu::Show()
{
    CMenuWindow::Show();
    mCountdown = kCountdown;
    SetText(L" ");
    return 1;
}

int CSaveOptionsMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    // The clock stands still and no input is read until the opening or closing transition is over.
    if (GetTransitionState() != 0)
    {
        Animate(dt);
        return 0;
    }
    mCountdown -= dt;
    if (mCountdown <= 0.0f)
        SaveOptionsBCNo();
    SetText(L"\n ");
    // A Yes in the frame the time ran out still keeps the mode.
    const int result = qelgame::CGUIForm::Update(dt, cursor);
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    if (input && input->IsVKey(kVkEscape, 1))
        SaveOptionsBCNo();
    return result;
}

void CSaveOptionsMenu::Keep()
{
    Close();
    // This copy comes first because the profile fields below are filled from mDevInitParams.
    mDevInitParams = mNewDevInitParams;
    // A windowed mode leaves the profile's width and height alone, so they still hold the last
    // full-screen size.
    if (mDevInitParams.fullScreen)
    {
        mCurrentProfile.Width = mDevInitParams.width;
        mCurrentProfile.Height = mDevInitParams.height;
    }
    mCurrentProfile.FullScreen = mDevInitParams.fullScreen;
    mCurrentProfile.Wide = mDevInitParams.wide;
    if (mUserProfiles)
        mUserProfiles->SaveUser(mCurrentProfile);
    WriteVideoSettings();
    mStateAfterClose = mReturnState;
}

void CSaveOptionsMenu::Revert()
{
    Close();
    mStateAfterClose = GS_REVERT_DISPLAY;
}
