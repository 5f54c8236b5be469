// The first hidden-object scene's steps: the word list's gate, the knife found then used (one
// message following the other), the red words' message that ignores clicks for a second, the
// knife taken onto the cursor, and the hidden "Model_Name" entry.
#include "src/puzzles/Level_2_Hog.h"

#include "tests/src/puzzles/TutorialFixture.h"

namespace
{
// Opens the scene with recording on, so the tests can count action runs as well as read return
// values.
class FirstHog : public merrow::test::TutorialFixture
{
protected:
    FirstHog()
    {
        // Two entries are enough: a plain picture that must be drawn, and the special name that
        // must not be.
        WriteScene("Level", "Back_2_Hog",
                   {{"S_H2_back", "", -400.0f, -300.0f}, {"Model_Name", "", 100.0f, 100.0f}});
        hog = &Open<merrow::test::TRunRecorded<CLevel_2_Hog>>("Level", "Back_2_Hog.xml");
        Start();
    }
    merrow::test::TTutorial<CLevel_2_Hog>* hog = nullptr;
};

TEST_F(FirstHog, TheListAndTheKnifesSteps)
{
    // Each row gives an action, its expected result, the stored message name and whether the
    // message is up. The name outlives the window, as the third row shows. The rehint row goes
    // back from HintNojPush to HintNoj, so the find step is played a second time before the push
    // closes the message.
    Play(*hog, {
                   {L"a_HintHogSpisok", 0, L"HintHogSpisok", true},
                   {L"mc_THK_Shell_01", 0, L"HintHogSpisok", true},
                   {L"del_THK_PlastikCard_03", 1, L"HintHogSpisok", false},
                   {L"a_HintNoj", 0, L"HintNoj", true},
                   {L"mc_THK_Shell_01", 0, L"HintNoj", true},
                   {L"del_sfind_H2Noj", 1, L"HintNojPush", true},
                   {L"mc_TSF_H2Noj", 0, L"HintNojPush", true},
                   {L"a_rehint_panel_H2Noj", 0, L"HintNoj", true},
                   {L"del_sfind_H2Noj", 1, L"HintNojPush", true},
                   {L"del_spush_H2Noj", 1, L"HintNojPush", false},
               });
    EXPECT_FLOAT_EQ(window->at.x, 340.0f);
    EXPECT_FLOAT_EQ(window->at.z, -140.0f);
    EXPECT_EQ(window->lastSide, 2);
}

TEST_F(FirstHog, TheRedWordsMessageIgnoresClicksDuringItsFirstSecond)
{
    EXPECT_EQ(hog->OnAction(L"a_HintRed", ACTION_RUN_NORMAL), 0);
    EXPECT_EQ(hog->OnAction(L"mc_THK_Shell_01", ACTION_RUN_NORMAL), 0);
    // The first click lands about 0.5 s after the message opens and must be ignored; the second
    // lands at about 1.1 s, past the one-second hold, and closes it.
    Wait(0.5f);
    ClickAt(0.0f, 0.0f);
    EXPECT_EQ(hog->GetFrontEvent(), BACK_EVENT_HINT_WINDOW) << "closed by an early click";
    Wait(0.6f);
    ClickAt(0.0f, 0.0f);
    EXPECT_NE(hog->GetFrontEvent(), BACK_EVENT_HINT_WINDOW);
    EXPECT_EQ(hog->Runs(L"a_end_hint_red_hog2"), 1);
    EXPECT_EQ(hog->OnAction(L"mc_THK_Shell_01", ACTION_RUN_NORMAL), 1);
}

TEST_F(FirstHog, TakingTheKnifeEndsTheFindMessage)
{
    hog->OnAction(L"a_HintNoj", ACTION_RUN_NORMAL);
    hog->OnCursorItem(L"H2Noj");
    EXPECT_EQ(hog->Runs(L"a_clear_Noj_from_cursor"), 1);
    EXPECT_NE(hog->GetFrontEvent(), BACK_EVENT_HINT_WINDOW);
    // No message is in front now, yet the action runs again, because the stored name decides and
    // not the window.
    hog->OnCursorItem(L"H2Noj");
    EXPECT_EQ(hog->Runs(L"a_clear_Noj_from_cursor"), 2) << "the stored message still names the knife";
}

TEST_F(FirstHog, TheModelNameEntryIsNotDrawn)
{
    const std::vector<std::string> drawn = Drawn(Draw());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Model_Name"), 0);
    // Counting the ordinary picture shows that the scene was drawn, so the zero above is not just
    // an empty frame.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "S_H2_back"), 1);
}
} // namespace
