// Sparkles and glows of task objects: when sparkles fire and for how long, and the glow's states
// from appearing to removal.

#include "engine/base/GameRand.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace merrow::test;

namespace
{
class CSparkleBack : public CTestBack
{
public:
    using CTestBack::CTestBack;
    // Sets the system that AddSparkle needs; with null it records nothing.
    void SetParticles(qelgame::CParticleSystem* particles) { mPanelParticles2 = particles; }
    std::vector<SSparkle>& Sparkles() { return mSparkles; }
    std::vector<SGlow>& Glows() { return mGlows; }
    // A task object with a shown hit model.
    int AddTarget(const std::wstring& hit)
    {
        const int index = Add(L"", hit);
        // Both the hit model and its visible flag are needed, since AddSparkle refuses an entry
        // that lacks either.
        At(index).TriangleObject = new qelgame::CTriangleObject3D(GetCore());
        At(index).TriVisible = 1;
        return index;
    }
};

struct Sparkles : SSceneFixture
{
    Sparkles() { back.SetParticles(&particles); }
    // Runs before the members are destroyed, so the scene has let go of the particle system by the
    // time that goes away.
    ~Sparkles() override { back.SetParticles(nullptr); }

    // The wait of every sparkle right after it was scheduled, over many schedules.
    std::vector<float> Waits(int count)
    {
        std::vector<float> waits;
        // A fixed seed makes the draws, and so the range checks built on them, the same on each
        // run.
        qelcore::GameSrand(12345);
        for (int round = 0; round < 200; ++round)
        {
            // State 0 means not scheduled. Forcing it makes the next update draw a new wait, and a
            // step of zero seconds leaves the whole wait in Timer. State 1 is the waiting state
            // that follows.
            for (SSparkle& s : back.Sparkles())
                s.State = 0;
            back.UpdateSparkles(0.0f);
            for (const SSparkle& s : back.Sparkles())
            {
                EXPECT_EQ(s.State, 1);
                waits.push_back(s.Timer);
            }
        }
        EXPECT_EQ(waits.size(), 200u * static_cast<unsigned>(count));
        return waits;
    }

    CLogCapture log;
    SEventLog events;
    qelgame::CParticleSystem particles{core};
    CSparkleBack back{core};
};

const SGlow& Only(CSparkleBack& back)
{
    // Checks the count on each access, so a test that reads the glow through here also notices a
    // duplicate or a missing record.
    EXPECT_EQ(back.Glows().size(), 1u);
    return back.Glows().front();
}
} // namespace

TEST_F(Sparkles, WaitsGrowWithTheNumberOfSparklesUpToSeven)
{
    struct SCase
    {
        int count;
        // The upper end of the wait in seconds; the lower end is 2 for all cases. Nine sparkles
        // have the same limit as seven, which shows the cap.
        float longest;
    } cases[] = {{1, 5.0f}, {3, 8.0f}, {7, 16.0f}, {9, 16.0f}};
    for (const SCase& c : cases)
    {
        // Sparkles of the previous case are dropped but its scene entries stay, so the hit names
        // carry the count and the number to remain distinct.
        back.Sparkles().clear();
        for (int i = 0; i < c.count; ++i)
            back.AddSparkle(back.AddTarget(L"T_" + std::to_wstring(c.count) + L"_" + std::to_wstring(i)), 1);
        ASSERT_EQ(back.Sparkles().size(), static_cast<std::size_t>(c.count));
        const std::vector<float> waits = Waits(c.count);
        const auto [low, high] = std::minmax_element(waits.begin(), waits.end());
        EXPECT_GE(*low, 2.0f) << c.count;
        EXPECT_LE(*high, c.longest) << c.count;
        // The whole range is used: the random source is the 15-bit one, not a wider rand().
        EXPECT_LT(*low, 2.0f + 0.1f * (c.longest - 2.0f)) << c.count;
        // The shortest and longest waits must fall in the outer tenths of the range. For one
        // sparkle, 2 to 5 seconds, that means below 2.3 and above 4.7; for seven, 2 to 16, below
        // 3.4 and above 14.6.
        EXPECT_GT(*high, c.longest - 0.1f * (c.longest - 2.0f)) << c.count;
    }
}

