// The camera glide: two seconds from the close framing to exactly the normal one once the task is
// set, the normal framing without it, and the framing kept in the lighter update.
#include "src/puzzles/Level_19.h"

#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstring>

namespace
{
class CGlideProbe : public CLevel_19
{
public:
    const qelmath::Mat4<float>& Matrix() const { return mBackMatrix; }
    // The scene actions the class runs itself.
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        if (name && std::wstring(name) == L"B19_camera_movement")
            ++movements;
        return CLevel_19::RunAction(name, runType, query, mask);
    }
    int movements = 0;
};

class Glide : public merrow::test::PuzzleFixture
{
protected:
    merrow::test::TObserved<CGlideProbe>& Enter(int taskState)
    {
        mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B19_camera_move", taskState);
        WriteScene("Level", "Back_19", {{"S_back", "", -500, -380}});
        auto& g = Open<CGlideProbe>("Level", "Back_19.xml");
        Start();
        return g;
    }
    static void ExpectFraming(const CGlideProbe& g, float x, float z, float s)
    {
        EXPECT_FLOAT_EQ(g.Matrix().m[3][0], x);
        EXPECT_FLOAT_EQ(g.Matrix().m[3][2], z);
        EXPECT_FLOAT_EQ(g.Matrix().m[0][0], s);
        EXPECT_FLOAT_EQ(g.Matrix().m[2][2], s);
    }
};
} // namespace

TEST_F(Glide, TwoSecondsFromTheCloseFramingEndExactlyAtTheIdentity)
{
    auto& g = Enter(1);
    EXPECT_EQ(g.movements, 1);
    EXPECT_EQ(g.IsGliding(), 1);
    // Steps that do not add up to two seconds exactly.
    Wait(1.0f, 0.03f);
    EXPECT_NEAR(g.GetX(), 263.0f * (1.0f - 0.5f * 1.02f), 1.0f);
    EXPECT_NEAR(g.GetScale(), 2.0f - 0.5f * 1.02f, 0.01f);
    Wait(1.1f, 0.03f);
    EXPECT_EQ(g.IsGliding(), 0);
    const qelmath::Mat4<float> identity = qelmath::Mat4<float>::Identity();
    EXPECT_EQ(std::memcmp(&identity, &g.Matrix(), sizeof identity), 0);

    // A return with the task still set glides again; the lighter update keeps the framing.
    LeaveAndReturn();
    EXPECT_EQ(g.movements, 2);
    g.UpdateSceneObjects(0.0f);
    ExpectFraming(g, 263.0f, 103.0f, 2.0f);
}

TEST_F(Glide, WithoutTheTaskTheSceneStartsAtTheNormalFraming)
{
    for (int state : {0, 2})
    {
        auto& g = Enter(state);
        EXPECT_EQ(g.movements, 0);
        EXPECT_EQ(g.IsGliding(), 0);
        Wait(0.5f);
        g.UpdateSceneObjects(0.1f);
        ExpectFraming(g, 0.0f, 0.0f, 1.0f);
    }
}
