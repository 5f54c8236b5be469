#pragma once
// Confirms deleting the player the list named (label "Name"); either answer goes back to the list.
// Escape answers no.

#include "src/interface/MenuWindow.h"

#include <string>

namespace qelgame
{
class CGUILabel;
}

class CUserDeleteMenu : public CMenuWindow
{
public:
    CUserDeleteMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // The player to delete; false when the form has no "Name" label to show it in.
    bool SetPlayerName(const std::wstring& name);
    std::wstring GetPlayerName() const;

private:
    qelgame::CGUILabel* mName = nullptr;
};

extern CUserDeleteMenu* mUserDeleteMenu;
