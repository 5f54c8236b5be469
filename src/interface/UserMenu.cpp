/*
 * Runs the player list and decides which state follows it. Show rebuilds the list from the stored
 * profiles, and the commands then act on the list box through the global window pointer.
 * TakePlayer is the one place that loads a listed player into the current profile, and leaving for
 * another state means setting mStateAfterClose and closing the window.
 */
#include "src/interface/UserMenu.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUIListBox.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/PlayerName.h"
#include "src/interface/UserDeleteMenu.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/GameState.h"

CUserMenu* mUserMenu = nullptr;

namespace
{
constexpr int kVkReturn = 13;
constexpr int kTooManyProfiles = 9;

qelgame::CGUIListBox* List()
{
    return mUserMenu ? mUserMenu->GetList() : nullptr;
}

void CloseList()
{
    if (mUserMenu)
        mUserMenu->Close();
}

// The index of the item that names the current player, -1 when none does.
int CurrentItem(const qelgame::CGUIListBox& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (SamePlayerName(list.GetItemText(i), mCurrentProfile.Name))
            return i;
    return -1;
}

// Makes the player of the item current; false (nothing changed) when the list has no such player.
bool TakePlayer(const qelgame::CGUIListBox& list, int item)
{
    const std::wstring name = list.GetItemText(item);
    // FindUser fills mCurrentProfile itself, so a successful lookup is already the switch of
    // player; only the name remains to be written.
    if (!mUserProfiles || name.empty() || mUserProfiles->FindUser(name, mCurrentProfile) < 0)
        return false;
    WritePlayerName();
    return true;
}

// No player remains: a name must be entered.
void AskForAName()
{
    mStateAfterClose = GS_USER_NAME_NEW;
    mCurrentProfile.Name.clear();
    CloseList();
    RefreshGreeting();
}

// An empty list leads to the name entry. If the selected player cannot be loaded, the window stays
// open and no state is requested.
void UserBCOk()
{
    qelgame::CGUIListBox* list = List();
    if (!list)
        return;
    if (list->GetCount() == 0)
    {
        AskForAName();
        return;
    }
    // With nothing selected, the first row is taken.
    if (list->GetSelected() < 0)
        list->SetSelected(0);
    if (!TakePlayer(*list, list->GetSelected()))
        return;
    mStateAfterClose = GS_MAIN_MENU;
    CloseList();
    RefreshGreeting();
}

void UserBCCancel()
{
    qelgame::CGUIListBox* list = List();
    if (!list)
        return;
    if (list->GetCount() == 0)
    {
        AskForAName();
        return;
    }
    // The current player was deleted meanwhile: the first one takes over.
    if (CurrentItem(*list) < 0)
    {
        list->SetSelected(0);
        if (!TakePlayer(*list, 0))
            return;
    }
    mStateAfterClose = GS_MAIN_MENU;
    CloseList();
    RefreshGreeting();
}

void UserBCCreate()
{
    const qelgame::CGUIListBox* list = List();
    // Without a list box the number of stored profiles decides instead.
    const int count = list ? list->GetCount() : (mUserProfiles ? mUserProfiles->GetCount() : 0);
    // With 8 players a new name may be entered; with 9 the notice about too many players follows.
    mStateAfterClose = count >= kTooManyProfiles ? GS_TOO_MANY_USERS : GS_USER_NAME;
    CloseList();
}

// Shared by the delete button, which passes the selected row, and the row buttons, which pass
// their own. A row outside the list, such as -1 for no selection, is ignored.
void RequestDelete(int item)
{
    const qelgame::CGUIListBox* list = List();
    if (item < 0 || !list || item >= list->GetCount() || !mUserDeleteMenu)
        return;
    // The name is handed over before this window closes, because the confirmation reads it from
    // its own label; if it cannot be shown, the list stays open.
    if (!mUserDeleteMenu->SetPlayerName(list->GetItemText(item)))
        return;
    mStateAfterClose = GS_USER_DELETE;
    CloseList();
}

void UserBCDelete()
{
    if (const qelgame::CGUIListBox* list = List())
        RequestDelete(list->GetSelected());
}

void UserLBDelete(qelgame::CGUIBaseObject*, int index)
{
    RequestDelete(index);
}
} // namespace

CUserMenu::CUserMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserMenu"));
    AddCommand(L"UserBCOk", &UserBCOk);
    AddCommand(L"UserBCCancel", &UserBCCancel);
    AddCommand(L"UserBCCreate", &UserBCCreate);
    AddCommand(L"UserBCDelete", &UserBCDelete);
    if (core)
    {
        // The list's row button passes its row.
        qelgame::CScriptFunctions script;
        // This handler takes the sender and a row index, so it is registered with the script
        // functions directly, and only if the name is not yet taken there.
        if (!script.HasCommand(L"UserLBDelete"))
            script.AddCommand(L"UserLBDelete", &UserLBDelete);
    }
    SetCancelCommand(&UserBCCancel);
}

int CUserMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    mList = result < 0 ? nullptr : dynamic_cast<qelgame::CGUIListBox*>(GetChild(L"ListName"));
    return result;
}

int CUserMenu::Show()
{
    ClearState();
    FillList();
    return CMenuWindow::Show();
}

void CUserMenu::FillList()
{
    if (!mList)
        return;
    // Clearing first keeps a second Show from listing the players twice.
    mList->Clear();
    if (mUserProfiles)
        for (const std::wstring& name : mUserProfiles->GetNames())
            mList->AddItem(name);
    const int current = CurrentItem(*mList);
    if (current >= 0)
    {
        mList->SetSelected(current);
        return;
    }
    mList->SetSelected(0);
    // On an empty list nothing is taken here; OK and Cancel then ask for a name.
    if (mList->GetCount() > 0 && TakePlayer(*mList, 0))
        RefreshGreeting();
}

int CUserMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    // Enter counts only if the window was at rest both before and after the base update. A button
    // click that started the closing in this frame is therefore not followed by a second command.
    const bool atRest = GetTransitionState() == 0;
    const int result = CMenuWindow::Update(dt, cursor);
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    if (atRest && GetTransitionState() == 0 && input && input->IsVKey(kVkReturn, 1))
        UserBCOk();
    return result;
}
