// The cross lock: won by undoing the scramble gear by gear, a pair in either order (found by a
// search), the turns and their arcs, the lock part's fade, the skip in a turn and before the lock is
// live, the drawing, queries and returns.
#include "src/puzzles/Level_27_MG1.h"

#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace
{
using merrow::test::SPiece;
using Lock = CLevel_27_MG1;
using Arrangement = std::array<int, Lock::kChips>;
// The cosine of 0.5 is about 0.88, so the first matrix entry of a turned model differs from 1 by
// far more than the 1e-3 that ChipDraws allows.
constexpr float kEffectYaw = 0.5f;

using merrow::test::Name;

// A player's turn of a cross, as the lock's cycle moves the chips.
Arrangement Turned(const Arrangement& a, int cross)
{
    // The chip in cycle[i] goes to cycle[i + 1], and the last one wraps round to the first.
    // Reading from a and writing to b keeps a chip from being overwritten before it has moved;
    // slots outside the cycle keep theirs.
    const std::vector<int> cycle = Lock::TurnCycle(cross);
    Arrangement b = a;
    for (std::size_t i = 0; i < cycle.size(); ++i)
        b[static_cast<std::size_t>(cycle[(i + 1) % cycle.size()])] = a[static_cast<std::size_t>(cycle[i])];
    return b;
}

// Slots 2n and 2n + 1 form column n, and both chips there must belong to group n. Which of the two
// lies above is not looked at, so this accepts more arrangements than kIdentity.
bool PairsHome(const Arrangement& a)
{
    for (int s = 0; s < Lock::kChips; ++s)
        if (Lock::Group(a[static_cast<std::size_t>(s)]) != s / 2)
            return false;
    return true;
}

class CrossLock : public merrow::test::PuzzleFixture
{
protected:
    CrossLock()
    {
        // Even slots in the lower row, odd ones above; cross k's centre between columns k and k + 1.
        std::vector<SPiece> pieces;
        for (int s = 0; s < Lock::kChips; ++s)
        {
            // Slot 5, for example, is in column 2 and odd, which puts it at x = 50, z = 50; slot 4
            // lies right below it at z = -50.
            const float x = -150.0f + 100.0f * static_cast<float>(s / 2), z = s % 2 == 0 ? -50.0f : 50.0f;
            slots.emplace_back(x, z);
            pieces.push_back({Name("S_Fishka_%.2d", s + 1), "", x, z});
            // Turned, so that its draws tell it from the plain chip at the same place.
            pieces.push_back({Name("S_EffectFishka_%.2d", s + 1), "", x, z, kEffectYaw});
        }
        // These pieces lie at z = -200, and the gears at z = 0, so none of their draws falls on a
        // slot and is counted as a chip by ChipDraws.
        for (int k = 0; k < Lock::kCrosses; ++k)
        {
            const float x = -100.0f + 100.0f * static_cast<float>(k);
            pieces.push_back({Name("S_TenKresta_%.2d", k + 1), "", x - 20.0f, -200.0f});
            pieces.push_back({Name("S_Krest_%.2d", k + 1), "", x - 10.0f, -200.0f});
            pieces.push_back({Name("S_TenShesterni_%.2d", k + 1), "", x, -200.0f});
            pieces.push_back({Name("S_Shesternya_%.2d", k + 1), Name("T_Shesternya_%.2d", k + 1), x, 0.0f});
            pieces.push_back({Name("S_EffectCentr_%.2d", k + 1), "", x + 10.0f, -200.0f});
        }
        WriteScene("Level", "Back_27_MG1", pieces);
        lock = &Open<Lock>("Level", "Back_27_MG1.xml");
        Start();
    }
    void Run(const wchar_t* action) { lock->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // The state lives in the profile and outlasts the visit, so the lock is live as soon as the
    // scene is entered again, without the fade that B27_MG1_start plays.
    void PlaceLockPart()
    {
        mCurrentProfile.LogicInfo.SetSimpleState(L"push", L"B27ZamokPart", 3);
        LeaveAndReturn();
    }
    // Crosses count from 0 and the scene's names from 01, so cross 1 is released over
    // T_Shesternya_02.
    void Release(int cross) { ClickOn(Name("T_Shesternya_%.2d", cross + 1)); }
    Arrangement Now() const
    {
        Arrangement a{};
        for (int s = 0; s < Lock::kChips; ++s)
            a[static_cast<std::size_t>(s)] = lock->ChipIn(s);
        return a;
    }
    // The comparison is exact on purpose: after a turn or a gathering the chips must stand on the
    // very coordinates of their slots, not merely near them.
    void ExpectChipsOnTheirSlots() const
    {
        for (int s = 0; s < Lock::kChips; ++s)
        {
            const auto at = lock->ChipPosition(lock->ChipIn(s));
            EXPECT_EQ(at.x, slots[static_cast<std::size_t>(s)].first) << s;
            EXPECT_EQ(at.z, slots[static_cast<std::size_t>(s)].second) << s;
        }
    }
    // The chips drawn at the slots: plain ones and glowing ones (the turned models).
    std::pair<int, int> ChipDraws()
    {
        // A draw is matched to a slot by the translation in row 3 of its matrix, then sorted by
        // its first entry. Chips on their way between slots match none, so the sums are meaningful
        // only while the chips rest.
        int plain = 0, glowing = 0;
        for (const qelcore::SDrawRecord& d : Draw())
            for (const auto& [x, z] : slots)
                if (std::abs(d.world.m[3][0] - x) < 0.5f && std::abs(d.world.m[3][2] - z) < 0.5f)
                {
                    (std::abs(d.world.m[0][0] - 1.0f) < 1e-3f ? plain : glowing) += 1;
                    break;
                }
        return {plain, glowing};
    }
    std::vector<std::pair<float, float>> slots;
    merrow::test::TObserved<Lock>* lock = nullptr;
};

// Chip s in slot s: what undoing the whole scramble gives, and also what the skip leaves behind.
const Arrangement kIdentity = {0, 1, 2, 3, 4, 5, 6, 7};
} // namespace

TEST_F(CrossLock, TheScrambleUndoneGearByGearWinsOnceAndTheChipsGlow)
{
    PlaceLockPart();
    EXPECT_TRUE(lock->IsLive());
    EXPECT_FALSE(PairsHome(Now()));
    // The last scramble turn has to be undone first, because neighbouring crosses share a column
    // and their turns do not commute.
    for (int i = 5; i >= 0; --i)
    {
        Release(Lock::kScramble[i]);
        // A turn takes about half a second and releases during it are dropped, so a shorter wait
        // would lose the next step.
        Wait(0.55f);
        ExpectChipsOnTheirSlots();
    }
    EXPECT_EQ(Now(), kIdentity);
    EXPECT_TRUE(lock->IsWon());
    EXPECT_FALSE(lock->IsLive());
    EXPECT_EQ(lock->Ran(L"B27_MG1_winning"), 1);
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
    EXPECT_EQ(SoundCount(L"27_Prokruchivaem_krest"), 6);
    // The glow takes half a second; from then on only the glowing chips are drawn.
    EXPECT_EQ(ChipDraws(), std::make_pair(8, 0));
    Wait(0.55f);
    EXPECT_EQ(lock->Fade(), 1.0f);
    EXPECT_EQ(ChipDraws(), std::make_pair(0, 8));
    // A won lock takes no more turns: the arrangement stays and the winning action is not run
    // again.
    Release(1);
    Wait(0.6f);
    EXPECT_EQ(Now(), kIdentity);
    EXPECT_EQ(lock->Ran(L"B27_MG1_winning"), 1);
}

TEST_F(CrossLock, APairOpensTheLockInEitherOrder)
{
    PlaceLockPart();
    // The shortest way from the scramble to sorted pairs with some pair the other way round.
    const auto path = merrow::test::SolveBreadthFirst(
        Now(), [](const Arrangement& a) { return PairsHome(a) && a != kIdentity; },
        [](const Arrangement& a)
        {
            std::vector<std::pair<int, Arrangement>> next;
            for (int k = 0; k < Lock::kCrosses; ++k)
                next.emplace_back(k, Turned(a, k));
            return next;
        });
    ASSERT_TRUE(path.has_value());
    for (int cross : *path)
    {
        // A shortest path meets its first goal arrangement at its end, so the win may not come
        // before the last release.
        EXPECT_EQ(lock->Ran(L"B27_MG1_winning"), 0);
        Release(cross);
        Wait(0.55f);
    }
    EXPECT_NE(Now(), kIdentity);
    EXPECT_EQ(lock->Ran(L"B27_MG1_winning"), 1);
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
}

TEST_F(CrossLock, AReleaseOverAGearTurnsItsCrossAQuarterAlongArcs)
{
    PlaceLockPart();
    const Arrangement before = Now();
    // A press alone turns nothing; the release does.
    const auto [gx, gz] = PointOn("T_Shesternya_02");
    MoveTo(gx, gz);
    Frame();
    EXPECT_EQ(Look(), L"cur_click");
    Button(true);
    Wait(0.2f);
    EXPECT_EQ(lock->ActiveCross(), -1);
    Button(false);
    Frame();
    EXPECT_EQ(lock->ActiveCross(), 1);
    EXPECT_EQ(SoundCount(L"27_Prokruchivaem_krest"), 1);
    // Half way the chip going from slot 2 to slot 4 (both in the lower row) bows below the row.
    Wait(0.23f);
    // Slots 2 and 4 are at x = -50 and 50, both at z = -50. A straight slide would keep z at -50;
    // the arc must take the chip below -55.
    const auto mid = lock->ChipPosition(before[2]);
    EXPECT_GT(mid.x, slots[2].first);
    EXPECT_LT(mid.x, slots[4].first);
    EXPECT_LT(mid.z, slots[2].second - 5.0f);
    // A release meanwhile is not taken.
    Release(0);
    Wait(0.3f);
    // No cross is active once the first turn ends, so the release over cross 0 was dropped and not
    // kept for later.
    EXPECT_EQ(lock->ActiveCross(), -1);
    EXPECT_EQ(Now(), Turned(before, 1));
    EXPECT_EQ(lock->CrossStep(1), 1);
    EXPECT_EQ(lock->CrossStep(0), 0);
    ExpectChipsOnTheirSlots();
    // With the turn already made these are four quarters, a full circle: each chip is back where
    // it began and the cross's step wraps from 3 to 0.
    for (int i = 0; i < 3; ++i)
    {
        Release(1);
        Wait(0.55f);
    }
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(lock->CrossStep(1), 0);
    ExpectChipsOnTheirSlots();
}

TEST_F(CrossLock, TheLockPartFadesTheMiddleGearInAndMakesTheLockLive)
{
    const Arrangement start = Now();
    Release(0);
    Wait(0.6f);
    EXPECT_EQ(Now(), start);
    Run(L"B27_MG1_start");
    Wait(0.25f);
    EXPECT_FALSE(lock->IsLive());
    EXPECT_GT(lock->Fade(), 0.3f);
    // The fade is still running here, so this release must be ignored just like the one before the
    // part was placed.
    Release(0);
    Wait(0.3f);
    EXPECT_TRUE(lock->IsLive());
    // -1 means that no fade is running, unlike the 1 that stays after the win's glow.
    EXPECT_EQ(lock->Fade(), -1.0f);
    EXPECT_EQ(Now(), start);
    Release(0);
    Wait(0.55f);
    EXPECT_EQ(Now(), Turned(start, 0));
}

TEST_F(CrossLock, ASkipDuringATurnWaitsThenGathersAndWins)
{
    PlaceLockPart();
    Release(2);
    // The key is registered at once and the second skip adds none, while the gathering has to wait
    // until the running turn is over.
    Run(L"a_skip");
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
    EXPECT_FALSE(lock->IsGathering());
    Wait(0.55f);
    EXPECT_EQ(lock->ActiveCross(), -1);
    EXPECT_TRUE(lock->IsGathering());
    // About a second in, the chips are together in the middle.
    Wait(0.9f);
    const auto centre = lock->GetStaticObject(L"S_Shesternya_02")->GetPosition3D();
    for (int chip = 0; chip < Lock::kChips; ++chip)
        EXPECT_EQ(lock->ChipPosition(chip).x, centre.x) << chip;
    // The slots already hold the solved order while the chips are still together in the middle;
    // the winning action comes only after they have spread out again.
    EXPECT_EQ(Now(), kIdentity);
    EXPECT_EQ(lock->Ran(L"B27_MG1_winning"), 0);
    Wait(1.4f);
    EXPECT_FALSE(lock->IsGathering());
    EXPECT_EQ(lock->Ran(L"B27_MG1_winning"), 1);
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
    ExpectChipsOnTheirSlots();
    Run(L"a_skip");
    Wait(2.5f);
    EXPECT_EQ(lock->Ran(L"B27_MG1_winning"), 1);
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
}

TEST_F(CrossLock, ASkipBeforeTheLockPartRegistersAtOnceAndGathersOnceLive)
{
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
    // The wait is longer than a whole gathering, which shows that the skip is held back until the
    // lock is live.
    Wait(3.0f);
    EXPECT_FALSE(lock->IsWon());
    EXPECT_NE(Now(), kIdentity);
    Run(L"B27_MG1_start");
    // The start action's fade lasts about half a second, and the remembered skip then begins the
    // gathering without another call.
    Wait(0.6f);
    EXPECT_TRUE(lock->IsGathering());
    Wait(2.5f);
    EXPECT_TRUE(lock->IsWon());
    EXPECT_EQ(lock->Ran(L"B27_MG1_winning"), 1);
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
    ExpectChipsOnTheirSlots();
}

TEST_F(CrossLock, TheMiddleGearIsDrawnOnlyOnceItsPartIsPlaced)
{
    const auto gears = [this]
    {
        int n = 0;
        // The name must begin with the prefix, which leaves out the S_TenShesterni pieces.
        for (const std::string& name : Drawn(Draw()))
            n += name.rfind("S_Shesternya_", 0) == 0 ? 1 : 0;
        return n;
    };
    // The anchor's hook draws the lock: the crosses, the chips and the two outer gears.
    EXPECT_EQ(ChipDraws(), std::make_pair(8, 0));
    EXPECT_EQ(gears(), 2);
    Run(L"B27_MG1_start");
    Wait(0.1f);
    EXPECT_EQ(gears(), 3);
    Wait(0.5f);
    EXPECT_EQ(gears(), 3);
}

TEST_F(CrossLock, QueriesChangeNothingAndEveryReturnScramblesAgain)
{
    const Arrangement start = Now();
    // A query reports that the action is known by returning 1, but must start no fade and add no
    // key.
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"B27_MG1_start"})
        EXPECT_EQ(lock->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(lock->Fade(), -1.0f);
    EXPECT_EQ(KeyCount(L"B27_MG1"), 0);
    PlaceLockPart();
    // The scramble is fixed, so each entry gives the same start arrangement and kScramble can be
    // undone again in every round.
    EXPECT_EQ(Now(), start);
    Release(0);
    Wait(0.55f);
    EXPECT_NE(Now(), start);
    LeaveAndReturn();
    EXPECT_EQ(Now(), start);
    ExpectChipsOnTheirSlots();
    EXPECT_TRUE(lock->IsLive());
    // Won, left and won again: one key.
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 5; i >= 0; --i)
        {
            Release(Lock::kScramble[i]);
            Wait(0.55f);
        }
        EXPECT_TRUE(lock->IsWon()) << round;
        LeaveAndReturn();
        EXPECT_EQ(Now(), start);
    }
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
}

