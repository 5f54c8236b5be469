// The chip path, the magnet and the torn parchment in the sample story, in process: each hall plaque
// opens its puzzle, which is played by mouse to its win (the chips clicked along the path, the magnet
// carried over the nail, every piece carried to its place) and leads back to the hall.
#include "src/puzzles/Level_10_MG.h"
#include "src/puzzles/Level_12_MG17.h"
#include "src/puzzles/Level_14_MG.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
class DragPuzzlesInStory : public merrow::test::StoryFixture
{
protected:
    DragPuzzlesInStory() : StoryFixture(BonusPlayer()) {}
    template <class T> T* Enter(int hallIndex, const wchar_t* scene)
    {
        PlayToTheHall();
        if (HasFatalFailure())
            return nullptr;
        return EnterByPlaque<T>(hallIndex, scene);
    }
    // The pointer carried from (x, z) to (toX, toZ) in steps of a frame each.
    void CarryTo(float x, float z, float toX, float toZ, int steps = 8)
    {
        for (int i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            MoveTo(x + (toX - x) * t, z + (toZ - z) * t);
        }
    }
    void BackInTheHall()
    {
        ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
        Seconds(0.5f);
        EXPECT_EQ(AllComplaints(), "");
    }
};
} // namespace

TEST_F(DragPuzzlesInStory, TheChipPathIsLitAlongItsPathAndLeadsBack)
{
    auto* board = Enter<CLevel_10_MG>(8, L"Back_10_MG.xml");
    ASSERT_NE(board, nullptr) << mLog.Text();
    EXPECT_EQ(board->GetPhase(), CLevel_10_MG::kPlaying);
    for (const auto& [column, row] : CLevel_10_MG::kSolution)
    {
        ClickAt(-200.0f + 100.0f * static_cast<float>(column), 200.0f - 100.0f * static_cast<float>(row));
        EXPECT_TRUE(board->IsLit(column, row)) << column << " " << row;
    }
    Seconds(0.5f);
    EXPECT_EQ(board->GetPhase(), CLevel_10_MG::kSolved);
    EXPECT_EQ(std::count(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                         L"B10_MG"),
              1);
    BackInTheHall();
}

TEST_F(DragPuzzlesInStory, TheMagnetCarriedOverTheNailCatchesItAndLeadsBack)
{
    auto* magnet = Enter<CLevel_14_MG>(10, L"Back_14_MG.xml");
    ASSERT_NE(magnet, nullptr) << mLog.Text();
    EXPECT_EQ(magnet->GetPhase(), CLevel_14_MG::kPlaying);
    ClickAt(-300.0f, -150.0f);
    ASSERT_TRUE(magnet->IsCarried());
    CarryTo(-300.0f, -150.0f, 250.0f, -100.0f, 12);
    EXPECT_TRUE(magnet->IsCaught());
    Seconds(0.5f);
    EXPECT_EQ(magnet->GetPhase(), CLevel_14_MG::kSolved);
    BackInTheHall();
}

TEST_F(DragPuzzlesInStory, TheParchmentIsPutTogetherPieceByPieceAndLeadsBack)
{
    auto* parchment = Enter<CLevel_12_MG17>(9, L"Back_12_MG17.xml");
    ASSERT_NE(parchment, nullptr) << mLog.Text();
    EXPECT_TRUE(parchment->IsActive());
    // The pieces overlap where they lie: the one on top first. A piece's place is the generator's
    // sheet of 6 x 3.
    for (int k = CLevel_12_MG17::kPieces - 1; k >= 0; --k)
    {
        const auto& from = CLevel_12_MG17::kScatter[static_cast<std::size_t>(k)];
        const float toX = -250.0f + 100.0f * static_cast<float>(k % 6),
                    toZ = 150.0f - 100.0f * static_cast<float>(k / 6);
        ClickAt(from[0], from[1]);
        ASSERT_EQ(parchment->Carried(), k);
        CarryTo(from[0], from[1], toX, toZ);
        ClickAt(toX, toZ);
        EXPECT_TRUE(parchment->IsInPlace(k)) << k;
    }
    EXPECT_FALSE(parchment->IsActive());
    EXPECT_EQ(std::count(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                         L"B12_MG17"),
              1);
    BackInTheHall();
}
