// The bonus chapter's hidden-object scene in process: the word list, then the weight and the padlock
// taken from the panel's strip and used in the scene under the tutorial's two messages, and the hall
// after the last use; a visit left in the second part comes back to it.
#include "engine/gui/GUILabel.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/puzzles/Level_10_Hog.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
// Where tools/make_sample_scenes.py puts the cabinet of the hall, the tools, the scales and the hasp;
// the strip's places.
constexpr float kCabinet[] = {-300.0f, 20.0f};
constexpr float kTools[][2] = {{-380, 240}, {-120, 260}, {140, 250}, {390, 230},  {-420, 20},
                               {-150, 40},  {120, 10},   {380, -40}, {-250, -180}};
constexpr float kScales[] = {220.0f, -170.0f};
constexpr float kHasp[] = {-420.0f, -180.0f};
constexpr float kWeightCell[] = {-252.0f, -342.0f};
constexpr float kPadlockCell[] = {-196.0f, -342.0f};

class BonusHogInStory : public merrow::test::StoryFixture
{
protected:
    BonusHogInStory() : StoryFixture(BonusPlayer()) {}

    CLevel_10_Hog* Enter()
    {
        ClickAt(kCabinet[0], kCabinet[1]);
        if (!WaitForScene(L"Back_10_Hog.xml"))
            return nullptr;
        Seconds(0.5f);
        return dynamic_cast<CLevel_10_Hog*>(Level());
    }
    // Every tool clicked, round after round (the last waits for a free line), until the list is done.
    void FindTheTools()
    {
        for (int round = 0; round < 4 && !Episode()->IsComplexDeleted(L"hog", L"Tools"); ++round)
        {
            for (const auto& at : kTools)
            {
                ClickAt(at[0], at[1]);
                Seconds(0.2f);
            }
            Seconds(1.0f);
        }
        ASSERT_TRUE(Episode()->IsComplexDeleted(L"hog", L"Tools")) << mLog.Text();
    }
    static std::wstring ItemsLeft()
    {
        auto* label = dynamic_cast<qelgame::CGUILabel*>(mGamePanel->GetChild(L"LOstalosUse"));
        return label ? std::wstring(label->GetText()) : std::wstring();
    }
    static std::wstring MessageUp()
    {
        return mHintMenu && mHintMenu->IsShown() ? mHintMenu->GetSelectedName() : std::wstring();
    }
    static bool Used(const wchar_t* item) { return Episode()->IsSimpleDeleted(L"hpush", item); }
};
} // namespace

TEST_F(BonusHogInStory, TheListThenTheStripsItemsUsedUnderTheTutorialLeadBackToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Enter(), nullptr) << mLog.Text();
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_HOG);
    FindTheTools();
    ASSERT_FALSE(HasFatalFailure());
    Seconds(1.0f);
    EXPECT_TRUE(Plays(L"Back_10_Hog.xml")) << "the done list left the scene";
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_HPUSH);
    EXPECT_EQ(ItemsLeft().substr(ItemsLeft().size() - 2), L" 2") << ItemsLeft();
    EXPECT_EQ(MessageUp(), L"HintPredmPanel");

    // Taken onto the cursor, the weight's message moves to the scales; put back (a right click), to
    // the strip again.
    ClickAt(kWeightCell[0], kWeightCell[1]);
    Seconds(0.3f);
    EXPECT_TRUE(mGamePanel->IsPredmetInHand(L"H10Girka"));
    EXPECT_EQ(MessageUp(), L"HintPredmPush");
    ClickAt(kWeightCell[0], kWeightCell[1]);
    Seconds(0.5f);
    EXPECT_FALSE(mGamePanel->IsPredmetInHand(L"H10Girka"));
    EXPECT_EQ(MessageUp(), L"HintPredmPanel");
    // Its flight back to the strip over, it is taken again.
    Seconds(1.0f);
    ClickAt(kWeightCell[0], kWeightCell[1]);
    Seconds(0.3f);
    ASSERT_TRUE(mGamePanel->IsPredmetInHand(L"H10Girka"));
    EXPECT_EQ(MessageUp(), L"HintPredmPush");
    // While it stands only the scales answer: the hasp refuses the weight.
    ClickAt(kHasp[0], kHasp[1]);
    Seconds(0.3f);
    EXPECT_FALSE(Used(L"H10Girka"));

    ClickAt(kScales[0], kScales[1]);
    Seconds(0.5f);
    EXPECT_TRUE(Used(L"H10Girka"));
    EXPECT_EQ(MessageUp(), L"") << "the use's message stays";
    EXPECT_EQ(ItemsLeft().substr(ItemsLeft().size() - 2), L" 1") << ItemsLeft();
    EXPECT_TRUE(Plays(L"Back_10_Hog.xml")) << "one item is still to use";

    ClickAt(kPadlockCell[0], kPadlockCell[1]);
    Seconds(0.3f);
    EXPECT_TRUE(mGamePanel->IsPredmetInHand(L"H10Zamok"));
    ClickAt(kHasp[0], kHasp[1]);
    Seconds(0.3f);
    EXPECT_TRUE(Used(L"H10Zamok"));
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(mCurrentProfile.LogicInfo.GetSimpleState(L"hog", L"Cabinet"), 3);
    EXPECT_EQ(AllComplaints(), "");
}
