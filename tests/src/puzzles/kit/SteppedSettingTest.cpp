// Stepped cyclic settings: turns by whole steps with a glide, the wrap at both ends, refusals and no
// drift however often they turn.
#include "src/puzzles/kit/SteppedSetting.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr float kPi = 3.14159265358979f;
}

TEST(SteppedSetting, TurnsWrapAndNeverDrift)
{
    CSteppedSetting s;
    s.Setup(4, 0.0f, 0.3f);
    const float start = s.Angle();
    // Forty turns of one step, and forty back, land on exactly the starting angle.
    for (int dir : {1, -1})
    {
        for (int i = 0; i < 40; ++i)
        {
            ASSERT_TRUE(s.Turn(dir, 0.2f));
            while (!s.Update(0.07f))
            {
            }
        }
        EXPECT_EQ(s.Step(), 0);
        EXPECT_EQ(s.Angle(), start);
    }
    // Up from the last step: the phase runs on towards 4 and the angle stays in 0..2 pi.
    s.Set(3);
    ASSERT_TRUE(s.Turn(1, 1.0f, CTween::EEase::Linear));
    EXPECT_EQ(s.Step(), 0);
    EXPECT_EQ(s.FromStep(), 3);
    s.Update(0.5f);
    EXPECT_FLOAT_EQ(s.Phase(), 3.5f);
    EXPECT_NEAR(s.Angle(), std::fmod(0.3f + 3.5f * kPi / 2.0f, 2.0f * kPi), 1e-5f);
    s.Update(0.5f);
    EXPECT_EQ(s.Phase(), 0.0f);
    // Down from step 0 wraps to the last step; Set wraps negative steps the same way.
    ASSERT_TRUE(s.Turn(-1, 0.0f));
    s.Update(0.0f);
    EXPECT_EQ(s.Step(), 3);
    const struct
    {
        int set, step;
    } wraps[] = {{-1, 3}, {-5, 3}, {4, 0}, {9, 1}};
    for (const auto& w : wraps)
    {
        s.Set(w.set);
        EXPECT_EQ(s.Step(), w.step) << w.set;
    }
}

TEST(SteppedSetting, RefusedTurnsAndFinish)
{
    CSteppedSetting s;
    s.Setup(16);
    EXPECT_FALSE(s.Turn(0, 1.0f));
    ASSERT_TRUE(s.Turn(4, 1.0f));
    // A turn during a turn is refused; the running turn goes on to its end.
    EXPECT_FALSE(s.Turn(4, 1.0f));
    s.Update(0.5f);
    EXPECT_GT(s.Phase(), 0.0f);
    EXPECT_LT(s.Phase(), 4.0f);
    s.Finish();
    EXPECT_FALSE(s.IsTurning());
    EXPECT_EQ(s.Step(), 4);
    EXPECT_FLOAT_EQ(s.Angle(), kPi / 2.0f);
    EXPECT_FALSE(s.Update(1.0f));
    // Fewer than one step is one step.
    s.Setup(0);
    EXPECT_EQ(s.Steps(), 1);
    s.Set(5);
    EXPECT_EQ(s.Step(), 0);
}
