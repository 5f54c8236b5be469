// Scene sounds and fades: the random-sound groups, the global ambient volumes, the shade and the
// screen fade, and the forwarders of a scene without sound managers.

#include "engine/base/GameRand.h"
#include "engine/objects/StaticObject3D.h"
#include "tests/src/scenes/ActionTestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace merrow::test;

namespace
{
// Opens the fade states and the sound groups to the tests by reference, so they can plant fade
// objects, read states and clear groups. The played sounds are read from the list named sounds
// that comes with CActionBack.
class CSoundBack : public CActionBack
{
public:
    using CActionBack::CActionBack;
    SBackFade& Shade() { return mShade; }
    SBackFade& ScreenFade() { return mScreenFade; }
    std::vector<SAmbientSoundGroup>& Groups() { return mRandomSounds; }
};

// The scene draws its fades through two static models that belong to the fixture. Tests advance
// time by calling the update methods with chosen steps and then read the models' alpha or the
// recorded sounds.
struct SceneSounds : SSceneFixture
{
    SceneSounds()
    {
        back.Shade().Object = &shade;
        back.ScreenFade().Object = &screen;
    }
    // Adds the group through an action line, the way a scene script does: par_i1 is the number of
    // variants, par_f1 and par_f2 the shortest and longest wait.
    void AddGroup(const std::wstring& name, int count, float least, float greatest)
    {
        SActionLine line = Line(EActionName::Add, EActionType::AmbientSoundGroup, name);
        line.par_i1 = count;
        line.par_f1 = least;
        line.par_f2 = greatest;
        back.ExecuteActionLine(line, ACTION_RUN_NORMAL, 1);
    }
    // The frames (counted from 1) in which a sound played, over frames of dt.
    std::vector<int> PlayFrames(int frames, float dt)
    {
        std::vector<int> at;
        for (int i = 1; i <= frames; ++i)
        {
            // A frame counts once when the list of sounds has grown, however many sounds were
            // added in it.
            const std::size_t before = back.sounds.size();
            back.UpdateAmbientSounds(dt);
            if (back.sounds.size() != before)
                at.push_back(i);
        }
        return at;
    }
    // Queues a pause event that a single UpdatePauseEvent(10.0f) is enough to end.
    void Pause()
    {
        SActionLine line = Line(EActionName::Run, EActionType::Pause, L"");
        line.par_i1 = 10000;
        back.ExecuteActionLine(line, ACTION_RUN_NORMAL, 1);
    }

    CLogCapture log;
    CSoundBack back{core};
    qelgame::CStaticObject3D shade{core};
    qelgame::CStaticObject3D screen{core};
};
} // namespace

TEST_F(SceneSounds, AGroupPlaysItsNumberedVariantsOnlyAndACountOf0PlaysNothing)
{
    // A fixed seed makes the random waits and variants the same on each run.
    qelcore::GameSrand(99);
    AddGroup(L"AS_bird", 3, 0.1f, 0.3f);
    AddGroup(L"AS_bird", 5, 9.0f, 9.0f);
    AddGroup(L"AS_silent", 0, 0.1f, 0.2f);
    ASSERT_EQ(back.Groups().size(), 2u);
    EXPECT_EQ(back.Groups()[0].Count, 3) << "the first group of a name stays";
    EXPECT_FLOAT_EQ(back.Groups()[0].Volume, 1.0f) << "no volume given";

    std::set<float> silentIntervals;
    for (int i = 0; i < 400; ++i)
    {
        back.UpdateAmbientSounds(0.05f);
        // Index 1 is "AS_silent", because the second "AS_bird" line added no group.
        silentIntervals.insert(back.Groups()[1].Interval);
    }
    const std::set<std::wstring> played(back.sounds.begin(), back.sounds.end());
    EXPECT_EQ(played, (std::set<std::wstring>{L"AS_bird_01", L"AS_bird_02", L"AS_bird_03"}));
    // 400 steps of 0.05 are 20 seconds. A wait of at most 0.3 takes no more than about 7 steps, so
    // at least 57 plays are expected.
    EXPECT_GT(back.sounds.size(), 50u);
    EXPECT_GT(silentIntervals.size(), 10u) << "the silent group keeps drawing intervals";

    SActionLine remove = Line(EActionName::Delete, EActionType::AmbientSoundGroup, L"AS_bird");
    back.ExecuteActionLine(remove, ACTION_RUN_NORMAL, 1);
    ASSERT_EQ(back.Groups().size(), 1u);
    EXPECT_EQ(back.Groups()[0].Name, L"AS_silent");
}

