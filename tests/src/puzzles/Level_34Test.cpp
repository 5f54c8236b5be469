// The camera shake: the swell and the calm-down of one second each, a stop during the swell calming
// from full strength, the hidden entry, and a return that starts still.
#include "src/puzzles/Level_34.h"

#include "engine/base/GameRand.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstring>

namespace
{
// The scene's back matrix, for the test.
class CShakeProbe : public CLevel_34
{
public:
    const qelmath::Mat4<float>& Matrix() const { return mBackMatrix; }
};

class Shake : public merrow::test::PuzzleFixture
{
protected:
    Shake()
    {
        qelcore::GameSrand(4);
        WriteScene("Level", "Back_34", {{"S_back", "", -500, -380}, {"Model_Name", "", 100, 100}});
        shake = &Open<CShakeProbe>("Level", "Back_34.xml");
        Start();
    }
    void Run(const wchar_t* action) { shake->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // Runs for the given time; the largest strength and offset seen.
    std::pair<float, float> Watch(float seconds)
    {
        float strength = 0.0f, offset = 0.0f;
        for (float t = 0.0f; t < seconds; t += 0.01f)
        {
            Frame(0.01f);
            strength = std::max(strength, shake->GetStrength());
            offset = std::max(offset, std::hypot(shake->Matrix().m[3][0], shake->Matrix().m[3][2]));
            EXPECT_NEAR(shake->Matrix().m[0][0], 1.0f + 0.015f * shake->GetStrength(), 1e-5f);
        }
        return {strength, offset};
    }
    merrow::test::TObserved<CShakeProbe>* shake = nullptr;
};
} // namespace

TEST_F(Shake, SwellsOverASecondAndCalmsOverASecond)
{
    Run(L"a_start_up_b34");
    Wait(0.5f, 0.01f);
    EXPECT_NEAR(shake->GetStrength(), 0.5f, 0.02f);
    Wait(1.0f, 0.01f);
    EXPECT_FLOAT_EQ(shake->GetStrength(), 1.0f);
    const auto [strength, offset] = Watch(1.0f);
    EXPECT_LE(offset, 5.0f + 1e-3f) << "offsets stay within 5 units at full strength";
    EXPECT_GT(offset, 0.5f);

    Run(L"a_stop_up_b34");
    Wait(0.5f, 0.01f);
    EXPECT_NEAR(shake->GetStrength(), 0.5f, 0.02f);
    Wait(0.6f, 0.01f);
    EXPECT_EQ(shake->GetMode(), CLevel_34::STILL);
    // Still: the matrix is no longer touched.
    const qelmath::Mat4<float> last = shake->Matrix();
    Wait(0.5f, 0.01f);
    EXPECT_EQ(std::memcmp(&last, &shake->Matrix(), sizeof last), 0);
}

TEST_F(Shake, AStopDuringTheSwellCalmsFromFullStrength)
{
    Run(L"a_start_up_b34");
    Wait(0.3f, 0.01f);
    EXPECT_LT(shake->GetStrength(), 0.4f);
    Run(L"a_stop_up_b34");
    Frame(0.01f);
    EXPECT_NEAR(shake->GetStrength(), 0.99f, 1e-3f);
    Wait(0.98f, 0.01f);
    EXPECT_EQ(shake->GetMode(), CLevel_34::CALMING_DOWN);
    Wait(0.05f, 0.01f);
    EXPECT_EQ(shake->GetMode(), CLevel_34::STILL);
    EXPECT_FLOAT_EQ(shake->GetStrength(), 0.0f);
}

TEST_F(Shake, TheHookedEntryIsNeverDrawnAndAReturnStartsStill)
{
    EXPECT_EQ(Drawn(Draw()), std::vector<std::string>{"S_back"});
    // A query changes nothing.
    EXPECT_EQ(shake->RunActionE(L"a_start_up_b34", ACTION_RUN_QUERY, nullptr, -1), 1);
    EXPECT_EQ(shake->GetMode(), CLevel_34::STILL);
    Run(L"a_start_up_b34");
    Wait(0.5f, 0.01f);
    LeaveAndReturn();
    EXPECT_EQ(shake->GetMode(), CLevel_34::STILL);
    EXPECT_FLOAT_EQ(shake->GetRamp(), 0.0f);
    EXPECT_EQ(Drawn(Draw()), std::vector<std::string>{"S_back"});
}
