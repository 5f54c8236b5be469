// The puzzles of the bonus hall's board in the sample story, in process: every plaque opens its
// puzzle, which is played by mouse to its win and leads back to the hall, with nothing in the log.
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/Level_18_MG9.h"
#include "src/puzzles/Level_24_MG15.h"
#include "src/puzzles/Level_32_MG2.h"
#include "src/puzzles/Level_33_MG2.h"
#include "src/puzzles/Level_4_MG.h"
#include "tests/src/puzzles/PuzzleSolver.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <vector>

namespace
{
// The puzzles on the bonus hall's board, in process: the shell started on a copy of the sample with a
// player in the bonus chapter, each puzzle entered through its plaque, played by mouse to its win,
// and the hall reached again.
class HallPuzzlesInStory : public merrow::test::StoryFixture
{
protected:
    HallPuzzlesInStory() : StoryFixture(BonusPlayer()) {}
};

template <class Move, class State, class Apply>
std::vector<Move> Search(const State& start, const State& goal, const std::vector<Move>& all, Apply apply)
{
    auto moves = [&](const State& s)
    {
        std::vector<std::pair<Move, State>> out;
        for (const Move& m : all)
            out.emplace_back(m, apply(s, m));
        return out;
    };
    auto path = merrow::test::SolveBreadthFirst(
        start, [&](const State& s) { return s == goal; }, moves);
    EXPECT_TRUE(path.has_value());
    return path.value_or(std::vector<Move>{});
}
} // namespace

TEST_F(HallPuzzlesInStory, EachPlaqueLeadsToItsPuzzleWhichIsWonAndLeadsBack)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());

    // The ring of ten skulls: trades four apart.
    auto* skulls = EnterByPlaque<CLevel_24_MG15>(14, L"Back_24_MG15.xml");
    ASSERT_NE(skulls, nullptr) << mLog.Text();
    EXPECT_EQ(skulls->IsActive(), 1);
    {
        std::vector<int> ring, goal;
        for (int p = 0; p < 10; ++p)
        {
            ring.push_back(skulls->SkullOn(p));
            goal.push_back(p);
        }
        const auto click = [&](int place)
        {
            const auto at = skulls->PositionOf(skulls->SkullOn(place));
            ClickAt(at.x, at.z);
        };
        for (int p : Search(ring, goal, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                            [](std::vector<int> s, int p)
                            {
                                std::swap(s[static_cast<std::size_t>(p)],
                                          s[static_cast<std::size_t>((p + 4) % 10)]);
                                return s;
                            }))
        {
            click(p);
            Seconds(1.1f);
            click((p + 4) % 10);
            Seconds(1.3f);
        }
    }
    EXPECT_EQ(skulls->IsActive(), 0);
    EXPECT_EQ(std::count(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                         L"B24_MG15"),
              1);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    // The two discs of eighteen sectors: the scramble undone.
    const auto playDisc = [&](auto* disc)
    {
        ASSERT_NE(disc, nullptr) << mLog.Text();
        EXPECT_EQ(disc->IsActive(), 1);
        const std::pair<int, int> scramble[] = {{0, 9},   {2, 5},   {14, 3}, {6, 1}, {8, 11},
                                                {10, 13}, {12, 17}, {4, 15}, {16, 7}};
        for (const auto& [i, j] : scramble)
            for (int p : {i, j})
            {
                const float phi = 1.5707964f - static_cast<float>(p) * 0.34906587f;
                ClickAt(170.0f * std::cos(phi), 10.0f + 170.0f * std::sin(phi));
            }
        Seconds(0.5f);
        EXPECT_EQ(disc->IsCompleted(), 1);
        ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
        Seconds(0.5f);
    };
    playDisc(EnterByPlaque<CLevel_32_MG2>(21, L"Back_32_MG2.xml"));
    ASSERT_FALSE(HasFatalFailure());
    playDisc(EnterByPlaque<CLevel_33_MG2>(23, L"Back_33_MG2.xml"));
    ASSERT_FALSE(HasFatalFailure());

    // The emblem rings: swaps and turns.
    auto* emblem = EnterByPlaque<CLevel_4_MG>(2, L"Back_4_MG.xml");
    ASSERT_NE(emblem, nullptr) << mLog.Text();
    EXPECT_EQ(emblem->IsRunning(), 1);
    {
        std::vector<int> rings, goal = {5, 6, 7, 8, 1, 2, 3, 4};
        for (int s = 0; s < 8; ++s)
            rings.push_back(emblem->PartIn(s) + 1);
        for (int m : Search(rings, goal, std::vector<int>{0, 1, 2, 3, 4},
                            [](std::vector<int> s, int m)
                            {
                                if (m == 4)
                                    std::rotate(s.begin(), s.begin() + 3, s.begin() + 4);
                                else
                                    std::swap(s[static_cast<std::size_t>(m)],
                                              s[static_cast<std::size_t>(m + 4)]);
                                return s;
                            }))
        {
            const auto at = m == 4 ? qelmath::Vec3<float>{-11.0f, 0.0f, 60.0f} : emblem->SlotPosition(m + 4);
            ClickAt(at.x, at.z);
            Seconds(1.1f);
        }
    }
    EXPECT_EQ(emblem->IsRunning(), 0);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    // The rubies and chips: the scramble undone ruby by ruby.
    auto* board = EnterByPlaque<CLevel_18_MG9>(12, L"Back_18_MG9.xml");
    ASSERT_NE(board, nullptr) << mLog.Text();
    EXPECT_EQ(board->IsGameOn(), 1);
    for (int i = 5; i >= 0; --i)
    {
        const std::wstring hit = L"TM_MG9rubin" + std::to_wstring(CLevel_18_MG9::kScramble[i] + 1);
        const auto* trigger = board->GetTriangleObject(hit.c_str());
        ASSERT_NE(trigger, nullptr);
        ClickAt(trigger->GetPosition3D().x, trigger->GetPosition3D().z);
        Seconds(0.6f);
    }
    EXPECT_EQ(board->IsWon(), 1);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    for (const wchar_t* key : {L"B24_MG15", L"B32_MG2", L"B33_MG2", L"B4_MG", L"B18_MG9"})
        EXPECT_EQ(std::count(mCurrentProfile.CompletedMiniGames.begin(),
                             mCurrentProfile.CompletedMiniGames.end(), key),
                  1);
    EXPECT_EQ(AllComplaints(), "");
}
