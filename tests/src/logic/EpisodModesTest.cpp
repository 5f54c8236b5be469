// The running episode: preparing and resuming it, its fades, the switch from one scene to another,
// hidden-object scenes, clips inside the episode and the overlays.
#include "engine/xml/TiXmlDocument.h"
#include "src/interface/Dnevnik.h"
#include "src/interface/Map.h"
#include "src/scenes/BaseRolik.h"
#include "tests/src/logic/LogicTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using merrow::test::CRecordingLevel;
using merrow::test::CStoryFixture;

// Drives one episode by hand. Copy puts a task state into the profile, Init or Restore reads it,
// Start opens a scene, and Frame pairs Update with Render. The pair matters because a requested
// mode is taken over only while drawing, so a test that calls Update alone still sees the old
// mode.
class EpisodModesTest : public ::testing::Test, public CStoryFixture
{
protected:
    EpisodModesTest() { LoadStory(); }
    // Overwrites the whole live task state, which is why tests call it again after editing that
    // state and before trying a second episode. The lookup throws for a name the story does not
    // have.
    void Copy(const wchar_t* episode)
    {
        mCurrentProfile.LogicInfo = mStory.GetEpisodLogics().at(episode)->LogicInfo;
    }
    // A new Ep_Main, started: its first scene Back_1 is fading in.
    void StartMain()
    {
        // The state has to be in place before Init reads it. A failed ASSERT leaves only this
        // helper, so the calling test goes on after the failure is reported.
        Copy(L"Ep_Main");
        ASSERT_EQ(mEp.Init(), 1);
        ASSERT_TRUE(mEp.Start());
        ASSERT_EQ(mEp.GetMode(), EPISOD_MODE_FADE_IN);
    }
    int Frame(float dt)
    {
        // The result of Update is handed on because the last-task test waits for 1 as the sign
        // that the episode has ended.
        const int r = mEp.Update(dt, nullptr);
        mEp.Render();
        return r;
    }
    void Play()
    {
        // Three frames make 0.75 s, more than the half second a scene fade takes, so one frame is
        // to spare.
        for (int i = 0; i < 3; ++i)
            Frame(0.25f);
        ASSERT_EQ(mEp.GetMode(), EPISOD_MODE_PLAY);
    }

    CBaseEpisod mEp;
};

TEST_F(EpisodModesTest, InitFailsWhenNothingIsLeftToPlay)
{
    Copy(L"Ep_Main");
    mCurrentProfile.LogicInfo.End = 0;
    for (auto& [name, back] : mCurrentProfile.LogicInfo.Backs)
        back.End = 0;
    EXPECT_EQ(mEp.Init(), 0);

    CBaseEpisod refused;
    Copy(L"Ep_Main");
    // One scene that refuses to join makes the whole Init fail, and the list of scenes must then
    // be empty, not partly filled.
    mBack2->mJoinResult = 0;
    EXPECT_EQ(refused.Init(), 0);
    EXPECT_TRUE(refused.GetBacks().empty());
}

TEST_F(EpisodModesTest, AStartThatOpensNoSceneFails)
{
    Copy(L"Ep_Bonus");
    mCurrentProfile.LogicInfo.Actions.Actions.Clear(); // no "a_init"
    // Init still answers 1 with no actions at all; that no scene gets opened shows up only in
    // Start.
    ASSERT_EQ(mEp.Init(), 1);
    EXPECT_FALSE(mEp.Start());
}

