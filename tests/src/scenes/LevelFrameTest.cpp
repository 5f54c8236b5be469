// The level frame: the fixed update and drawing orders, the modal branches, the reduced frames, the
// sparkle systems in expert play, and the clip faded out over a starting level.

#include "engine/objects/MouseCursor.h"
#include "engine/particles/ParticleSystem.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/minigame/BaseMiniGame.h"
#include "src/scenes/BaseRolik.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <gtest/gtest.h>

using merrow::test::CFilled;
using merrow::test::CTestRegion;
using merrow::test::SEventLog;
using Events = std::vector<std::string>;

namespace
{
// Logs a tagged entry instead of simulating or drawing. The tag lets two instances share one log
// and still be told apart, as "sparkles" and "sparkles2" are below.
class CRecordingParticles : public qelgame::CParticleSystem
{
public:
    CRecordingParticles(qelgame::CGameCore* core, SEventLog& log, std::string tag)
        : qelgame::CParticleSystem(core), mLog(log), mTag(std::move(tag))
    {
    }
    int Update(float, qelgame::CMouseCursor*) override
    {
        mLog.Add(mTag + " update");
        return 0;
    }
    int Render() override
    {
        mLog.Add(mTag + " render");
        return 0;
    }

private:
    // Held by reference, so the log has to outlive the particle system that writes to it.
    SEventLog& mLog;
    std::string mTag;
};

// A panel that records the level's calls in the same log as the level's own steps, so one list
// shows how the two interleave. It owns the two particle systems it hands out.
class CRecordingPanel : public CGamePanel
{
public:
    CRecordingPanel(qelgame::CGameCore* core, SEventLog& log)
        : CGamePanel(core), mLog(log), mParticles(core, log, "sparkles"), mParticles2(core, log, "sparkles2")
    {
    }
    int Update(float, qelgame::CMouseCursor*) override
    {
        mLog.Add("panel Update");
        return 0;
    }
    int Render() override
    {
        mLog.Add("panel Render");
        return 0;
    }
    void Reset() override { mLog.Add("panel Reset"); }
    // The two getters log nothing, so the level can fetch the systems at any point without
    // disturbing an expected order.
    qelgame::CParticleSystem* GetSceneParticles() override { return &mParticles; }
    qelgame::CParticleSystem* GetSceneParticles2() override { return &mParticles2; }
    // The kind is part of the entry, so an expected "panel SetCursorKind 0" fails when the level
    // asks for another kind. The two objects passed along are ignored.
    int SetCursorKind(int kind, qelgame::CBaseGeometryObject*, qelgame::CTriangleObject3D*) override
    {
        mLog.Add("panel SetCursorKind " + std::to_string(kind));
        return 1;
    }
    void UpdateAnimations(float, qelgame::CMouseCursor*) override { mLog.Add("panel UpdateAnimations"); }
    void RenderEffects() override { mLog.Add("panel RenderEffects"); }
    // The result tells the level whether the hint effect goes on: after a 1 it is drawn again next
    // frame, after a 0 this was its last draw.
    int RenderHints(const qelmath::Mat4<float>&) override
    {
        mLog.Add("panel RenderHints");
        return mHintsRunning;
    }
    // Returns 0 each time, so the morph effect reports its end on its first draw and lasts for a
    // single frame.
    int RenderMorphEffect() override
    {
        mLog.Add("panel RenderMorphEffect");
        return 0;
    }
    void RenderPredmetInHand() override { mLog.Add("panel RenderPredmetInHand"); }
    void StopHints() override { mLog.Add("panel StopHints"); }

    int mHintsRunning = 0;

private:
    SEventLog& mLog;
    CRecordingParticles mParticles;
    CRecordingParticles mParticles2;
};

// A level that logs every step of its frame, then runs the level's own step.
class CFrameLevel : public CFilled<CBaseLevel>
{
public:
    CFrameLevel(qelgame::CGameCore* core, SEventLog& log) : CFilled<CBaseLevel>(core), mLog(log) {}