TEST_F(Sparkles, BurstsLastThreeSecondsForType1AndThreeToSixForType0)
{
    const int hog = back.AddTarget(L"T_hog");
    const int find = back.AddTarget(L"T_find");
    back.AddSparkle(hog, 0);
    back.AddSparkle(find, 1);
    std::vector<float> hogBursts, findBursts;
    qelcore::GameSrand(777);
    for (int round = 0; round < 100; ++round)
    {
        for (SSparkle& s : back.Sparkles())
            s.State = 0;
        back.UpdateSparkles(0.0f);
        // Twenty seconds is more than the longest wait of 16, so both sparkles fire in this one
        // step. Timer then holds the full burst length: the time left over from the wait is not
        // taken off, or the exact 3.0 below would fail.
        back.UpdateSparkles(20.0f);
        for (const SSparkle& s : back.Sparkles())
        {
            ASSERT_EQ(s.State, 2);
            (s.Type == 0 ? hogBursts : findBursts).push_back(s.Timer);
        }
    }
    for (float t : findBursts)
        EXPECT_FLOAT_EQ(t, 3.0f);
    const auto [low, high] = std::minmax_element(hogBursts.begin(), hogBursts.end());
    EXPECT_GE(*low, 3.0f);
    EXPECT_LE(*high, 6.0f);
    // A spread above 2 of the possible 3 seconds shows that type 0 really draws its length instead
    // of using a constant.
    EXPECT_GT(*high - *low, 2.0f);

    // The burst ends and the sparkle is scheduled again.
    back.UpdateSparkles(6.0f);
    for (const SSparkle& s : back.Sparkles())
        EXPECT_EQ(s.State, 0);
}

TEST_F(Sparkles, NothingIsRecordedWithoutASystemOrAShownHitModelAndALaterAddSucceeds)
{
    const int target = back.AddTarget(L"T_key");
    const int bare = back.Add(L"S_plain", L"");

    back.SetParticles(nullptr);
    back.AddSparkle(target, 1);
    EXPECT_TRUE(back.Sparkles().empty());
    back.SetParticles(&particles);

    // The target has its hit model but is hidden, while the bare entry has no hit model at all.
    // Both must be refused without leaving a record that would block the later add.
    back.At(target).TriVisible = 0;
    back.AddSparkle(target, 1);
    back.AddSparkle(bare, 1);
    back.AddSparkle(target, 2);
    EXPECT_TRUE(back.Sparkles().empty());

    back.At(target).TriVisible = 1;
    back.AddSparkle(target, 1);
    // A repeat of the same index and type adds nothing, while the other type gets its own record,
    // hence two records from three calls.
    back.AddSparkle(target, 1);
    back.AddSparkle(target, 0);
    ASSERT_EQ(back.Sparkles().size(), 2u) << "one record per index and type";
    // The 0 does not select type 0: the type 1 record goes as well.
    back.RemoveSparkle(target, 0);
    EXPECT_TRUE(back.Sparkles().empty());
}