TEST_F(EpisodModesTest, RestoreReopensTheLastScene)
{
    Copy(L"Ep_Main");
    mCurrentProfile.LogicInfo.LastBack = L"back_2.XML"; // found without regard to case
    // The saved flag travels through Restore into the scene's start: the flags become 9 instead of
    // the 1 an ordinary scene gets.
    mCurrentProfile.LogicInfo.HogFlag = 1;
    ASSERT_EQ(mEp.Restore(), 1);
    EXPECT_TRUE(mBack1->Saw(L"AttachEpisod 0"));
    // Restore leaves the fade-in as a requested mode and the scene as the opening one; Start then
    // carries the request out.
    EXPECT_EQ(mEp.GetNewMode(), EPISOD_MODE_FADE_IN);
    EXPECT_EQ(mEp.GetOpeningBack(), mBack2);
    EXPECT_EQ(mEp.GetHogFlag(), 1);
    EXPECT_TRUE(mBack2->Saw(L"RunActionE a_global_ambient"));
    ASSERT_TRUE(mEp.Start());
    EXPECT_TRUE(mBack2->Saw(L"StartBack 9")) << "a hidden-object scene starts with flags 9";

    CBaseEpisod unknown;
    Copy(L"Ep_Main");
    // A last scene that cannot be found is no error for Restore: it still answers 1 but requests
    // no mode.
    mCurrentProfile.LogicInfo.LastBack = L"Back_9.xml";
    ASSERT_EQ(unknown.Restore(), 1);
    EXPECT_EQ(unknown.GetNewMode(), EPISOD_MODE_NONE);
}

// The music list comes with the episode's music; a test episode fills it directly.
class CMusicEpisod : public CBaseEpisod
{
public:
    using CBaseEpisod::mMusicElapsed;
    using CBaseEpisod::mMusicFrom;
    using CBaseEpisod::mMusicNames;
    using CBaseEpisod::mMusicTime;
    using CBaseEpisod::mMusicTo;
};

TEST_F(EpisodModesTest, AStartWithAValidMusicTrackTakesItsFadeFromTheProfile)
{
    Copy(L"Ep_Main");
    CMusicEpisod ep;
    ASSERT_EQ(ep.Init(), 1);
    ep.mMusicNames = {L"M_one", L"M_two"};
    // With two names the valid tracks are 0 and 1, so this is the last valid one; the 2 used
    // further down is the first outside the list.
    mCurrentProfile.MusicTrack = 1;
    mCurrentProfile.MusicFadeVolume = 0.25f;
    ASSERT_TRUE(ep.Start());
    // Start and target volume are equal and the elapsed time equals the fade time, so the fade
    // counts as finished and the music stays at 0.25 without a ramp.
    EXPECT_FLOAT_EQ(ep.mMusicFrom, 0.25f);
    EXPECT_FLOAT_EQ(ep.mMusicTo, 0.25f);
    EXPECT_FLOAT_EQ(ep.mMusicTime, 1.0f);
    EXPECT_FLOAT_EQ(ep.mMusicElapsed, 1.0f);
    EXPECT_FLOAT_EQ(mCurrentProfile.MusicRestartTime, 3.0f);

    CMusicEpisod outOfRange;
    Copy(L"Ep_Main");
    ASSERT_EQ(outOfRange.Init(), 1);
    mCurrentProfile.MusicTrack = 2;
    // A marker value: if it is still there after Start, the countdown was not armed for a track
    // outside the list.
    mCurrentProfile.MusicRestartTime = -1.0f;
    ASSERT_TRUE(outOfRange.Start());
    EXPECT_FLOAT_EQ(outOfRange.mMusicFrom, 1.0f);
    EXPECT_FLOAT_EQ(mCurrentProfile.MusicRestartTime, -1.0f);
}

TEST_F(EpisodModesTest, TheSceneFadesLastHalfASecond)
{
    // The argument works as a speed, so the fade takes 1 / 2.0 = 0.5 s. UpdateFade answers 1 while
    // it runs: after 0.4 s it still does, and the next 0.1 s ends it.
    mEp.StartFadeOut(2.0f);
    EXPECT_EQ(mEp.UpdateFade(0.2f), 1);
    EXPECT_EQ(mEp.UpdateFade(0.2f), 1);
    EXPECT_EQ(mEp.UpdateFade(0.1f), 0);
    EXPECT_FLOAT_EQ(mEp.GetFadeAlpha(), 1.0f);
    mEp.StartFadeIn(2.0f);
    EXPECT_EQ(mEp.UpdateFade(0.49f), 1);
    // 0.49 + 0.02 = 0.51 s steps past the end instead of hitting it exactly, and a further call on
    // the finished fade must keep answering 0.
    EXPECT_EQ(mEp.UpdateFade(0.02f), 0);
    EXPECT_EQ(mEp.UpdateFade(0.02f), 0);
}