    // The base step still runs, so whatever it asks of the panel can appear in the log right after
    // this entry.
    void ResetCursor() override
    {
        Log("ResetCursor", [&] { CBaseLevel::ResetCursor(); });
    }
    void UpdatePendingLines(float dt) override
    {
        Log("UpdatePendingLines", [&] { CBaseLevel::UpdatePendingLines(dt); });
    }
    // Most steps from here on are only logged. Their base versions do not run, so they cannot add
    // entries or change the level's state during a frame.
    void UpdateSparkles(float) override { mLog.Add("UpdateSparkles"); }
    // The base picking runs and its result is passed on, so the rest of the frame sees the real
    // answer.
    int UpdatePicking(float dt, qelgame::CMouseCursor* cursor) override
    {
        mLog.Add("UpdatePicking");
        return CBaseLevel::UpdatePicking(dt, cursor);
    }
    // The entry tells whether the scene was given a cursor: a full frame passes one, a passive
    // update none. The base has to run, because the sparkle updates and the fading of the clip are
    // reached through it.
    void UpdateScene(float dt, qelgame::CMouseCursor* cursor) override
    {
        mLog.Add(std::string("UpdateScene ") + (cursor ? "cursor" : "none"));
        CBaseLevel::UpdateScene(dt, cursor);
    }
    // The force flag goes into the entry, since it differs between frames: 0 in a full update, 1
    // in a passive one.
    void UpdateCamera(float, int force) override { mLog.Add("UpdateCamera " + std::to_string(force)); }
    // The scale is cut to a whole number, so 1.0 logs as 1, and so would 1.5. Only whole scales
    // can be told apart here.
    void UpdateAlphaFades(float, float scale) override
    {
        mLog.Add("UpdateAlphaFades " + std::to_string(int(scale)));
    }
    void UpdateHook(float) override { mLog.Add("UpdateHook"); }
    void UpdatePauseEvent(float) override { mLog.Add("UpdatePauseEvent"); }
    void UpdatePathObjects(float) override { mLog.Add("UpdatePathObjects"); }
    void UpdateShade(float) override { mLog.Add("UpdateShade"); }
    void UpdateMiniGame(float, qelgame::CMouseCursor*) override { mLog.Add("UpdateMiniGame"); }
    void UpdateRegionState(float, qelgame::CMouseCursor*) override { mLog.Add("UpdateRegionState"); }
    void UpdateScreenFade(float) override { mLog.Add("UpdateScreenFade"); }
    void UpdateGlows(float) override { mLog.Add("UpdateGlows"); }
    void UpdateAmbientSounds(float) override { mLog.Add("UpdateAmbientSounds"); }
    void UpdateMusik(float) override { mLog.Add("UpdateMusik"); }
    void UpdateSounds() override { mLog.Add("UpdateSounds"); }
    void UpdateHintWindow(float, qelgame::CMouseCursor*) override { mLog.Add("UpdateHintWindow"); }
    void UpdateItemWindow(float, int) override { mLog.Add("UpdateItemWindow"); }
    void UpdateObjects(float) override { mLog.Add("UpdateObjects"); }

    // The argument separates the two passes of one frame: pass 0 comes before the sparkles, pass 1
    // after the panel.
    void RenderObjects(int top) override { mLog.Add("RenderObjects " + std::to_string(top)); }
    void ClearPortalArrowMarks() override { mLog.Add("ClearPortalArrowMarks"); }
    void RenderShade() override { mLog.Add("RenderShade"); }
    void RenderZoomFrame() override { mLog.Add("RenderZoomFrame"); }
    void RenderOpenRegion() override { mLog.Add("RenderOpenRegion"); }
    void RenderItemWindow() override { mLog.Add("RenderItemWindow"); }
    void RenderOpenRegionLate() override { mLog.Add("RenderOpenRegionLate"); }
    void RenderHintWindow() override { mLog.Add("RenderHintWindow"); }
    void RenderScreenFade() override { mLog.Add("RenderScreenFade"); }
    // The base runs here because the clip and the item in hand are drawn inside it. The last clip
    // test calls this method alone and finds both in the log.
    void RenderClipFrame() override
    {
        Log("RenderClipFrame", [&] { CBaseLevel::RenderClipFrame(); });
    }
    void RenderMiniGame() override { mLog.Add("RenderMiniGame"); }
    // Records the flag of a started event without running the base, so a test sees that the event
    // was started but none of its effects.
    void StartEvent(int flag) override { mLog.Add("StartEvent " + std::to_string(flag)); }

