/*
 * Shows the notice with the damaged profile's name, taken from its file name, in the "Name" child.
 */
#include "src/interface/UserDestroyMenu.h"

#include "engine/gui/GUILabel.h"

CUserDestroyMenu* mUserDestroyMenu = nullptr;

CUserDestroyMenu::CUserDestroyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CNoticeMenu(core, parent, L"CUserDestroyMenu")
{
}

int CUserDestroyMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CNoticeMenu::LoadProperty(element, flags, data);
    mName = result < 0 ? nullptr : GetChild(L"Name");
    return result;
}

int CUserDestroyMenu::Show(const std::wstring& fileName)
{
    CNoticeMenu::Show();
    // "Anna.dat" shows as "Anna" and "a.b.dat" as "a"; a name without a dot is shown whole.
    if (auto* name = dynamic_cast<qelgame::CGUILabel*>(mName))
        name->SetText(fileName.substr(0, fileName.find(L'.')));
    return 1;
}
