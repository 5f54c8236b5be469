// Tweens and the cosine ease: the eased curve, linear steps, the exact landing at t >= 1, a
// duration of zero, and angles wrapped into 0..2 pi.
#include "src/puzzles/kit/Tween.h"

#include <gtest/gtest.h>

TEST(Tween, CosineEaseCurve)
{
    // Outside 0..1 the curve is held at its ends, so -1 gives 0 and 2 gives 1. Inside it is (1 -
    // cos(pi t)) / 2: t = 0.25 gives (1 - 0.7071068) / 2 = 0.1464466.
    const struct
    {
        float t, e;
    } cases[] = {{-1.0f, 0.0f},       {0.0f, 0.0f}, {0.25f, 0.1464466f}, {0.5f, 0.5f},
                 {0.75f, 0.8535534f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CosineEase(c.t), c.e, 1e-5f) << c.t;
}

TEST(Tween, AdvancesAndLandsExactlyOnTheEnd)
{
    const struct
    {
        CTween::EEase ease;
        float mid;
    } cases[] = {{CTween::EEase::Linear, 4.0f}, {CTween::EEase::Cosine, 2.5f}};
    for (const auto& c : cases)
    {
        CTween t;
        // From 2 to 7 in 1 s: at 0.4 s linear gives 2 + 5 * 0.4 = 4, cosine 2 + 5 * 0.3454915,
        // about 3.727.
        t.Start(2.0f, 7.0f, 1.0f, c.ease);
        EXPECT_TRUE(t.IsRunning());
        // 0.4 s of 1 s.
        t.Advance(0.1f);
        t.Advance(0.3f);
        if (c.ease == CTween::EEase::Linear)
            EXPECT_NEAR(t.Value(), c.mid, 1e-5f);
        else
            EXPECT_NEAR(t.Value(), 2.0f + 5.0f * CosineEase(0.4f), 1e-5f);
        EXPECT_FALSE(t.JustEnded());
        // Ten steps of 0.06 pass t = 1 without summing to it exactly: the end value is exact.
        int ends = 0;
        for (int i = 0; i < 10; ++i)
        {
            t.Advance(0.06f);
            // Asked after each step, so an end flagged again on a later step would raise the count
            // above 1.
            ends += t.JustEnded() ? 1 : 0;
        }
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(t.Value(), 7.0f);
        EXPECT_EQ(t.Progress(), 1.0f);
        EXPECT_FALSE(t.IsRunning());
    }
}

TEST(Tween, ZeroDurationAndStandingStill)
{
    CTween t;
    t.Start(1.0f, -3.0f, 0.0f, CTween::EEase::Linear);
    // With no duration even a step of 0 s must land on the end, where elapsed over duration would
    // be 0 / 0.
    EXPECT_EQ(t.Advance(0.0f), -3.0f);
    EXPECT_TRUE(t.JustEnded());
    // A set value starts no run, and the end reported just before must not show again.
    t.Set(5.0f);
    EXPECT_EQ(t.Advance(1.0f), 5.0f);
    EXPECT_FALSE(t.JustEnded());
    EXPECT_FALSE(t.IsRunning());
}

TEST(Tween, WrapAngleKeepsZeroToTwoPi)
{
    constexpr float kTwoPi = 6.28318530717958647f;
    const struct
    {
        float a, wrapped;
    } cases[] = {{0.0f, 0.0f},
                 {1.0f, 1.0f},
                 {kTwoPi, 0.0f},
                 {-1.0f, kTwoPi - 1.0f},
                 {3.0f * kTwoPi + 0.5f, 0.5f},
                 {-1e-9f, 0.0f},
                 {-2.0f * kTwoPi - 0.25f, kTwoPi - 0.25f}};
    for (const auto& c : cases)
    {
        const float w = WrapAngle(c.a);
        EXPECT_GE(w, 0.0f) << c.a;
        // The upper bound is strict: -1e-9 plus 2 pi rounds to 2 pi itself in float, so that case
        // must come out as 0.
        EXPECT_LT(w, kTwoPi) << c.a;
        EXPECT_NEAR(w, c.wrapped, 1e-5f) << c.a;
    }
}