// A wait ends on a whole frame: 0.45 at 0.1 per frame takes 4.5 frames, so the sound comes every
// 5th. The first wait is random and may be shorter, hence the several seeds. A first play by frame
// 5 leaves room for at least 7 in 40 frames.
TEST_F(SceneSounds, EqualBoundsPlayAtAFixedPeriodAfterAShorterFirstWait)
{
    for (unsigned seed : {1u, 2u, 3u, 40u})
    {
        qelcore::GameSrand(seed);
        // Without this, the group of the previous seed would stay, since adding a name that exists
        // changes nothing.
        back.Groups().clear();
        back.sounds.clear();
        AddGroup(L"AS_drop", 1, 0.45f, 0.45f);
        const std::vector<int> frames = PlayFrames(40, 0.1f);
        ASSERT_GE(frames.size(), 7u);
        EXPECT_LE(frames[0], 5) << seed;
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i] - frames[i - 1], 5) << seed;
    }
}

// A volume of -1 is the answer for a name without an entry. Setting "AS_wind" twice keeps the
// later 0.7, and one removal is enough to bring back -1.
TEST_F(SceneSounds, GlobalAmbientVolumesKeepOneEntryPerName)
{
    EXPECT_FLOAT_EQ(back.GetGlobalAmbientVolume(L"AS_wind"), -1.0f);
    back.SetGlobalAmbientVolume(L"AS_wind", 0.3f);
    back.SetGlobalAmbientVolume(L"AS_rain", 0.2f);
    back.SetGlobalAmbientVolume(L"AS_wind", 0.7f);
    EXPECT_FLOAT_EQ(back.GetGlobalAmbientVolume(L"AS_wind"), 0.7f);
    EXPECT_FLOAT_EQ(back.GetGlobalAmbientVolume(L"as_wind"), -1.0f) << "names compare exactly";
    back.RemoveGlobalAmbientVolume(L"AS_wind");
    EXPECT_FLOAT_EQ(back.GetGlobalAmbientVolume(L"AS_wind"), -1.0f);
    EXPECT_FLOAT_EQ(back.GetGlobalAmbientVolume(L"AS_rain"), 0.2f);
}

// A full fade takes 0.25 seconds, so a step of 0.125 moves the shade half way: 0.3 of the asked
// 0.6. The state is 2 when shown, -1 while fading out and 0 when hidden.
TEST_F(SceneSounds, AShadeOutHoldsForItsDelayThenFadesAndTurnsBackWithoutAJump)
{
    back.StartShadeIn(0.6f);
    back.UpdateShade(0.125f);
    EXPECT_FLOAT_EQ(shade.GetAlpha(), 0.3f);
    back.UpdateShade(0.125f);
    EXPECT_EQ(back.Shade().State, 2);
    EXPECT_FLOAT_EQ(shade.GetAlpha(), 0.6f);

    back.StartShadeOut(1.0f);
    // Eight steps of 0.125 add up to exactly the 1.0 delay, as the step has an exact binary form.
    // The alpha holds through all of them and first drops on the ninth.
    for (int i = 0; i < 8; ++i)
    {
        back.UpdateShade(0.125f);
        EXPECT_FLOAT_EQ(shade.GetAlpha(), 0.6f) << i;
    }
    back.UpdateShade(0.125f);
    EXPECT_FLOAT_EQ(shade.GetAlpha(), 0.3f);
    EXPECT_EQ(back.Shade().State, -1);

    // Turned back half way: it rises from where it is.
    back.StartShadeIn(0.6f);
    // A step of zero time shows the alpha right after the turn, before the fade moves on: still
    // 0.3, not 0 or 0.6.
    back.UpdateShade(0.0f);
    EXPECT_FLOAT_EQ(shade.GetAlpha(), 0.3f);
    back.UpdateShade(0.125f);
    EXPECT_FLOAT_EQ(shade.GetAlpha(), 0.6f);
    EXPECT_EQ(back.Shade().State, 2);

    back.StartShadeOut(0.0f);
    back.UpdateShade(0.25f);
    EXPECT_EQ(back.Shade().State, 0);
    EXPECT_FLOAT_EQ(shade.GetAlpha(), 0.0f);
}

