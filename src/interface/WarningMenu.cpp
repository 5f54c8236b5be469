/*
 * Asks for a yes or no before the story route is switched. Show stores the current game state as
 * the one to return to; Update leaves it in place on No, while on Yes it resets the progress,
 * flips the route and asks for the in-game state. Both answers end in Close.
 */
#include "src/interface/WarningMenu.h"

#include "src/interface/ChildClick.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/GameState.h"

CWarningMenu* mWarningMenu = nullptr;

namespace
{
constexpr int kMainStory = 1;
constexpr int kBonusChapter = 2;
} // namespace

CWarningMenu::CWarningMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CWarningMenu"));
}

int CWarningMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    // A negative result clears all four pointers, so none survives from an earlier load.
    const bool ok = result >= 0;
    mYes = ok ? GetChild(L"BYes") : nullptr;
    mNo = ok ? GetChild(L"BNo") : nullptr;
    mText1 = ok ? GetChild(L"Text1") : nullptr;
    mText2 = ok ? GetChild(L"Text2") : nullptr;
    return result;
}

int CWarningMenu::Show()
{
    CMenuWindow::Show();
    mStateAfterClose = mGameState;
    const bool mainStory = mCurrentProfile.StoryRoute == kMainStory;
    if (mText1)
        mText1->SetVisible(mainStory ? 1 : 0);
    if (mText2)
        mText2->SetVisible(mainStory ? 0 : 1);
    return 1;
}

int CWarningMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (GetTransitionState() != 0)
    {
        Animate(dt);
        return 0;
    }
    if (UpdateChildClicked(mYes, dt, cursor))
    {
        // The other story line starts afresh.
        const bool toBonus = mCurrentProfile.StoryRoute == kMainStory;
        // toBonus is taken before the reset, so the choice cannot depend on what ResetProgress
        // leaves in StoryRoute.
        mCurrentProfile.ResetProgress();
        mStateAfterClose = GS_IN_GAME;
        mCurrentProfile.StoryRoute = toBonus ? kBonusChapter : kMainStory;
        if (toBonus)
            mCurrentProfile.NameStep = L"Step_004";
        Close();
    }
    else if (UpdateChildClicked(mNo, dt, cursor))
        Close();
    return 0;
}