    // These accessors return references to the level's own pointers and flags, so a test can put a
    // region, an episode or an effect in place without the steps that normally lead there.
    CBaseRegion*& OpenRegionRef() { return mOpenRegion; }
    CBaseEpisod*& EpisodeRef() { return mEpisode; }
    int NoPanel() const { return mNoPanel; }
    int& MorphFlag() { return mHintRenderFlag; }

private:
    // Logs the name before calling the base, so entries made inside the base step follow the step
    // that caused them.
    template <class F> void Log(const char* what, F base)
    {
        mLog.Add(what);
        base();
    }
    SEventLog& mLog;
};

// Claims a modal mini-game without having one, which is enough to make the level take its region
// branch.
class CModalRegion : public CTestRegion
{
public:
    using CTestRegion::CTestRegion;
    bool IsModalMiniGame() override { return true; }
};

struct LevelFrame : merrow::test::SSceneFixture
{
    LevelFrame()
    {
        // The panel has to be set before StartBack, because the level takes its sparkle systems
        // from the panel when it starts.
        mGamePanel = &panel;
        level.SetName(L"Level_1");
        level.StartBack(0);
        // Drops what the start itself logged, so each test begins with an empty log.
        log.Clear();
    }
    ~LevelFrame() override
    {
        // This body runs before the members are destroyed, so neither pointer is left referring to
        // a panel or clip that is gone.
        mGamePanel = nullptr;
        mLevelRolik = nullptr;
    }
    // Runs one full update and returns only its entries. The result is a copy, so a later call
    // that clears the log does not change it.
    Events Frame()
    {
        log.Clear();
        level.Update(0.016f, &cursor);
        return log.events;
    }
    Events Draw()
    {
        log.Clear();
        level.Render();
        return log.events;
    }

    // The log is declared first because the panel and the level keep references to it: members are
    // built in this order and destroyed in reverse.
    SEventLog log;
    qelgame::CMouseCursor cursor{core};
    CRecordingPanel panel{core, log};
    CFrameLevel level{core, log};
};

// The whole log of one update with a panel, a cursor and no pending event. Other tests derive
// their expectations from it with Without, so a new step in the frame needs to be added only here.
const Events kUpdateOrder = {
    "ResetCursor",       "panel SetCursorKind 0", "UpdatePendingLines",  "UpdateSparkles",
    "UpdatePicking",     "UpdateScene cursor",    "sparkles update",     "sparkles2 update",
    "UpdateCamera 0",    "UpdateAlphaFades 1",    "UpdateHook",          "UpdatePauseEvent",
    "UpdatePathObjects", "UpdateShade",           "UpdateMiniGame",      "UpdateRegionState",
    "UpdateScreenFade",  "UpdateGlows",           "UpdateAmbientSounds", "UpdateMusik",
    "UpdateSounds",      "UpdateHintWindow",      "UpdateItemWindow",    "panel Update"};

// The second sparkle system is drawn before the first, the reverse of the update order. The item
// in hand follows RenderClipFrame because that step draws it.
const Events kRenderOrder = {"RenderObjects 0",           "sparkles2 render",     "sparkles render",
                             "ClearPortalArrowMarks",     "RenderShade",          "RenderZoomFrame",
                             "RenderOpenRegion",          "panel Render",         "RenderObjects 1",
                             "RenderItemWindow",          "RenderOpenRegionLate", "panel RenderEffects",
                             "RenderHintWindow",          "RenderScreenFade",     "RenderClipFrame",
                             "panel RenderPredmetInHand", "RenderMiniGame"};

// Takes the list by value, so the shared constants stay whole. Dropping "panel Update" from the 24
// update entries leaves 23, in the same order.
Events Without(Events all, const std::vector<std::string>& drop)
{
    // Each name removes all equal entries. A name that is not in the list removes nothing, so a
    // misspelt one shows up as a failed comparison.
    for (const std::string& d : drop)
        all.erase(std::remove(all.begin(), all.end(), d), all.end());
    return all;
}
} // namespace

