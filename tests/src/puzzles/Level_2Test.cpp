// The second level's and its close-up's steps: the hidden-object scene's gate with its closing
// action, and the map's message that only the map button closes.
#include "src/puzzles/Level_2.h"

#include "src/puzzles/Region_2_2.h"
#include "tests/src/puzzles/TutorialFixture.h"

namespace
{
class SecondLevel : public merrow::test::TutorialFixture
{
};

TEST_F(SecondLevel, TheHiddenObjectScenesMessageGatesUntilTheSceneIsEntered)
{
    auto& level = OpenEmpty<CLevel_2>("Level", "Back_2");
    Play(level, {
                    {L"mc_T_B2_door", 1, L"", false},
                    {L"a_hint_HogScene", 0, L"HintHogScene", true},
                    {L"mc_T_B2_door", 0, L"HintHogScene", true},
                    {L"mm_TH_B2", 1, L"HintHogScene", true},
                    {L"mc_hog_B2", 1, L"HintHogScene", false},
                    {L"mc_T_B2_door", 1, L"HintHogScene", false},
                });
    EXPECT_EQ(level.Runs(L"a_hint_HogScene_done"), 1);
    EXPECT_FLOAT_EQ(window->at.x, -90.0f);
    EXPECT_FLOAT_EQ(window->at.z, 10.0f);
}

TEST_F(SecondLevel, TheMapsMessageRefusesAllUntilTheMapButton)
{
    auto& region = OpenEmpty<CRegion_2_2>("Regions", "Back_2_1_reg_2");
    Play(region, {
                     {L"a_hint_Map", 0, L"HintMap", true},
                     {L"mc_T_anything", 0, L"HintMap", true},
                     {L"a_click_BMap", 1, L"HintMap", false},
                     {L"mc_T_anything", 1, L"HintMap", false},
                 });
    EXPECT_FLOAT_EQ(window->at.x, 400.0f);
    EXPECT_FLOAT_EQ(window->at.z, -250.0f);
    EXPECT_EQ(window->lastSide, 2);
    // A message that is not the map's stays when the map button is used.
    region.ShowHint(L"HintOther");
    EXPECT_EQ(region.OnAction(L"a_click_BMap", ACTION_RUN_NORMAL), 1);
    EXPECT_EQ(region.GetFrontEvent(), BACK_EVENT_HINT_WINDOW);
}
} // namespace
