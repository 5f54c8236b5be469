/*
 * Asks for confirmation before a player is deleted. The name label is the only store of the name:
 * SetPlayerName writes it before the window opens, and the OK command reads it back. Both answers
 * leave through CloseToList.
 */
#include "src/interface/UserDeleteMenu.h"

#include "engine/gui/GUILabel.h"
#include "src/interface/PlayerName.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/GameState.h"

CUserDeleteMenu* mUserDeleteMenu = nullptr;

namespace
{
void CloseToList()
{
    mStateAfterClose = GS_USER_MENU;
    if (mUserDeleteMenu)
        mUserDeleteMenu->Close();
}

void UserDBCOk()
{
    // An empty name, from a missing window or label, deletes nothing and just returns to the list.
    const std::wstring name = mUserDeleteMenu ? mUserDeleteMenu->GetPlayerName() : std::wstring();
    if (mUserProfiles && !name.empty())
        mUserProfiles->DeleteUser(name);
    // Deleting the current player also has to empty the profile in memory, otherwise a later save
    // could write the deleted player again.
    if (!name.empty() && SamePlayerName(name, mCurrentProfile.Name))
    {
        // Nothing is saved under an empty name until the list makes another player current.
        mCurrentProfile.Name.clear();
        mCurrentProfile.ResetProgress();
        RefreshGreeting();
    }
    CloseToList();
}

void UserDBCCancel()
{
    CloseToList();
}
} // namespace

CUserDeleteMenu::CUserDeleteMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserDeleteMenu"));
    AddCommand(L"UserDBCOk", &UserDBCOk);
    AddCommand(L"UserDBCCancel", &UserDBCCancel);
    SetCancelCommand(&UserDBCCancel);
}

int CUserDeleteMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    // A failed load or a child of another type leaves the label null, which SetPlayerName reports
    // as false.
    mName = result < 0 ? nullptr : dynamic_cast<qelgame::CGUILabel*>(GetChild(L"Name"));
    return result;
}

bool CUserDeleteMenu::SetPlayerName(const std::wstring& name)
{
    if (!mName)
        return false;
    mName->SetText(name);
    return true;
}

std::wstring CUserDeleteMenu::GetPlayerName() const
{
    return mName ? mName->GetText() : std::wstring();
}