TEST_F(LevelFrame, StartTakesThePanelsSparkleSystems)
{
    mGamePanel = &panel;
    log.Clear();
    level.StartBack(1);
    // The reset has to be the first thing logged, ahead of any other call to the panel.
    EXPECT_EQ(log.events.front(), "panel Reset");
    EXPECT_EQ(level.PanelParticles(), panel.GetSceneParticles());
    EXPECT_EQ(level.PanelParticles2(), panel.GetSceneParticles2());
    EXPECT_FLOAT_EQ(level.GetClipFrameAlpha(), 1.0f);
}

TEST_F(LevelFrame, AQueuedEventStartsOnlyWhenTheQueueWasIdle)
{
    level.QueueEvent(BACK_EVENT_PAUSE, 3);
    level.QueueEvent(BACK_EVENT_CAMERA_MOVE, 4);
    // The first event found an empty queue and was started with its flag 3. The second only waits
    // behind it, so there is no "StartEvent 4".
    EXPECT_EQ(log.events, (Events{"StartEvent 3"}));
    EXPECT_EQ(level.Events(), (std::deque<int>{BACK_EVENT_PAUSE, BACK_EVENT_CAMERA_MOVE}));
}

TEST_F(LevelFrame, PlainFrameRunsTheFixedOrder)
{
    EXPECT_EQ(Frame(), kUpdateOrder);
    EXPECT_EQ(Draw(), kRenderOrder);
}

TEST_F(LevelFrame, HintAndMorphEffectsDrawWhileTheirFlagsLast)
{
    level.HintEffectFlag() = 1;
    level.MorphFlag() = 1;
    panel.mHintsRunning = 1;
    Events expected = kRenderOrder;
    // Both effects belong right after entry 0, "RenderObjects 0", and before the sparkles.
    expected.insert(expected.begin() + 1, {"panel RenderHints", "panel RenderMorphEffect"});
    EXPECT_EQ(Draw(), expected);
    // The morph effect reported its end: only the hint effect is drawn next frame, until it ends too.
    panel.mHintsRunning = 0;
    // Entry 2 is the morph effect, after "RenderObjects 0" and the hints.
    expected.erase(expected.begin() + 2);
    // RenderHints returns 0 during this draw, yet its entry is still there: the flag is taken from
    // the result, so it counts from the next draw on.
    EXPECT_EQ(Draw(), expected);
    EXPECT_EQ(Draw(), kRenderOrder);
}

TEST_F(LevelFrame, ExpertPlayUpdatesTheSparklesButNeverDrawsThem)
{
    mCurrentProfile.Difficulty = 2;
    EXPECT_EQ(Frame(), kUpdateOrder);
    // Only the two render entries go. The update above is compared with the full order, so both
    // systems keep advancing.
    EXPECT_EQ(Draw(), Without(kRenderOrder, {"sparkles render", "sparkles2 render"}));
}

TEST_F(LevelFrame, AModalMiniGameTakesTheWholeFrame)
{
    CBaseMiniGame overlay(core);
    // The event is pushed straight into the queue, past QueueEvent, so the overlay can be set by
    // hand. The modal frame needs both the event in front and an overlay.
    level.Events().push_back(BACK_EVENT_MINI_GAME);
    level.MiniGame() = &overlay;
    // No panel, dialog, sound or delayed line advances.
    EXPECT_EQ(Frame(), (Events{"UpdateMiniGame"}));
    EXPECT_EQ(Draw(), (Events{"RenderMiniGame"}));

    // The event without an overlay is no modal frame: the mini-game step stays in its place.
    level.MiniGame() = nullptr;
    EXPECT_EQ(Frame(), kUpdateOrder);
    // While it runs, the item in hand is not drawn over it.
    EXPECT_EQ(Draw(), Without(kRenderOrder, {"panel RenderPredmetInHand"}));
}