TEST_F(Sparkles, AGlowAppearsWhileHeldPulsesAndFadesToOffWhenLetGo)
{
    const int key = back.Add(L"S_key", L"T_key");
    const int glow = back.Add(L"S_key_sel", L"", new CRecordingObject(core, events, "glow"));
    back.AddGlow(key, glow);
    EXPECT_EQ(back.At(glow).RenderMode, 1);
    EXPECT_EQ(back.At(glow).RenderHook, 1);
    EXPECT_EQ(Only(back).State, 0);

    // Steps of an eighth of a second keep the phases exact.
    const float dt = 0.125f;
    // A hold serves one update, so it is renewed before each step. The first update without it
    // starts the fade, as the end of this test shows.
    back.HoldGlow(key);
    back.UpdateGlows(dt);
    EXPECT_EQ(Only(back).State, 1);
    for (int i = 0; i < 2; ++i)
    {
        back.HoldGlow(key);
        back.UpdateGlows(dt);
        EXPECT_EQ(Only(back).State, 1);
        EXPECT_EQ(back.At(glow).Visible, 1);
        EXPECT_GT(Only(back).Intensity, 0.0f);
        EXPECT_EQ(Only(back).Pulse, 0.0f) << "no overlay strength while appearing";
    }
    // The fourth held step completes the appearance: 4 * 0.125 = 0.5 seconds from the first update
    // to full intensity. The pulse begins in this same step.
    back.HoldGlow(key);
    back.UpdateGlows(dt);
    EXPECT_EQ(Only(back).State, 2);
    EXPECT_FLOAT_EQ(Only(back).Intensity, 1.0f);
    EXPECT_GT(Only(back).Pulse, 0.0f);

    // A full rise and fall of the pulse takes a second.
    for (int i = 0; i < 8; ++i)
    {
        back.HoldGlow(key);
        back.UpdateGlows(dt);
        // Rise and fall take four steps each. The step that entered state 2 was the first of the
        // rise, so i = 0, 1 and 2 finish it and the direction turns to 0 at i = 2. Four steps of
        // falling turn it back to 1 at i = 6.
        EXPECT_FLOAT_EQ(Only(back).PulseDirection, i >= 2 && i < 6 ? 0.0f : 1.0f) << i;
    }
    EXPECT_EQ(Only(back).State, 2);

    // Let go: it fades and goes off, then hides.
    back.UpdateGlows(dt);
    EXPECT_EQ(Only(back).State, -1);
    for (int i = 0; i < 2; ++i)
    {
        back.UpdateGlows(dt);
        EXPECT_EQ(Only(back).State, -1);
    }
    back.UpdateGlows(dt);
    EXPECT_EQ(Only(back).State, 0);
    // The entry is checked as hidden after one further update in state 0. The record and the
    // render mode stay, so a later hold can light the glow again.
    back.UpdateGlows(dt);
    EXPECT_EQ(back.At(glow).Visible, 0);
    EXPECT_EQ(back.At(glow).RenderMode, 1) << "off, not removed";
}

TEST_F(Sparkles, StopGlowFromEveryState)
{
    struct SCase
    {
        int state;
        bool removed;
        // The state expected after StopGlow. A glow that is off is removed at once; the others go
        // to -2, the fade that ends in removal, and one already there stays there.
        int after;
    } cases[] = {{0, true, 0}, {1, false, -2}, {2, false, -2}, {-1, false, -2}, {-2, false, -2}};
    for (const SCase& c : cases)
    {
        back.Glows().clear();
        const int key = back.Add(L"", L"");
        const int glow = back.Add(L"", L"");
        back.AddGlow(key, glow);
        back.Glows().front().State = c.state;
        back.Glows().front().Phase = 0.5f;
        back.StopGlow(key);
        if (c.removed)
        {
            EXPECT_TRUE(back.Glows().empty()) << c.state;
            EXPECT_EQ(back.At(glow).Visible, 0);
            EXPECT_EQ(back.At(glow).RenderMode, 0);
            EXPECT_EQ(back.At(glow).RenderHook, 0);
            continue;
        }
        EXPECT_EQ(Only(back).State, c.after) << c.state;
        // A fully lit glow starts its fade from phase 1, whatever its phase was. The other states
        // keep their 0.5, so a half-faded glow goes on from where it is without a jump.
        EXPECT_FLOAT_EQ(Only(back).Phase, c.state == 2 ? 1.0f : 0.5f) << c.state;
    }
}