// A screen fade runs by its own state but is started by a queued event, and finishing it removes
// that event. The checks make sure that an unrelated event at the front survives.
TEST_F(SceneSounds, AScreenFadeEndsOnlyItsOwnEvent)
{
    back.QueueEvent(BACK_EVENT_SCREEN_FADE_IN, 0);
    back.UpdateScreenFade(0.125f);
    EXPECT_FLOAT_EQ(screen.GetAlpha(), 0.5f);
    back.UpdateScreenFade(0.125f);
    EXPECT_EQ(back.ScreenFade().State, 2);
    EXPECT_TRUE(back.Events().empty());

    // Shown: the update changes nothing and pops nothing.
    Pause();
    back.UpdateScreenFade(0.5f);
    EXPECT_FLOAT_EQ(screen.GetAlpha(), 1.0f);
    ASSERT_EQ(back.Events().size(), 1u);

    // A fade-out left running over an emptied queue leaves the next event alone.
    back.QueueEvent(BACK_EVENT_SCREEN_FADE_OUT, 0);
    // Ends the pause at the front, which brings the fade-out forward and starts it.
    back.UpdatePauseEvent(10.0f);
    ASSERT_EQ(back.GetFrontEvent(), BACK_EVENT_SCREEN_FADE_OUT);
    back.EndAllEvents();
    EXPECT_TRUE(back.Events().empty());
    // EndAllEvents empties the queue but does not stop the fade, so the next update finishes it
    // with a pause at the front.
    EXPECT_EQ(back.ScreenFade().State, -1);
    Pause();
    back.UpdateScreenFade(0.25f);
    EXPECT_EQ(back.ScreenFade().State, 0);
    EXPECT_FLOAT_EQ(screen.GetAlpha(), 0.0f);
    EXPECT_EQ(back.GetFrontEvent(), BACK_EVENT_PAUSE);

    // Hidden: nothing changes.
    back.UpdateScreenFade(0.5f);
    EXPECT_EQ(back.GetFrontEvent(), BACK_EVENT_PAUSE);
}

TEST_F(SceneSounds, WithoutManagersOrFadeObjectsEverythingIsSilentAndTheFadeEventsStillEnd)
{
    // A plain scene with no sound managers and no fade objects. Most of these calls have no result
    // to check; they only have to return.
    CBaseBack bare(core);
    bare.PlaySound(L"I_Sound", 1.0f, 0.0f, 0);
    bare.PlayAmbientSound(L"AS_a", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    bare.PlayMusik(L"M_a", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    bare.StopAmbientSound(L"AS_a", 1.0f);
    bare.StopMusik(L"M_a", 1.0f);
    bare.PauseSounds();
    bare.UnPauseSounds();
    bare.PauseAmbientSounds();
    bare.UnPauseAmbientSounds();
    bare.EnableAmbientSounds();
    bare.EnableMusik();
    bare.UpdateAmbientSounds(0.1f);
    bare.UpdateMusik(0.1f);
    bare.UpdateSounds();
    bare.StopAllAmbientSounds();
    bare.StopAllMusik();
    bare.PauseVideoObjects();
    bare.UnPauseVideoObjects();
    bare.StopAll();

    bare.QueueEvent(BACK_EVENT_SCREEN_FADE_IN, 0);
    bare.UpdateScreenFade(0.3f);
    // The fade has no object to change, yet its event still leaves the queue; otherwise the scene
    // would wait on it for good. An empty queue answers 0.
    EXPECT_EQ(bare.GetFrontEvent(), 0);
    bare.StartShadeIn(1.0f);
    bare.UpdateShade(0.3f);
    bare.RenderShade();
    bare.RenderScreenFade();
}

TEST_F(SceneSounds, AVisitBorrowsThePanelsShadeAndScreenFade)
{
    // Three separate models, so that a scene taking the wrong one is noticed.
    struct CDimmerPanel : CGamePanel
    {
        using CGamePanel::CGamePanel;
        qelgame::CStaticObject3D* GetAlphaEkran2() override { return &screen; }
        qelgame::CStaticObject3D* GetAlphaEkran3() override { return &levelShade; }
        qelgame::CStaticObject3D* GetAlphaEkran4() override { return &regionShade; }
        qelgame::CStaticObject3D screen{GetCore()}, levelShade{GetCore()}, regionShade{GetCore()};
    };
    CDimmerPanel panel(core);
    // A global pointer to a local object. It is set back to null before the panel goes out of
    // scope, and the checks in between are EXPECT ones, which do not leave the test early.
    mGamePanel = &panel;
    CSoundBack region(core);
    // Both scenes are of the same class. Having a parent is what makes this one take the region's
    // shade instead of the level's.
    region.InitEpisod(nullptr, &back);
    for (CSoundBack* scene : {&back, &region})
    {
        scene->StartBack(0);
        EXPECT_EQ(scene->Shade().Object, scene == &back ? &panel.levelShade : &panel.regionShade);
        EXPECT_EQ(scene->ScreenFade().Object, &panel.screen);
    }
    back.StartShadeIn(0.5f);
    back.UpdateShade(0.25f);
    EXPECT_FLOAT_EQ(panel.levelShade.GetAlpha(), 0.5f);

    // Without a panel a new visit keeps nothing of the last one's objects.
    mGamePanel = nullptr;
    // StartBack must overwrite the borrowed pointers even when there is no panel, or they would
    // outlive the panel's models.
    back.StartBack(0);
    EXPECT_EQ(back.Shade().Object, nullptr);
    EXPECT_EQ(back.ScreenFade().Object, nullptr);
}
