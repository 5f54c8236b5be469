#pragma once
// The message window of the extras and the strategy guide: a title and a message from the localized
// texts and one close button (command "GameMsgWnd_CloseWnd"). Whoever opens it updates and draws it
// while it is visible. Its own state: -1 hidden, 1 opening, 2 at rest, 3 closing.

#include "src/interface/MenuWindow.h"

namespace qelgame
{
class CGUILabel;
}

class CGameMsgWnd : public CMenuWindow
{
public:
    CGameMsgWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // States 1 and 3 run the transition, state 2 the form (its close button); the others nothing.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;

    int Animate(float dt) override;
    using CMenuWindow::Show;
    // Opens with the title and message texts of the two keys of the table; the first frame is already
    // faded and shrunk.
    virtual int Show(const wchar_t* table, const wchar_t* titleKey, const wchar_t* messageKey);
    // Show with the form's default table.
    virtual int ShowDefault(const wchar_t* titleKey, const wchar_t* messageKey);
    int Close() override;

    int GetState() const { return mState; }

protected:
    void OnClosed() override { mState = -1; }

private:
    int mState = -1;
    qelgame::CGUILabel* mTitle = nullptr;
    qelgame::CGUILabel* mMessage = nullptr;
};

extern CGameMsgWnd* mGameMsgWnd;
