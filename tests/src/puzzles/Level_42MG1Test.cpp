// The grape button pattern: the pattern played to its win (also by a click that raises a button),
// clicks before the pattern is known, the activation, the skip, the board's drawing, queries, a
// return, and the sample's own scene.
#include "src/puzzles/Level_42MG1.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

using merrow::test::Name;

// Zero-based indices of the buttons the pattern wants down, in ascending order. Down() lists its
// buttons in the same order, so the tests can compare the two vectors directly.
std::vector<int> PatternButtons()
{
    std::vector<int> down;
    for (int i = 0; i < CLevel_42MG1::kButtons; ++i)
        if (CLevel_42MG1::kPattern[static_cast<std::size_t>(i)])
            down.push_back(i);
    return down;
}

// A button that must stay up in the pattern, used as the one press too many. The tests click the
// result unchecked, so the pattern must leave at least one button up; -1 would give a trigger name
// the scene does not have.
int FirstUpInPattern()
{
    for (int i = 0; i < CLevel_42MG1::kButtons; ++i)
        if (!CLevel_42MG1::kPattern[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

class GrapeButtons : public merrow::test::PuzzleFixture
{
protected:
    // Writes the scene but does not open it, because each test first chooses the story flags the
    // level starts with. The pressed pictures lie at z = 100, away from the triggers at z = 0.
    GrapeButtons()
    {
        std::vector<SPiece> pieces = {{"WS_Back", "", -480, -360}};
        for (int n = 1; n <= 10; ++n)
        {
            const float x = -300.0f + 60.0f * static_cast<float>(n);
            pieces.push_back({Name("S_B42MGStatKn_%.2d", n), Name("TM_B42Kn_%.2d", n), x, 0.0f});
            pieces.push_back({Name("S_B42MGNajataKn_%.2d", n), "", x, 100.0f});
        }
        WriteScene("Level", "Back_42MG1", pieces);
    }
    // The flags go into the profile before the level is opened and started. With `known` set a
    // click is tested against the pattern, otherwise it runs the hint; with `active` set the
    // buttons are live without a_start_mg_b42.
    void Open(bool known, bool active)
    {
        if (known)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B42MGWeKnowRight", 1);
        if (active)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B43Lopatka", 3);
        // Qualified because this class's own Open hides the fixture's template of the same name.
        grapes = &PuzzleFixture::Open<CLevel_42MG1>("Level", "Back_42MG1.xml");
        Start();
    }
    void Run(const wchar_t* action) { grapes->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // Buttons count from 0 here and from 1 in the scene: button 0 is TM_B42Kn_01.
    void Click(int button) { ClickOn(Name("TM_B42Kn_%.2d", button + 1)); }
    std::vector<int> Down() const
    {
        std::vector<int> down;
        for (int i = 0; i < CLevel_42MG1::kButtons; ++i)
            if (grapes->GetState(i) == CLevel_42MG1::kDown)
                down.push_back(i);
        return down;
    }

    merrow::test::TObserved<CLevel_42MG1>* grapes = nullptr;
};
} // namespace

TEST_F(GrapeButtons, ThePatternWinsOnceAlsoWhenTheWinningClickRaisesAButton)
{
    Open(true, true);
    // One button too many first; raising it is the winning click.
    const int extra = FirstUpInPattern();
    // With the extra button down first, no step of the loop below can equal the pattern, so the
    // completion count must still be 0 after it.
    Click(extra);
    for (int b : PatternButtons())
        Click(b);
    EXPECT_EQ(grapes->Ran(L"a_Back_42MG1_complete"), 0);
    Click(extra);
    EXPECT_EQ(grapes->Ran(L"a_Back_42MG1_complete"), 1);
    EXPECT_EQ(grapes->IsActive(), 0);
    EXPECT_EQ(Down(), PatternButtons());
    // One sound for each press, the extra one included, and the other for the single raise.
    EXPECT_EQ(SoundCount(L"42_Nazhimaem_na_vinograd_1"), 1 + static_cast<int>(PatternButtons().size()));
    EXPECT_EQ(SoundCount(L"42_Nazhimaem_na_vinograd_0"), 1);
    // Dead afterwards.
    const std::size_t heard = sounds.size();
    Click(extra);
    Click(PatternButtons().front());
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_EQ(Down(), PatternButtons());
    EXPECT_EQ(grapes->Ran(L"a_Back_42MG1_complete"), 1);
    EXPECT_EQ(grapes->Ran(L"a_show_text_b42mg"), 0);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(GrapeButtons, BeforeThePatternIsKnownEveryClickTogglesAndRunsTheHint)
{
    Open(false, true);
    int clicks = 0;
    for (int b : PatternButtons())
    {
        Click(b);
        EXPECT_EQ(grapes->Ran(L"a_show_text_b42mg"), ++clicks);
    }
    // In the pattern, but it is tested only after a click with the pattern known.
    EXPECT_EQ(Down(), PatternButtons());
    // Frames pass without a click, to show that the finished pattern is not picked up later by the
    // level's update either.
    Wait(0.5f);
    EXPECT_EQ(grapes->Ran(L"a_Back_42MG1_complete"), 0);
    Click(PatternButtons().front());
    // Up again, and hovered: the pointer is still over it.
    EXPECT_EQ(grapes->GetState(PatternButtons().front()), CLevel_42MG1::kUpHovered);
    // Raising a button runs the hint as well, hence one more than the presses.
    EXPECT_EQ(grapes->Ran(L"a_show_text_b42mg"), clicks + 1);
    EXPECT_EQ(grapes->Ran(L"a_Back_42MG1_complete"), 0);
}

TEST_F(GrapeButtons, TheButtonsLiveOnceTheStoryActivatesThem)
{
    Open(true, false);
    EXPECT_EQ(grapes->IsActive(), 0);
    Click(0);
    EXPECT_TRUE(Down().empty());
    EXPECT_TRUE(sounds.empty());
    Run(L"a_start_mg_b42");
    Click(0);
    EXPECT_EQ(Down(), (std::vector<int>{0}));
    // The hover look is the up look; the board's hook draws every button by its state.
    const auto [x, z] = PointOn("TM_B42Kn_02");
    MoveTo(x, z);
    Frame();
    EXPECT_EQ(grapes->GetState(1), CLevel_42MG1::kUpHovered);
    EXPECT_EQ(Look(), L"cur_click");
    // The whole draw list is compared, order included: the back, then the buttons by number.
    // Button 1 has its pressed picture and the hovered button 2 the same one as the others that
    // are up.
    std::vector<std::string> expected = {"WS_Back", "S_B42MGNajataKn_01"};
    for (int n = 2; n <= 10; ++n)
        expected.push_back(Name("S_B42MGStatKn_%.2d", n));
    EXPECT_EQ(Drawn(Draw()), expected);
    MoveTo(-400.0f, -300.0f);
    Frame();
    EXPECT_EQ(grapes->GetState(1), CLevel_42MG1::kUp);
}

TEST_F(GrapeButtons, TheSkipShowsThePatternAndTheButtonsNoLongerReact)
{
    Open(true, true);
    Click(FirstUpInPattern());
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"a_start_mg_b42"})
        EXPECT_EQ(grapes->OnAction(name, ACTION_RUN_QUERY), 1);
    // The queries answered 1 yet neither pressed nor raised anything.
    EXPECT_EQ(Down(), (std::vector<int>{FirstUpInPattern()}));
    // Starts from a wrong button down, so the skip has to raise that one as well as press the
    // pattern's.
    Run(L"a_skip");
    EXPECT_EQ(Down(), PatternButtons());
    EXPECT_EQ(grapes->IsActive(), 0);
    const std::size_t heard = sounds.size();
    Click(FirstUpInPattern());
    EXPECT_EQ(Down(), PatternButtons());
    EXPECT_EQ(sounds.size(), heard);
    // The skip runs no completion of its own; the scripts answer it.
    EXPECT_EQ(grapes->Ran(L"a_Back_42MG1_complete"), 0);
    Run(L"a_skip");
    EXPECT_EQ(Down(), PatternButtons());
}

TEST_F(GrapeButtons, AReturnPutsEveryButtonUp)
{
    Open(true, true);
    Click(PatternButtons()[0]);
    Click(PatternButtons()[1]);
    LeaveAndReturn();
    EXPECT_TRUE(Down().empty());
    // Active again with no start action, since the story flag is still in the profile.
    EXPECT_EQ(grapes->IsActive(), 1);
    // Clicks the whole pattern, including the two pressed before leaving. Had they stayed down,
    // these clicks would raise them and the win would not come.
    for (int b : PatternButtons())
        Click(b);
    EXPECT_EQ(grapes->Ran(L"a_Back_42MG1_complete"), 1);
}

TEST_F(GrapeButtons, TheFactoryMakesTheGrapesForTheirFile)
{
    // The case differs from the scene's own file name on purpose: the factory must match it
    // regardless.
    auto level = std::unique_ptr<CBaseLevel>(CreateLevelByFile(L"back_42mg1.XML"));
    ASSERT_NE(dynamic_cast<CLevel_42MG1*>(level.get()), nullptr);
}

namespace
{
using GrapeButtonsSample = merrow::test::PuzzleFixture;

// Grape n (from 1) of the sample's bunch: rows of 4, 3, 2 and 1, 90 apart, 85 down.
std::pair<float, float> SampleGrape(int n)
{
    // Each pass skips a full row and makes the next one shorter. For n = 6 the first row is
    // passed, so first = 5, row = 1, col = 1, giving x = -135 + 90 + 45 = 0 and z = 180 - 85 = 95.
    // The 45 per row centres the shorter rows. n must be 1 to 10, as there is no row after the
    // tenth grape.
    int row = 0, first = 1;
    for (int count = 4; n >= first + count; first += count--)
        ++row;
    const int col = n - first;
    return {-135.0f + 90.0f * static_cast<float>(col) + 45.0f * static_cast<float>(row),
            180.0f - 85.0f * static_cast<float>(row)};
}
} // namespace

TEST_F(GrapeButtonsSample, TheSampleBunchOpensWithItsPattern)
{
    UseSampleGame();
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B42MGWeKnowRight", 1);
    auto& grapes = Open<CLevel_42MG1>("Level", "Back_42MG1.xml");
    Start();
    // Here the buttons are made live by the action, not by the story flag.
    grapes.RunActionE(L"a_start_mg_b42", ACTION_RUN_NORMAL, nullptr, -1);
    for (int b : PatternButtons())
    {
        // Clicks by computed position instead of trigger name, so the sample's layout is tested
        // along with its pattern.
        const auto [x, z] = SampleGrape(b + 1);
        ClickAt(x, z);
    }
    for (int b : PatternButtons())
        EXPECT_EQ(grapes.GetState(b), CLevel_42MG1::kDown) << b;
    EXPECT_EQ(grapes.Ran(L"a_Back_42MG1_complete"), 1) << log.Text();
}
