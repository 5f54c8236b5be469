// The first close-up's steps against a recording hint window: the click and find gates, the diary's
// message that only the diary button closes (and that button closing nothing else), the key's
// messages and the key taken onto the cursor.
#include "src/puzzles/Region_1_1.h"

#include "tests/src/puzzles/TutorialFixture.h"

namespace
{
// GoogleTest builds this fixture anew for each test, so the messages one test leaves open never
// reach the next.
class FirstRegion : public merrow::test::TutorialFixture
{
protected:
    FirstRegion() { region = &OpenEmpty<CRegion_1_1>("Regions", "Back_1_reg_1"); }
    // Set from the reference OpenEmpty returns and not deleted here.
    merrow::test::TTutorial<CRegion_1_1>* region = nullptr;
};

TEST_F(FirstRegion, TheStepsGateAndCloseOnTheirCompletingActions)
{
    // The rows build on each other, so their order matters: del_find_B1KluchChemodana ends
    // HintFind with 1, but two rows later, under HintDnevnik, the same action gives 0 and the
    // message stays until a_click_BDnevnik. Under HintKeyPanel an unrelated action gives 1, yet
    // closes nothing.
    Play(*region, {
                      {L"a_hint_Klik", 0, L"HintKlik", true},
                      {L"mc_TF_B1KluchChemodana", 0, L"HintKlik", true},
                      {L"del_mouse_B1Klatch", 1, L"HintKlik", false},
                      {L"a_hint_Find", 0, L"HintFind", true},
                      {L"mc_TM_B1Klatch", 0, L"HintFind", true},
                      {L"del_find_B1KluchChemodana", 1, L"HintFind", false},
                      {L"a_hint_Dnevnik", 0, L"HintDnevnik", true},
                      {L"del_find_B1KluchChemodana", 0, L"HintDnevnik", true},
                      {L"a_click_BDnevnik", 1, L"HintDnevnik", false},
                      {L"a_hint_KeyPanel", 1, L"HintKeyPanel", true},
                      {L"mc_T_anything", 1, L"HintKeyPanel", true},
                      {L"a_hint_KeyPush", 1, L"HintKeyPush", true},
                  });
    // These values are read after the whole table has played, so they belong to its last row,
    // a_hint_KeyPush; a row appended there could change them.
    EXPECT_FLOAT_EQ(window->at.x, -70.0f);
    EXPECT_FLOAT_EQ(window->at.z, -10.0f);
    EXPECT_EQ(window->lastSide, 0);
    EXPECT_EQ(window->lastVertical, 8);
}

TEST_F(FirstRegion, TheDiaryButtonClosesOnlyTheDiarysMessage)
{
    // The same button press is tried under two messages: it gives 0 under HintFind and 1 under
    // HintKeyPanel, and both stay open.
    Play(*region, {
                      {L"a_hint_Find", 0, L"HintFind", true},
                      {L"a_click_BDnevnik", 0, L"HintFind", true},
                      {L"del_find_B1KluchChemodana", 1, L"HintFind", false},
                      {L"a_hint_KeyPanel", 1, L"HintKeyPanel", true},
                      {L"a_click_BDnevnik", 1, L"HintKeyPanel", true},
                  });
}

TEST_F(FirstRegion, TakingTheKeyEndsOnlyTheKeysUseMessage)
{
    region->OnAction(L"a_hint_KeyPanel", ACTION_RUN_NORMAL);
    region->OnCursorItem(L"B1KluchChemodana");
    EXPECT_EQ(region->GetFrontEvent(), BACK_EVENT_HINT_WINDOW) << "closed a message it does not end";
    EXPECT_EQ(region->Runs(L"a_clear_Key_from_cursor"), 0);
    // The second message is raised while the first is still up, with no closing action between
    // them.
    region->OnAction(L"a_hint_KeyPush", ACTION_RUN_NORMAL);
    // Differs from the accepted name only in case.
    region->OnCursorItem(L"b1kluchchemodana");
    EXPECT_EQ(region->Runs(L"a_clear_Key_from_cursor"), 0) << "the item name is exact";
    region->OnCursorItem(L"B1KluchChemodana");
    // A count of exactly 1 also shows that the two earlier calls added nothing.
    EXPECT_EQ(region->Runs(L"a_clear_Key_from_cursor"), 1);
    EXPECT_NE(region->GetFrontEvent(), BACK_EVENT_HINT_WINDOW);
}
} // namespace
