// The cross lock in the sample story, in process: the hall's plaque opens it, the gear lying beside
// it is taken into its place, the crosses are turned by mouse to the win, and the win returns to the
// hall with nothing in the log.
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/Level_27_MG1.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <algorithm>

namespace
{
class CrossLockInStory : public merrow::test::StoryFixture
{
protected:
    CrossLockInStory() : StoryFixture(BonusPlayer()) {}
};

constexpr int kPlaque = 18;
} // namespace

TEST_F(CrossLockInStory, ThePlaqueOpensItTheGearGoesInAndTheWinReturnsToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    auto* lock = EnterByPlaque<CLevel_27_MG1>(kPlaque, L"Back_27_MG1.xml");
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->IsLive());
    // The gears do nothing until the middle one is in place.
    const auto gear = [&](int cross)
    {
        const std::wstring hit = L"T_Shesternya_0" + std::to_wstring(cross + 1);
        const auto* trigger = lock->GetTriangleObject(hit.c_str());
        EXPECT_NE(trigger, nullptr);
        return trigger ? trigger->GetPosition3D() : qelmath::Vec3<float>{};
    };
    ClickAt(gear(0).x, gear(0).z);
    Seconds(0.6f);
    EXPECT_EQ(lock->ActiveCross(), -1);
    EXPECT_FALSE(lock->IsSolved());
    // The gear beside the lock.
    ClickAt(-380.0f, -250.0f);
    Seconds(0.6f);
    ASSERT_TRUE(lock->IsLive()) << mLog.Text();
    for (int i = 5; i >= 0; --i)
    {
        const auto at = gear(CLevel_27_MG1::kScramble[i]);
        ClickAt(at.x, at.z);
        Seconds(0.6f);
    }
    EXPECT_TRUE(lock->IsWon());
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    const auto& won = mCurrentProfile.CompletedMiniGames;
    EXPECT_EQ(std::count(won.begin(), won.end(), L"B27_MG1"), 1);
    EXPECT_EQ(mCurrentProfile.LogicInfo.GetSimpleState(L"push", L"B27ZamokPart"), 3);
    EXPECT_EQ(AllComplaints(), "");
}
