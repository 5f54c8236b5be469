// The debris pile in the sample story, in process: the hall's plaque opens it, the pieces on the key
// are flicked aside by mouse until it is free, the hall follows, and a second visit shows the pile
// pushed aside; its arrow leads back.
#include "src/puzzles/Level_48_1.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
class DebrisInStory : public merrow::test::StoryFixture
{
protected:
    DebrisInStory() : StoryFixture(BonusPlayer()) {}
    // Press at (x, z), the pointer dx to the side, release: a frame each.
    void FlickAt(float x, float z, float dx)
    {
        const int px = static_cast<int>(x + 512.0f), py = static_cast<int>(384.0f - z);
        mCore.GetInput()->HandleEvent(merrow::test::MotionEvent(px, py));
        Frame();
        mCore.GetInput()->HandleEvent(
            merrow::test::ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, px, py));
        Frame();
        const int to = static_cast<int>(x + dx + 512.0f);
        mCore.GetInput()->HandleEvent(merrow::test::MotionEvent(to, py));
        Frame();
        mCore.GetInput()->HandleEvent(merrow::test::ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, to, py));
        Frame();
    }
    CLevel_48_1* Enter() { return EnterByPlaque<CLevel_48_1>(34, L"Back_48_1.xml"); }
};
} // namespace

TEST_F(DebrisInStory, ThePlaqueOpensThePileWhoseKeyIsFlickedFreeAndThePileStaysAside)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    auto* pile = Enter();
    ASSERT_NE(pile, nullptr) << mLog.Text();
    EXPECT_TRUE(pile->IsKeyCovered());
    for (int round = 0; round < 20 && !pile->IsDone(); ++round)
        for (const auto& p : CLevel_48_1::kKeyPoints)
            if (!pile->IsDone())
            {
                FlickAt(p[0], p[1], p[0] > CLevel_48_1::kKeyX ? 20.0f : -20.0f);
                Seconds(0.2f);
            }
    EXPECT_TRUE(pile->IsDone());
    EXPECT_FALSE(pile->IsSkipped());
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B48Klyuch"), 1);
    Seconds(0.5f);

    // Again: the pile lies pushed aside and the key free; the arrow leads back.
    pile = Enter();
    ASSERT_NE(pile, nullptr) << mLog.Text();
    EXPECT_TRUE(pile->IsDone());
    EXPECT_FALSE(pile->IsKeyCovered());
    ClickAt(430.0f, -280.0f);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);
    EXPECT_EQ(AllComplaints(), "");
}