TEST_F(EpisodModesTest, ASceneSwitchIsAppliedAfterTheFramesDrawingAndSavesOnlyANamedProfile)
{
    StartMain();
    Play();
    mEp.RunAction(L"a_open_back_Back_2", 0, nullptr, -1);
    // The action only requests the fade-out; the current mode stays at play until Render takes the
    // request over.
    EXPECT_EQ(mEp.GetNewMode(), EPISOD_MODE_FADE_OUT);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_PLAY);
    // Update and Render are called separately here because Frame would hide the moment between
    // them.
    mEp.Update(0.01f, nullptr);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_PLAY) << "not before the frame is drawn";
    mEp.Render();
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_FADE_OUT);

    mCurrentProfile.Name.clear();
    // Two quarter seconds complete the fade-out, and the second frame also does the switch: the
    // old scene is left and unloaded, the new one started.
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_FALSE(ProfileSaved()) << "no profile with a name: nothing is saved";
    EXPECT_TRUE(mBack1->Saw(L"OnLeave 0"));
    EXPECT_TRUE(mBack1->Saw(L"UnLoad 3"));
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_FADE_IN);
    EXPECT_EQ(mEp.GetCurrentBack(), mBack2);
    EXPECT_TRUE(mBack2->Saw(L"StartBack 1"));
    EXPECT_EQ(mCurrentProfile.LogicInfo.LastBack, L"Back_2.xml");
    Play();

    // Back again, now with a named profile.
    mCurrentProfile.Name = L"Tester";
    mEp.OpenLevel(L"Back_1.xml", L"");
    // This short frame serves only to let Render take over the requested fade-out; the next two
    // frames then play its half second.
    Frame(0.01f);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_TRUE(ProfileSaved());
    EXPECT_EQ(mEp.GetCurrentBack(), mBack1);
}

TEST_F(EpisodModesTest, OnlyTheNextOrdinarySceneGetsTheItemOfAHiddenObjectScene)
{
    StartMain();
    Play();
    mCurrentProfile.AfterHogPredmet = L"Shell";
    mEp.RunAction(L"a_hog", 0, nullptr, -1);
    Frame(0.01f);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_TRUE(mBack2->Saw(L"StartBack 9"));
    // The hidden-object scene must not consume the waiting item, so it stays in the profile until
    // an ordinary scene starts.
    EXPECT_FALSE(mBack2->Saw(L"QueueItemWindow Shell"));
    EXPECT_EQ(mCurrentProfile.AfterHogPredmet, L"Shell");
    Play();
    mEp.OpenLevel(L"Back_1.xml", L"");
    Frame(0.01f);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_TRUE(mBack1->Saw(L"QueueItemWindow Shell"));
    // Handing the item over clears the waiting name and puts the item into the inventory, so a
    // later scene cannot give it out twice.
    EXPECT_TRUE(mCurrentProfile.AfterHogPredmet.empty());
    ASSERT_EQ(mCurrentProfile.Predmets.size(), 1u);
    EXPECT_EQ(mCurrentProfile.Predmets[0].Name, L"Shell");
}