TEST_F(Sparkles, AGlowBeingRemovedIgnoresHoldAndBlinkUntilItIsGone)
{
    const int key = back.Add(L"S_key", L"");
    const int glow = back.Add(L"S_key_sel", L"");
    back.AddGlow(key, glow);
    // One held update takes the glow out of state 0, because StopGlow would otherwise remove the
    // record immediately and there would be no fade to test.
    back.HoldGlow(key);
    back.UpdateGlows(0.1f);
    back.StopGlow(key);
    ASSERT_EQ(Only(back).State, -2);
    back.HoldGlow(key);
    back.BlinkGlow(key);
    back.HoldAllGlows();
    EXPECT_EQ(Only(back).Hold, 0);
    EXPECT_EQ(Only(back).Blink, 0);
    back.AddGlow(key, glow);
    EXPECT_EQ(Only(back).State, -2) << "AddGlow leaves a record being removed alone";

    // Half a second is enough to finish the fade, since the glow had appeared for just a tenth of
    // a second. The record then goes and the entry loses its hook.
    back.UpdateGlows(0.5f);
    EXPECT_TRUE(back.Glows().empty());
    EXPECT_EQ(back.At(glow).Visible, 0);
    EXPECT_EQ(back.At(glow).RenderHook, 0);
}

TEST_F(Sparkles, AddGlowOnALitKeySendsItFadingAndHoldingBringsItBack)
{
    const int key = back.Add(L"S_key", L"");
    const int glow = back.Add(L"S_key_sel", L"");
    // An entry index of -1 means there is no glow to show, so no record is made.
    back.AddGlow(key, -1);
    EXPECT_TRUE(back.Glows().empty());
    back.AddGlow(key, glow);
    back.Glows().front().State = 2;
    back.AddGlow(key, glow);
    EXPECT_EQ(Only(back).State, -1);
    back.BlinkGlow(key);
    EXPECT_EQ(Only(back).Blink, 3);
    // No hold is given here: the blink request alone turns the fade back into an appearance.
    back.UpdateGlows(0.1f);
    EXPECT_EQ(Only(back).State, 1);

    // A key drawn on top puts its glow on top too.
    back.At(key).RenderMode = 2;
    back.UpdateGlows(0.1f);
    EXPECT_EQ(back.At(glow).RenderMode, 3);
}

TEST_F(Sparkles, ABlinkingGlowTintsRedAtAFifthOfTheOverlayStrength)
{
    const int key = back.Add(L"S_key", L"");
    auto* model = new qelgame::CStaticObject3D(core);
    const int glow = back.Add(L"S_key_sel", L"", model);
    back.AddGlow(key, glow);
    // The reference points into the scene's vector, so no glow may be added while it is in use.
    // The fields are set by hand to skip the appearance and get round numbers.
    SGlow& g = back.Glows().front();
    g.State = 2;
    g.Intensity = 1.0f;
    g.Pulse = 0.5f;
    back.SetGlowIntensity(0.8f);

    // Copied by value, so that later material changes cannot alter what is compared against.
    const D3DMATERIAL9 before = scene.rs.GetMaterial();
    EXPECT_EQ(back.RenderGlow(model), 1);
    EXPECT_FLOAT_EQ(scene.rs.GetMaterial().Diffuse.r, before.Diffuse.r) << "not blinking: no tint";

    back.BlinkGlow(key);
    EXPECT_EQ(back.RenderGlow(model), 1);
    const D3DMATERIAL9& tint = scene.rs.GetMaterial();
    EXPECT_FLOAT_EQ(tint.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.Diffuse.g, 0.0f);
    // The strength is the scene's glow intensity times the pulse times a fifth: 0.8 * 0.5 * 0.2 =
    // 0.08, with the record's own intensity at 1.
    EXPECT_FLOAT_EQ(tint.Diffuse.a, 0.8f * 0.5f * 0.2f);
    EXPECT_FLOAT_EQ(tint.Ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.Ambient.a, 0.8f * 0.5f * 0.2f);

    qelgame::CStaticObject3D stranger(core);
    // An object that belongs to no glow is answered with 0, which differs from the 1 given for a
    // glow drawn with or without a tint.
    EXPECT_EQ(back.RenderGlow(&stranger), 0);
}
