// The lift hall: the shaking on the scripts' request (offsets within reach, an exact rest after the
// stop), the hint's redirect from a closed lift's portal to its call button (a missing button keeps
// the portal), the skip, queries and a return.
#include "src/puzzles/Level_7.h"

#include "engine/base/GameRand.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>

namespace
{
class LiftHall : public merrow::test::PuzzleFixture
{
protected:
    LiftHall()
    {
        WriteScene("Level", "Back_7",
                   {{"S_B7_back", "", -400, -300},
                    {"PO_B7Back8", "TPO_B7Back8", -200, 0},
                    {"S_KnopkaPush1", "", -150, 0},
                    {"PO_B7Back4", "TPO_B7Back4", 200, 0}});
        level = &Open<CLevel_7>("Level", "Back_7.xml");
        Start();
    }
    void Run(const wchar_t* action) { level->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    static bool IsIdentity(const qelmath::Mat4<float>& m)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (m.m[r][c] != (r == c ? 1.0f : 0.0f))
                    return false;
        return true;
    }

    merrow::test::TObserved<CLevel_7>* level = nullptr;
};

TEST_F(LiftHall, TheSceneShakesWithinReachAndComesExactlyToRestAfterTheStop)
{
    qelcore::GameSrand(11);
    EXPECT_EQ(level->OnAction(L"B7_statr_jitter", ACTION_RUN_QUERY), 1);
    EXPECT_EQ(level->IsShaking(), 0) << "a query started it";
    Run(L"B7_statr_jitter");
    float largest = 0.0f;
    for (int f = 0; f < 120; ++f)
    {
        Frame();
        const qelmath::Vec3<float>& o = level->GetOffset();
        const float length = std::sqrt(o.x * o.x + o.z * o.z);
        largest = std::max(largest, length);
        EXPECT_LE(length, 10.0f + 1e-3f);
        EXPECT_EQ(o.y, 0.0f);
        EXPECT_NEAR(level->GetBackMatrix().m[0][0], 1.0f + 0.0016f * length, 1e-5f);
        EXPECT_FLOAT_EQ(level->GetBackMatrix().m[3][0], o.x);
    }
    EXPECT_GT(largest, 1.0f) << "the scene does not shake";
    Run(L"B7_stop_jitter");
    Wait(0.11f);
    EXPECT_EQ(level->IsShaking(), 0) << "still shaking a tenth of a second after the stop";
    EXPECT_TRUE(IsIdentity(level->GetBackMatrix()));
    // A return starts calm.
    Run(L"B7_statr_jitter");
    Wait(0.2f);
    LeaveAndReturn();
    EXPECT_EQ(level->IsShaking(), 0);
}

TEST_F(LiftHall, TheHintShowsAClosedLiftsCallButton)
{
    const int portal8 = level->IndexByModelName(L"PO_B7Back8");
    const int button1 = level->IndexByModelName(L"S_KnopkaPush1");
    const int portal4 = level->IndexByModelName(L"PO_B7Back4");
    const int back = level->IndexByModelName(L"S_B7_back");
    ASSERT_GE(portal8, 0);
    ASSERT_GE(portal4, 0);
    struct SCase
    {
        int index;
        int open8;
        int shown;
    };
    // The second lift's button is missing: its hint stays on its portal.
    const SCase cases[] = {{portal8, 0, button1}, {portal8, 1, portal8}, {portal4, 0, portal4},
                           {back, 0, back},       {-1, 0, -1},           {999, 0, 999}};
    for (const SCase& c : cases)
    {
        if (c.open8)
            mCurrentProfile.LogicInfo.SetSimple(L"portal", SSadanieSimple{L"B7Back8", 1, L""});
        EXPECT_EQ(level->HintEntryFor(c.index), c.shown) << c.index << " " << c.open8;
        level->ShowHintOnObject(c.index, nullptr, 0);
    }
}

TEST_F(LiftHall, TheSkipDoesNothingAndTheSoundsFollowThePause)
{
    Run(L"a_skip");
    EXPECT_EQ(level->IsShaking(), 0);
    // Without the videos the pause reaches the sounds and the base only.
    level->PauseSounds();
    level->UnPauseSounds();
    level->StopAllSounds();
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"BACK_7.XML"));
    EXPECT_NE(dynamic_cast<CLevel_7*>(made.get()), nullptr);
}
} // namespace
