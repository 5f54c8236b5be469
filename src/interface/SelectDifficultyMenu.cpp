/*
 * Offers two answers that share one path: Choose closes the window, stores the difficulty and the
 * hint switch in the current profile, then has the game panel set its recharge times.
 */
#include "src/interface/SelectDifficultyMenu.h"

#include "src/interface/GamePanel.h"
#include "src/playerdata/UserProfile.h"

CSelectDifficultyMenu* mSelectDifficultyMenu = nullptr;

namespace
{
void Choose(int difficulty, int tutorialHints)
{
    if (mSelectDifficultyMenu)
        mSelectDifficultyMenu->Close();
    // The profile is filled before the panel is called, so the new difficulty is already in place
    // by then.
    mCurrentProfile.Difficulty = difficulty;
    mCurrentProfile.ShowTutorial = tutorialHints;
    if (mGamePanel)
        mGamePanel->SetRechargeTimes();
}

void BCasualClick()
{
    Choose(1, 1);
}

void BExpertClick()
{
    Choose(2, 0);
}
} // namespace

CSelectDifficultyMenu::CSelectDifficultyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CSelectDifficultyMenu"));
    AddCommand(L"BCasualClick", &BCasualClick);
    AddCommand(L"BExpertClick", &BExpertClick);
}

int CSelectDifficultyMenu::Render()
{
    if (!GetVisible())
        return 0;
    return CMenuWindow::Render();
}