TEST_F(EpisodModesTest, AClipStartedFromASceneUnloadsItOnlyAfterTheFrame)
{
    StartMain();
    Play();
    // Counted beforehand so that the checks below measure only what the clip adds. A clip unloads
    // the scene with 2, while a switch between scenes uses 3.
    const int unloadsBefore = mBack1->Count(L"UnLoad 2");
    mEp.StartRolik(L"Rolik_MainEnd", 0, 0); // as a scene's Run Rolik line does, inside its frame
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_ROLIK);
    EXPECT_EQ(mBack1->Count(L"UnLoad 2"), unloadsBefore) << "the scene is still running its frame";
    EXPECT_EQ(mCurrentProfile.PlayingRolik, L"Rolik_MainEnd");
    mEp.Render();
    EXPECT_EQ(mBack1->Count(L"UnLoad 2"), unloadsBefore + 1);
    // The clip ends: the last scene opens again and the clip's end action runs there.
    Frame(0.01f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_FADE_IN);
    EXPECT_TRUE(mCurrentProfile.PlayingRolik.empty());
    EXPECT_EQ(mEp.GetPendingAction(), L"a_end_rolik_Rolik_MainEnd");
    // The first start was in StartMain and the second is the reopening after the clip.
    EXPECT_EQ(mBack1->Count(L"StartBack 1"), 2);
}

TEST_F(EpisodModesTest, AClipWithTheFadeFlagFadesOutThenLoadsAndPlays)
{
    StartMain();
    Play();
    CBaseRolik* clip = mRoliki.at(L"Rolik_MainEnd");
    // The second argument asks for a fade first; with 0 the mode would be EPISOD_MODE_ROLIK at
    // once. Loading waits for the end of the fade, as the checks on IsLoaded show.
    mEp.StartRolik(L"Rolik_MainEnd", 1, 0);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_ROLIK_FADE_OUT);
    EXPECT_EQ(mEp.GetFadeDir(), 1) << "the scene fades out first";
    EXPECT_FALSE(clip->IsLoaded());
    Frame(0.25f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_ROLIK_FADE_OUT);
    Frame(0.25f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_ROLIK);
    EXPECT_TRUE(clip->IsLoaded()) << "mode 4 loaded and started the clip";
    EXPECT_EQ(mCurrentProfile.PlayingRolik, L"Rolik_MainEnd");
}

// The last task of a story may start a clip: the clip plays, and the episode ends once play is back
// in the scene.
TEST_F(EpisodModesTest, AClipStartedByTheLastTaskPlaysBeforeTheEpisodeEnds)
{
    for (int fade : {0, 1})
    {
        SCOPED_TRACE(fade);
        StartMain();
        Play();
        // With each End at zero nothing is left to play, and the clip starts in the same frame, so
        // the end of the episode has to wait for it.
        for (auto& [name, back] : mCurrentProfile.LogicInfo.Backs)
            back.End = 0;
        mCurrentProfile.LogicInfo.End = 0;
        mBack1->mOnUpdate = [&] { mEp.StartRolik(L"Rolik_MainEnd", fade, 0); };
        Frame(0.01f);
        EXPECT_EQ(mEp.GetMode(), fade ? EPISOD_MODE_ROLIK_FADE_OUT : EPISOD_MODE_ROLIK)
            << "the clip comes first";
        int frames = 0;
        // Also stops at EPISOD_MODE_NONE, so an episode that ends too early fails the next check
        // at once instead of using up its frames.
        while (mEp.GetMode() != EPISOD_MODE_PLAY && mEp.GetMode() != EPISOD_MODE_NONE && ++frames < 20)
            Frame(0.25f);
        EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_PLAY) << "play comes back after the clip";
        EXPECT_TRUE(mCurrentProfile.PlayingRolik.empty());
        while (Frame(0.25f) != 1 && ++frames < 40)
        {
        }
        EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_NONE) << "then the episode ends";
        // A result of 1 stops the loop before the count is raised, so reaching 40 can only mean
        // that the frames ran out before the episode ended.
        EXPECT_LT(frames, 40);
    }
}

