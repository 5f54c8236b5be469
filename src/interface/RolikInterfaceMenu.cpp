#include "src/interface/RolikInterfaceMenu.h"

#include <algorithm>

CRolikInterfaceMenu* mRolikInterfaceMenu = nullptr;

CRolikInterfaceMenu::CRolikInterfaceMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}

void CRolikInterfaceMenu::Reset()
{
    mFadeValue = 0.0f;
    mSkipping = false;
    mText.clear();
    mTextAlpha = 0.0f;
    if (qelgame::CGUIBaseObject* skip = GetChild(L"BSkip"))
        skip->Enable(1);
    Show();
}

int CRolikInterfaceMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    int clicked = 0;
    if (!mSkipping)
    {
        CMenuWindow::Update(dt, cursor);
        const qelgame::CGUIBaseObject* skip = GetChild(L"BSkip");
        if (skip && (skip->GetEvent() & 0x10))
        {
            Skip();
            clicked = 1;
        }
        return clicked;
    }
    mFadeValue = std::min(1.0f, mFadeValue + dt / kClosingFadeTime);
    if (mFadeValue >= 1.0f)
        SetVisible(0);
    return clicked;
}

void CRolikInterfaceMenu::Skip()
{
    if (mSkipping)
        return;
    mSkipping = true;
    mFadeValue = 0.0f;
    if (qelgame::CGUIBaseObject* skip = GetChild(L"BSkip"))
        skip->Enable(0);
}

int CRolikInterfaceMenu::Render()
{
    mLastRenderedFade = mFadeValue;
    return CMenuWindow::Render();
}