TEST_F(LevelFrame, AModelessMiniGameLeavesTheFrameItsOrder)
{
    // Differs from the overlay of the previous test only in IsModal, so the changed frame can be
    // put down to that answer alone.
    struct CModeless : CBaseMiniGame
    {
        using CBaseMiniGame::CBaseMiniGame;
        int IsModal() override { return 0; }
    } overlay(core);
    level.Events().push_back(BACK_EVENT_MINI_GAME);
    level.MiniGame() = &overlay;
    EXPECT_EQ(Frame(), kUpdateOrder);
    EXPECT_EQ(Draw(), Without(kRenderOrder, {"panel RenderPredmetInHand"}));
    // The overlay is local and ends with this body, while the level lives on in the fixture, so
    // the pointer is cleared first.
    level.MiniGame() = nullptr;
}

TEST_F(LevelFrame, ARegionsModalMiniGameTakesTheWholeFrame)
{
    CModalRegion region(core);
    level.OpenRegionRef() = &region;
    level.Events().push_back(BACK_EVENT_REGION_OPEN);
    EXPECT_EQ(Frame(), (Events{"UpdateRegionState"}));
    EXPECT_EQ(Draw(), (Events{"RenderOpenRegion"}));
    // Without an open region the full order returns, although the test removes nothing from the
    // queue itself.
    level.OpenRegionRef() = nullptr;
    EXPECT_EQ(Frame(), kUpdateOrder);
}

TEST_F(LevelFrame, ReducedFrames)
{
    CBaseRolik clip(core);
    mLevelRolik = &clip;
    EXPECT_EQ(Frame(), Without(kUpdateOrder, {"panel Update"})) << "the panel waits while a clip plays over";

    log.Clear();
    level.RenderNoPanel();
    // This drawing leaves out the clip frame as well as the panel, and with the clip frame goes
    // the item in hand that is drawn inside it.
    EXPECT_EQ(log.events, Without(kRenderOrder, {"panel Render", "panel RenderEffects", "RenderClipFrame",
                                                 "panel RenderPredmetInHand"}));
    // The flag must be back at 0 after the call, or later ordinary draws would lose their panel
    // too.
    EXPECT_EQ(level.NoPanel(), 0);

    log.Clear();
    level.UpdatePassive(0.016f, &cursor);
    // A cursor is passed in, but the scene gets none, the camera update is forced, and the panel
    // runs only its animations instead of a full update.
    EXPECT_EQ(log.events, (Events{"UpdateObjects", "UpdateScene none", "sparkles update", "sparkles2 update",
                                  "UpdateCamera 1", "panel UpdateAnimations"}));
    log.Clear();
    level.RenderLight();
    EXPECT_EQ(log.events, (Events{"RenderObjects 0", "panel Render", "panel RenderEffects"}));
    log.Clear();
    level.UpdateSceneObjects(0.016f);
    EXPECT_EQ(log.events, (Events{"UpdateObjects"}));

    // Without a panel the frame skips the panel's steps and goes on.
    mGamePanel = nullptr;
    mLevelRolik = nullptr;
    // The sparkles still update without a panel, because the level kept the pointers it took when
    // it started.
    EXPECT_EQ(Frame(), Without(kUpdateOrder, {"panel SetCursorKind 0", "panel Update"}));
}

