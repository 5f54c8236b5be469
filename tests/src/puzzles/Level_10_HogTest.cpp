// The bonus chapter's hidden-object scene: the panel's message keeps only the close-up shut, the
// use's message gates, the messages follow the item onto the cursor and back, and the hidden
// "Model_Name" entry.
#include "src/puzzles/Level_10_Hog.h"

#include "tests/src/puzzles/TutorialFixture.h"

namespace
{
class BonusHog : public merrow::test::TutorialFixture
{
protected:
    BonusHog() { hog = &OpenEmpty<CLevel_10_Hog>("Level", "Back_10_Hog"); }
    merrow::test::TTutorial<CLevel_10_Hog>* hog = nullptr;
};

TEST_F(BonusHog, TheItemsStepsFromThePanelToItsPlace)
{
    Play(*hog, {
                   {L"a_HintPredmPanel", 1, L"HintPredmPanel", true},
                   {L"mc_region_H10R", 0, L"HintPredmPanel", true},
                   {L"mm_TR_H10R", 0, L"HintPredmPanel", true},
                   {L"mc_THK_Tools_01", 1, L"HintPredmPanel", true},
                   {L"a_on_cursor_H10Girka", 0, L"HintPredmPush", true},
                   {L"mc_THK_Tools_01", 0, L"HintPredmPush", true},
                   {L"a_rehint_panel_H10Girka", 1, L"HintPredmPanel", true},
                   {L"a_on_cursor_H10Girka", 0, L"HintPredmPush", true},
                   {L"del_hpush_H10Girka", 1, L"HintPredmPush", false},
                   {L"mc_region_H10R", 1, L"HintPredmPush", false},
               });
    EXPECT_FLOAT_EQ(window->at.x, -330.0f);
    EXPECT_FLOAT_EQ(window->at.z, 80.0f);
}

TEST_F(BonusHog, TheItemOnTheCursorReturnsOnlyWhileItsUseIsShown)
{
    hog->OnAction(L"a_HintPredmPanel", ACTION_RUN_NORMAL);
    hog->OnCursorItem(L"H10Girka");
    EXPECT_EQ(hog->Runs(L"a_return_hfind_H10Girka_testing2"), 0);
    hog->OnAction(L"a_on_cursor_H10Girka", ACTION_RUN_NORMAL);
    hog->OnCursorItem(L"H10Girka");
    EXPECT_EQ(hog->Runs(L"a_return_hfind_H10Girka_testing2"), 1);
}
} // namespace
