// The mirrors and light rays in the sample story, in process: the hall's plaque opens them, clicks
// turn the mirrors until the light reaches the crystal, the win leads back to the hall, and a later
// visit shows them solved and still.
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/Level_26_MG2.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
class MirrorsInStory : public merrow::test::StoryFixture
{
protected:
    MirrorsInStory() : StoryFixture(BonusPlayer()) {}

    CLevel_26_MG2* Enter() { return EnterByPlaque<CLevel_26_MG2>(17, L"Back_26_MG2.xml"); }
};
} // namespace

TEST_F(MirrorsInStory, ThePlaqueOpensThemTheLightIsLedToTheCrystalAndTheHallIsReachedAgain)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    CLevel_26_MG2* mirrors = Enter();
    ASSERT_NE(mirrors, nullptr) << mLog.Text();
    ASSERT_EQ(mirrors->MirrorCount(), 3);
    EXPECT_TRUE(mirrors->IsActive());
    for (int m = 0; m < mirrors->MirrorCount(); ++m)
    {
        CLevel_26_MG2::CMirror& mirror = mirrors->Mirror(m);
        ASSERT_NE(mirror.HitObject(), nullptr);
        const auto at = mirror.HitObject()->GetPosition3D();
        for (int turns = 0; turns < CLevel_26_MG2::CMirror::kStates && mirror.State() != mirror.WinState();
             ++turns)
            ClickAt(at.x, at.z);
        EXPECT_EQ(mirror.State(), mirror.WinState()) << m;
    }
    Seconds(4.0f);
    EXPECT_TRUE(mirrors->IsSolved());
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    // Again from the hall: solved, faded and still; the arrow leads back.
    mirrors = Enter();
    ASSERT_NE(mirrors, nullptr) << mLog.Text();
    EXPECT_FALSE(mirrors->IsActive());
    EXPECT_TRUE(mirrors->IsSolved());
    EXPECT_EQ(mirrors->FadeLevel(), 1.0f);
    ClickAt(0.0f, -300.0f);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(AllComplaints(), "");
}
