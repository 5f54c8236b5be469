/*
 * Takes the typed name of a new player, creates the profile and picks the next state from the one
 * that opened the window. TypedName supplies the trimmed text for the checks and for storing,
 * while EnableOk keeps the button in step with the same trimming rule. Show starts with an empty
 * box, and Update holds the focus there while the window is at rest.
 */
#include "src/interface/UserNameMenu.h"

#include "engine/gui/GUIEditBox.h"
#include "src/interface/PlayerName.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/GameState.h"

CUserNameMenu* mUserNameMenu = nullptr;

namespace
{
// The typed name as it is stored and compared.
std::wstring TypedName()
{
    const qelgame::CGUIEditBox* edit = mUserNameMenu ? mUserNameMenu->GetEdit() : nullptr;
    return edit ? TrimBlanks(edit->GetText()) : std::wstring();
}

void UserNBCOk()
{
    const std::wstring name = TypedName();
    // OK does nothing on a blank name, whatever the state of the button.
    if (name.empty())
        return;
    const bool fromList = mGameState == GS_USER_NAME;
    // A name already in use is refused only on entry from the list; the current profile is still
    // untouched at this point.
    if (fromList && mUserProfiles && mUserProfiles->IsUserExist(name))
    {
        if (mUserNameMenu)
            mUserNameMenu->Close();
        mStateAfterClose = GS_USER_EXIST;
        return;
    }
    // Starting from a default profile keeps the previous player's settings out of the new one.
    mCurrentProfile = CUserProfile();
    mCurrentProfile.Name = name;
    mCurrentProfile.ResetProgress();
    if (mUserProfiles)
        mUserProfiles->SaveUser(mCurrentProfile);
    WritePlayerName();
    if (mUserNameMenu)
        mUserNameMenu->Close();
    // From the list it goes back to the list, after the last player's deletion to the main menu,
    // and otherwise straight into the game.
    mStateAfterClose = fromList ? GS_USER_MENU : mGameState == GS_USER_NAME_NEW ? GS_MAIN_MENU : GS_IN_GAME;
    RefreshGreeting();
}

void UserNBCCancel()
{
    if (mUserNameMenu)
        mUserNameMenu->Close();
    mStateAfterClose = mGameState == GS_USER_NAME ? GS_USER_MENU : GS_MAIN_MENU;
}

// Escape comes through here rather than to UserNBCCancel, so it has no effect in the other two
// entry states.
void CancelFromList()
{
    if (mGameState == GS_USER_NAME)
        UserNBCCancel();
}
} // namespace

CUserNameMenu::CUserNameMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserNameMenu"));
    AddCommand(L"UserNBCOk", &UserNBCOk);
    AddCommand(L"UserNBCCancel", &UserNBCCancel);
    SetCancelCommand(&CancelFromList);
}

int CUserNameMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    const bool ok = result >= 0;
    mEdit = ok ? dynamic_cast<qelgame::CGUIEditBox*>(GetChild(L"EditName")) : nullptr;
    mOk = ok ? GetChild(L"BOk") : nullptr;
    return result;
}

void CUserNameMenu::EnableOk()
{
    if (mOk)
        mOk->Enable(mEdit && !TrimBlanks(mEdit->GetText()).empty() ? 1 : 0);
}

int CUserNameMenu::Show()
{
    ClearState();
    if (mEdit)
    {
        mEdit->SetText(L"");
        mEdit->SetFocus(1);
    }
    EnableOk();
    return CMenuWindow::Show();
}

int CUserNameMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (GetTransitionState() != 0)
        return CMenuWindow::Update(dt, cursor);
    // The focus is set again each frame, so a click elsewhere cannot leave the box without
    // keyboard input.
    if (mEdit)
        mEdit->SetFocus(1);
    const int result = CMenuWindow::Update(dt, cursor);
    // Checked after the form has handled input, so the button already reflects text typed in this
    // frame.
    EnableOk();
    return result;
}