TEST_F(EpisodModesTest, AClipOverTheLevelKeepsTheSceneLoaded)
{
    StartMain();
    Play();
    CBaseRolik* clip = mRoliki.at(L"Rolik_MainEnd");
    // With this setting the clip runs over the scene: no unload follows, the scene is not started
    // a second time, and play returns without a fade-in.
    clip->SetHideOnLevel(true);
    mEp.StartRolik(L"Rolik_MainEnd", 0, 0);
    mEp.Render();
    EXPECT_EQ(mBack1->Count(L"UnLoad 2"), 0);
    Frame(0.01f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_PLAY) << "play goes on in the same scene";
    EXPECT_EQ(mBack1->Count(L"UnLoad 3"), 0);
    EXPECT_EQ(mBack1->Count(L"StartBack 1"), 1);
    mLevelRolik = nullptr;
}

TEST_F(EpisodModesTest, ResumingDuringAClipStartsItAgain)
{
    Copy(L"Ep_Main");
    mCurrentProfile.LogicInfo.LastBack = L"Back_1.xml";
    // Together with LastBack this is the state of a profile saved during a clip. Start then goes
    // straight to the clip and not to the scene's fade-in.
    mCurrentProfile.PlayingRolik = L"Rolik_MainEnd";
    ASSERT_EQ(mEp.Restore(), 1);
    ASSERT_TRUE(mEp.Start());
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_ROLIK);
    EXPECT_TRUE(mRoliki.at(L"Rolik_MainEnd")->IsLoaded());
}

TEST_F(EpisodModesTest, OverlaysOpenAndCloseBackToPlayOrOnToTheNextOverlay)
{
    // The diary fades in and out in a second each and closes when asked; the map fades in a
    // quarter of a second and out in half a second.
    mDnevnik = new CDnevnik(nullptr, nullptr);
    mMap = new CMap(nullptr, nullptr);
    TiXmlDocument mapFile;
    // The level is named without the .xml ending, and the current location is expected in that
    // bare form although the scene is called Back_1.xml.
    ASSERT_TRUE(mapFile.Parse(R"(<Form Name="Map"><Level Name="Back_1"/></Form>)"));
    ASSERT_GE(mMap->LoadProperty(mapFile.RootElement(), 9, nullptr), 0);
    StartMain();
    Play();
    mEp.OpenDnevnik();
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_PLAY);
    mEp.Render();
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_DNEVNIK_OPEN);
    EXPECT_EQ(mMap->GetCurrentLocation(), L"Back_1") << "the scene that started is the current location";
    Frame(0.5f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_DNEVNIK_OPEN);
    Frame(0.5f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_DNEVNIK);
    Frame(0.01f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_DNEVNIK);
    mEp.mNextOverlay = EPISOD_MODE_MAP_OPEN; // the player asked for the map meanwhile
    mDnevnik->Close();
    Frame(0.01f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_DNEVNIK_CLOSE);
    // One frame as long as the whole closing fade. The overlay asked for meanwhile opens directly,
    // without a stop in play mode.
    Frame(1.0f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_MAP_OPEN);
    // At most 30 frames of 0.01 s make 0.3 s, just above the map's quarter second; the closing
    // loop allows 0.6 s for half a second.
    for (int i = 0; i < 30 && mEp.GetMode() == EPISOD_MODE_MAP_OPEN; ++i)
        Frame(0.01f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_MAP);
    Frame(0.01f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_MAP) << "the map waits for the player";
    // CloseMap changes the mode at once, whereas OpenDnevnik waited for the next Render.
    mEp.CloseMap();
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_MAP_CLOSE);
    for (int i = 0; i < 60 && mEp.GetMode() == EPISOD_MODE_MAP_CLOSE; ++i)
        Frame(0.01f);
    EXPECT_EQ(mEp.GetMode(), EPISOD_MODE_PLAY);
    // The test owns both overlays. The pointers are cleared as well because mEp is a fixture
    // member and outlives this body.
    delete mDnevnik;
    mDnevnik = nullptr;
    delete mMap;
    mMap = nullptr;
}
} // namespace
