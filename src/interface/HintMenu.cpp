#include "src/interface/HintMenu.h"

#include "engine/base/StringUtil.h"
#include "engine/gui/GUIMessageBox.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

#include <algorithm>

CHintMenu* mHintMenu = nullptr;
CHintMenu* mHintMenu2 = nullptr;
CHintMenu* mHintMenu3 = nullptr;

CHintMenu::CHintMenu(qelgame::CGameCore* core) : qelgame::CBaseObject(core)
{
    SetVisible(0);
}

CHintMenu::~CHintMenu() = default;

bool CHintMenu::Load(const wchar_t* path)
{
    mBox.reset();
    mMessages.clear();
    mSelected.clear();
    TiXmlDocument doc(path ? path : L"");
    if (!doc.LoadFile())
        return false;
    TiXmlElement* root = doc.RootElement();
    TiXmlElement* box = root ? root->FirstChildElementUpper("MessageBox") : nullptr;
    if (!root || qelcore::StrICmpAscii(root->Value(), "HintMenu") != 0 || !box)
    {
        GAME_LOG_ERROR(L"Hint window %s: no HintMenu with a MessageBox.", path);
        return false;
    }
    auto messageBox = std::make_unique<qelgame::CGUIMessageBox>(GetCore());
    if (messageBox->Load(box, 0, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"Hint window %s: its message box does not load.", path);
        return false;
    }
    messageBox->CloseBox();
    mBox = std::move(messageBox);
    for (const TiXmlElement* text = root->IterateChildrenElementUpper("Text", nullptr); text;
         text = root->IterateChildrenElementUpper("Text", text))
    {
        if (std::wstring name = text->AttributeUtf8("Name"); !name.empty())
            mMessages.push_back(std::move(name));
    }
    return true;
}

int CHintMenu::ReInit()
{
    return mBox ? mBox->ReInit() : 0;
}

void CHintMenu::Hide(int, float) {}

int CHintMenu::Select(const wchar_t* name)
{
    if (!name || std::find(mMessages.begin(), mMessages.end(), name) == mMessages.end())
        return 0;
    mSelected = name;
    return 1;
}

void CHintMenu::Show(const qelmath::Vec3<float>&, int, int, int, float, float, int, int)
{
    ++mShowCount;
}

int CHintMenu::Update(float, qelgame::CMouseCursor*)
{
    return 0x80;
}
