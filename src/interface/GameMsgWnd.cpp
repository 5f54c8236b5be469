/*
 * Shows one message in a window that opens with a transition, waits for its button and closes with
 * another. Show and Close set mState and start the base's transition, Animate carries it on and
 * turns a finished opening into rest, and OnClosed ends a closing. Without steady calls of Update
 * no transition gets to its end.
 */
#include "src/interface/GameMsgWnd.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"

CGameMsgWnd* mGameMsgWnd = nullptr;

namespace
{
void GameMsgWnd_CloseWnd()
{
    // The command is a plain function without an object, so it reaches the window through the
    // global pointer; while that is null it does nothing.
    if (mGameMsgWnd)
        mGameMsgWnd->Close();
}
} // namespace

CGameMsgWnd::CGameMsgWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CGameMsgWnd"));
    AddCommand(L"GameMsgWnd_CloseWnd", &GameMsgWnd_CloseWnd);
}

int CGameMsgWnd::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    // Cleared before the lookup, so a failed load leaves no labels of an earlier form behind; Show
    // skips null labels.
    mTitle = nullptr;
    mMessage = nullptr;
    if (result >= 0)
    {
        mTitle = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"GameMsgWnd_LTitleWnd"));
        mMessage = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"GameMsgWnd_LGameMsg"));
    }
    mState = -1;
    return result;
}

int CGameMsgWnd::Update(float dt, qelgame::CMouseCursor* cursor)
{
    switch (mState)
    {
    case 1:
    case 3:
        Animate(dt);
        return 0;
    case 2:
        return qelgame::CGUIForm::Update(dt, cursor);
    default:
        return 0;
    }
}

int CGameMsgWnd::Animate(float dt)
{
    if (mState != 1 && mState != 3)
    {
        mState = 2;
        return 0;
    }
    CMenuWindow::Animate(dt);
    // The end of a closing has made it -1 already.
    if (mState == 1 && GetTransitionState() == 0)
        mState = 2;
    return 0;
}

int CGameMsgWnd::Show(const wchar_t* table, const wchar_t* titleKey, const wchar_t* messageKey)
{
    qelgame::CTextManager* texts = GetCore() ? GetCore()->GetTextManager() : nullptr;
    auto text = [&](const wchar_t* key)
    { return texts && key ? texts->GetText(table ? table : L"", key) : std::wstring(); };
    // Set before the base's Show: an Animate run from there in any state but 1 or 3 would jump
    // straight to rest.
    mState = 1;
    CMenuWindow::Show();
    if (mTitle)
        mTitle->SetText(text(titleKey));
    if (mMessage)
        mMessage->SetText(text(messageKey));
    return 1;
}

int CGameMsgWnd::ShowDefault(const wchar_t* titleKey, const wchar_t* messageKey)
{
    return Show(GetDefaultKeyText(), titleKey, messageKey);
}

int CGameMsgWnd::Close()
{
    mState = 3;
    return CMenuWindow::Close();
}