namespace
{
// A clip that counts its updates instead of logging them, and records the alpha it has at the
// moment it is drawn and the flags it is unloaded with.
class CRecordingClip : public CBaseRolik
{
public:
    CRecordingClip(qelgame::CGameCore* core, SEventLog& log) : CBaseRolik(core), mLog(log) {}
    int Update(float, qelgame::CMouseCursor*) override
    {
        ++updates;
        return 0;
    }
    int Render() override
    {
        // std::to_string writes a float with six decimals, so an alpha of 0.5 is logged as "clip
        // render 0.500000".
        mLog.Add("clip render " + std::to_string(GetAlpha()));
        return 0;
    }
    int UnLoad(int flags) override
    {
        mLog.Add("clip unload " + std::to_string(flags));
        return 1;
    }
    int updates = 0;

private:
    SEventLog& mLog;
};

struct LevelClip : LevelFrame
{
    // Seconds until the clip is released, stepping 0.1 s; -1 when it is not within 20 s.
    float RunUntilReleased(float timeToHide, float* alphaAt3 = nullptr)
    {
        CRecordingClip clip(core, log);
        clip.TimeToHide = timeToHide;
        mLevelRolik = &clip;
        // The level is started after the clip is in place, and the start sets the clip's alpha
        // back to 1.
        level.StartBack(1);
        float t = 0.0f;
        // 200 steps of 0.1 s make the 20 s limit. The loop ends early once the level clears the
        // clip pointer.
        for (int i = 1; i <= 200 && mLevelRolik; ++i)
        {
            level.UpdateScene(0.1f, nullptr);
            // Computed from the step number instead of summed up, so rounding errors do not pile
            // up. Step 30 is 3.0 s, where alphaAt3 is read.
            t = 0.1f * static_cast<float>(i);
            if (alphaAt3 && i == 30)
                *alphaAt3 = level.GetClipFrameAlpha();
        }
        // Has to be read before the pointer is cleared below, or every run would count as
        // released.
        const bool released = !mLevelRolik;
        mLevelRolik = nullptr;
        return released ? t : -1.0f;
    }
};
} // namespace

TEST_F(LevelClip, FadesOverItsHideTimeAndIsReleasedTwoSecondsLater)
{
    float alphaAt3 = -9.0f;
    const float released = RunUntilReleased(3.0f, &alphaAt3);
    EXPECT_NEAR(alphaAt3, 0.0f, 1e-4);
    // Three seconds of fading plus two of waiting make 5.0 s. The bounds leave room for a step or
    // two of 0.1 s.
    EXPECT_GT(released, 4.95f);
    EXPECT_LT(released, 5.25f);
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "clip unload 3"), log.events.end());
}

TEST_F(LevelClip, NoPositiveHideTimeHidesAtOnce)
{
    // Without the guard a hide time of 0 divides by zero and -1 makes the alpha rise: never released.
    for (float hide : {0.0f, -1.0f})
    {
        SCOPED_TRACE(hide);
        const float released = RunUntilReleased(hide);
        // With no fading time only the two-second wait is left, so the release is expected near
        // 2.0 s for both values.
        EXPECT_GT(released, 1.95f);
        EXPECT_LT(released, 2.25f);
    }
}

TEST_F(LevelClip, WaitsWhileTheEpisodeFadesOutBeforeAClip)
{
    CBaseEpisod episode;
    level.EpisodeRef() = &episode;
    CRecordingClip clip(core, log);
    mLevelRolik = &clip;
    level.StartBack(1);
    log.Clear();

    // In this mode the level has to hold the clip back. The 50 steps make 5 s, as long as the
    // whole fade and wait of a clip with a hide time of 3 s.
    episode.mMode = 10;
    for (int i = 0; i < 50; ++i)
        level.UpdateScene(0.1f, nullptr);
    log.Clear();
    level.RenderClipFrame();
    EXPECT_FLOAT_EQ(level.GetClipFrameAlpha(), 1.0f);
    EXPECT_EQ(clip.updates, 0);
    EXPECT_EQ(mLevelRolik, &clip);
    EXPECT_EQ(log.events, (Events{"RenderClipFrame", "panel RenderPredmetInHand"})) << "not drawn either";

    // Any held-back time must not be made up: after one step of 1 s the alpha is 0.5, and the clip
    // has been updated once.
    episode.mMode = 1;
    level.UpdateScene(1.0f, nullptr);
    EXPECT_FLOAT_EQ(level.GetClipFrameAlpha(), 0.5f);
    EXPECT_EQ(clip.updates, 1);
    log.Clear();
    level.RenderClipFrame();
    // The clip is drawn with the level's alpha of 0.5, and its own alpha is 1 again afterwards.
    EXPECT_EQ(log.events, (Events{"RenderClipFrame", "clip render 0.500000", "panel RenderPredmetInHand"}));
    EXPECT_FLOAT_EQ(clip.GetAlpha(), 1.0f) << "given back after the draw";
    level.EpisodeRef() = nullptr;
}