namespace
{
using CrossLockSample = merrow::test::PuzzleFixture;
} // namespace

TEST_F(CrossLockSample, TheSampleLockIsWon)
{
    UseSampleGame();
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_27_MG1.xml"));
    ASSERT_NE(dynamic_cast<Lock*>(made.get()), nullptr);
    // Set before the scene is opened, the state makes the lock live from the first entry, so no
    // return is needed.
    mCurrentProfile.LogicInfo.SetSimpleState(L"push", L"B27ZamokPart", 3);
    auto& lock = Open<Lock>("Level", "Back_27_MG1.xml");
    Start();
    ASSERT_TRUE(lock.IsLive());
    for (int i = 5; i >= 0; --i)
    {
        const std::string hit = Name("T_Shesternya_%.2d", Lock::kScramble[i] + 1);
        // The click point comes from the sample scene's own trigger, since the fixture's layout
        // does not apply here.
        const auto* trigger = lock.GetTriangleObject(std::wstring(hit.begin(), hit.end()).c_str());
        ASSERT_NE(trigger, nullptr) << hit;
        const auto at = trigger->GetPosition3D();
        ClickAt(at.x, at.z);
        Wait(0.55f);
    }
    EXPECT_EQ(lock.Ran(L"B27_MG1_winning"), 1) << log.Text();
    EXPECT_EQ(KeyCount(L"B27_MG1"), 1);
}
