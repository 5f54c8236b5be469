// A finished mini-game replayed from the extras in the sample story, in process: the extras list the
// memory game by the key it records, their play button starts it from the replay episode, and each
// way out (its win played by mouse, the way back, the panel's skip) returns to the extras with the
// player's own progress, the profile file untouched.
#include "src/interface/ExtrasMenuExt.h"
#include "src/interface/GamePanel.h"
#include "src/puzzles/Level_24_MG11.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <algorithm>
#include <array>
#include <functional>

namespace
{
namespace fs = std::filesystem;

// The memory game's tiles row by row from the top left (MG11_LAYOUT of tools/make_sample_scenes.py).
const char* const kLayout[] = {"A1", "B5",  "A7", "B2", "A10", "B12", "B8", "A3",  "B1", "A12", "B6", "A4",
                               "A9", "B10", "A5", "B3", "A2",  "B11", "B4", "A11", "B7", "A6",  "B9", "A8"};

// A player in the middle of the main story who has won the memory game once.
CUserProfile Player()
{
    CUserProfile player;
    player.Name = L"Tester";
    player.StoryRoute = 1;
    player.NameStep = L"Step_002";
    player.NameEpisod = L"Ep_Main";
    player.StoryCompletions = 1;
    player.BonusOpen = 1;
    player.CompletedMiniGames = {L"B24_MG11"};
    return player;
}

class ExtrasReplayInStory : public merrow::test::StoryFixture
{
protected:
    ExtrasReplayInStory() : StoryFixture(Player()) {}

    // A button of the extras, as a click on it runs it.
    void Press(const wchar_t* button)
    {
        qelgame::CGUIBaseObject* child = mExtrasMenuExt->GetChild(button);
        ASSERT_NE(child, nullptr) << button;
        ASSERT_TRUE(qelgame::CScriptFunctions().RunCommand(child->GetCommand().c_str(), child, -1));
    }
    // The extras' mini-game page and its play button, clicked (the main menu hands the click to the
    // extras in front of it): the memory game starts.
    void Replay()
    {
        if (!mExtrasMenuExt->GetVisible())
        {
            qelgame::CGUIBaseObject* extras = mMainMenu->GetChild(L"B_extras");
            ASSERT_NE(extras, nullptr);
            ASSERT_TRUE(qelgame::CScriptFunctions().RunCommand(extras->GetCommand().c_str(), extras, -1));
            Frames(30);
        }
        ClickAt(340.0f, 220.0f);
        ASSERT_EQ(mExtrasMenuExt->GetPage(), CExtrasMenuExt::PAGE_MINIGAMES);
        ASSERT_FALSE(mExtrasMenuExt->IsLocked()) << "the won memory game is locked in the extras";
        ClickAt(300.0f, -230.0f);
        EXPECT_EQ(mCurrentProfile.ReplayMiniGame, L"B24_MG11");
        ASSERT_TRUE(WaitForScene(L"Back_24_MG11.xml", 900)) << mLog.Text();
        Seconds(0.5f);
    }
    // Frames until the main menu shows the extras again.
    bool BackInTheExtras()
    {
        for (int i = 0; i < 900 && !(mGameState == GS_MAIN_MENU && mExtrasMenuExt->GetVisible()); ++i)
            Frame();
        return mGameState == GS_MAIN_MENU && mExtrasMenuExt->GetVisible();
    }
    void WinByMouse()
    {
        const auto place = [](const std::string& tile)
        {
            for (int i = 0; i < 24; ++i)
                if (tile == kLayout[i])
                    return std::array<float, 2>{-275.0f + 110.0f * static_cast<float>(i % 6),
                                                195.0f - 110.0f * static_cast<float>(i / 6)};
            return std::array<float, 2>{};
        };
        for (int k = 1; k <= 12; ++k)
        {
            const auto a = place("A" + std::to_string(k)), b = place("B" + std::to_string(k));
            ClickAt(a[0], a[1]);
            Seconds(0.6f);
            ClickAt(b[0], b[1]);
            Seconds(1.2f);
        }
        auto* game = dynamic_cast<CLevel_24_MG11*>(Level());
        ASSERT_NE(game, nullptr) << "the win left the game at once";
        EXPECT_EQ(game->GetOpenTiles(), 24);
        EXPECT_EQ(game->IsActive(), 0);
    }
};

TEST_F(ExtrasReplayInStory, EveryWayOutOfTheReplayReturnsToTheExtrasWithTheRealProgress)
{
    StartToMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    const fs::path file = mDir / "user" / "Users" / "Tester.dat";
    const std::string saved = merrow::test::ReadAll(file);
    ASSERT_FALSE(saved.empty());

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the win by mouse", [&] { WinByMouse(); }},
        {"the way back", [&] { ClickAt(0.0f, -289.0f); }},
        {"the panel's skip", [&] { Episode()->RunCurrentBackAction(L"a_skip", 0, nullptr, -1); }},
    };
    for (const auto& [way, leave] : ways)
    {
        SCOPED_TRACE(way);
        Replay();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(mCurrentProfile.NameEpisod, L"Ep_Replay");
        EXPECT_EQ(mCurrentProfile.ReplayMiniGame, L"B24_MG11");
        auto* game = dynamic_cast<CLevel_24_MG11*>(Level());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->IsActive(), 1) << "a fresh board";
        EXPECT_EQ(game->GetOpenTiles(), 0);
        EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_MINIGAME);
        leave();
        ASSERT_TRUE(BackInTheExtras()) << mLog.Text();
        EXPECT_EQ(mExtrasMenuExt->GetPage(), CExtrasMenuExt::PAGE_MINIGAMES);
        EXPECT_TRUE(mCurrentProfile.ReplayMiniGame.empty());
        EXPECT_EQ(mCurrentProfile.NameStep, L"Step_002");
        EXPECT_EQ(mCurrentProfile.NameEpisod, L"Ep_Main");
        const auto& won = mCurrentProfile.CompletedMiniGames;
        EXPECT_EQ(std::count(won.begin(), won.end(), L"B24_MG11"), 1);
        EXPECT_EQ(merrow::test::ReadAll(file), saved) << "the replay saved the profile";
    }
    // Closing the extras ends the replay's hold on saving.
    Press(L"ExtrMExt_BtMenu");
    EXPECT_EQ(mCurrentProfile.ExtrasReplay, 0);
    EXPECT_EQ(AllComplaints(), "");
}
} // namespace
