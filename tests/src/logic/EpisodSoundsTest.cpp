// The episode's music (fades, stop and forget, the restart of an ended track) and its global ambient
// sounds (fade speeds, the stop at silence, one record per name, the clip's factor), on a real sound
// system over OpenAL's null device.

#include "engine/sound/GameSoundSystem.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/ActionLine.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/support/WriteFile.h"

#include <gtest/gtest.h>
#include <string>

using qelgame::CGameSoundSystem;

namespace merrow::test
{
namespace
{
// A scene reduced to a name, its ambient volumes and a switchable answer to HasActions, which the
// test of the ended track turns on and off.
class CSoundScene : public CBaseLevel
{
public:
    explicit CSoundScene(const wchar_t* name) : CBaseLevel(nullptr) { SetName(name); }
    int HasActions() override { return hasActions; }
    int hasActions = 0;
};

// Makes inherited members public so that tests can set the current scene, the opening scene and
// the clip directly, without loading or playing anything.
class CSoundEpisod : public CBaseEpisod
{
public:
    using CBaseEpisod::mBack;
    using CBaseEpisod::mOpeningBack;
    using CBaseEpisod::mRolik;
    using CBaseEpisod::ResetSoundManagers;
};

class EpisodSounds : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        ASSERT_GE(mSound.Init(4), 0);
        ASSERT_FALSE(mSound.IsNoSoundDevice()) << "run with ALSOFT_DRIVERS=null";
        // Track and Other share one file and one channel and differ only by name, so the checks
        // depend on which entry is asked for and not on its sound.
        ASSERT_TRUE(mSound.LoadSoundList(WriteList("Sounds.xml", R"(
            <Sound Name="Track" File="Sounds\loop2s.ogg" Channel="1" Loop="1"/>
            <Sound Name="Other" File="Sounds\loop2s.ogg" Channel="1" Loop="1"/>
            <Sound Name="Wind" File="Sounds\tone.ogg"/>
            <Sound Name="Rain" File="Sounds\tone.ogg"/>)")));
        // Set before the episode is built and cleared only after it is destroyed, so the episode
        // has a sound system for its whole life.
        mSoundSys = &mSound;
        // Reset here and in TearDown, so that no track number, fade volume or restart time is
        // carried from one test to the next.
        mCurrentProfile = CUserProfile{};
        mEp = std::make_unique<CSoundEpisod>();
        mEp->ResetSoundManagers();
    }
    void TearDown() override
    {
        mEp->mMode = EPISOD_MODE_NONE;
        // The scenes are members of this fixture and not the episode's property, so it is detached
        // from them and from a clip before it is destroyed.
        mEp->mBack = mEp->mOpeningBack = nullptr;
        mEp->mRolik = nullptr;
        mEp.reset();
        mSoundSys = nullptr;
        mCurrentProfile = CUserProfile{};
        SoundTest::TearDown();
    }
    bool Playing(const wchar_t* name) { return mSound.GetState(name) == CGameSoundSystem::SOUND_PLAYING; }
    // Runs an episode line through its interpreter.
    void Line(EActionName verb, EActionType object, const std::wstring& par1, float f1 = 0.0f,
              float f2 = 0.0f)
    {
        SActionLine line;
        line.verb = verb;
        line.object = object;
        line.par1 = par1;
        // For Update Music the first number is the target volume and the second the length of the
        // fade in seconds.
        line.par_f1 = f1;
        line.par_f2 = f2;
        mEp->ExecuteLine(line, ACTION_RUN_NORMAL, 1);
    }
    const SGlobalAmbient& Ambient(std::size_t i) { return mEp->GetGlobalAmbients().at(i); }

    CLogCapture mLog;
    CGameSoundSystem mSound;
    std::unique_ptr<CSoundEpisod> mEp;
    CSoundScene mScene{L"Back_1.xml"};
    CSoundScene mNext{L"Back_2.xml"};
};
} // namespace

TEST_F(EpisodSounds, RunMusicPlaysTheLastTrackOfTheNameAndStopMusicForgetsIt)
{
    // Equal names are kept as separate entries, so the list is Other 0, Track 1, Track 2, and
    // running Track makes 2 the current one.
    Line(EActionName::Add, EActionType::Music, L"Other");
    Line(EActionName::Add, EActionType::Music, L"Track");
    Line(EActionName::Add, EActionType::Music, L"Track");
    // Set to something other than 1 so that the check below proves that Run puts the volume back
    // to full.
    mCurrentProfile.MusicFadeVolume = 0.3f;
    Line(EActionName::Run, EActionType::Music, L"Track");
    EXPECT_TRUE(Playing(L"Track"));
    EXPECT_EQ(mCurrentProfile.MusicTrack, 2) << "the later of two equal names is current";
    EXPECT_FLOAT_EQ(mCurrentProfile.MusicRestartTime, 210.0f);
    EXPECT_FLOAT_EQ(mCurrentProfile.MusicFadeVolume, 1.0f);
    EXPECT_NEAR(mSound.GetSourceGain(L"Track"), 1.0f, 1e-5);

    Line(EActionName::Run, EActionType::Music, L"Other");
    EXPECT_EQ(mCurrentProfile.MusicTrack, 0);
    EXPECT_TRUE(Playing(L"Other"));

    // Leaving play keeps the track, so a continued game plays it again; the line forgets it.
    mEp->CloseCurrent();
    EXPECT_EQ(mCurrentProfile.MusicTrack, 0);
    // Played once more so that Release is also tested with a track running; it must keep the track
    // number just as CloseCurrent does.
    Line(EActionName::Run, EActionType::Music, L"Other");
    mEp->Release();
    EXPECT_EQ(mCurrentProfile.MusicTrack, 0);
    Line(EActionName::Stop, EActionType::Music, L"", 0.0f);
    // -1 stands for no track. Only the Stop line leads to it here, while 0 is a valid track, the
    // first in the list.
    EXPECT_EQ(mCurrentProfile.MusicTrack, -1);
    EXPECT_FALSE(Playing(L"Other"));
}

TEST_F(EpisodSounds, UpdateMusicFadesOverItsTimeAndTimesBelowAHundredthTakeOneSecond)
{
    struct SCase
    {
        float time;
        float seconds; // the fade's length
    };
    // Zero, 0.005 and the negative time lie below 0.01 and become one second; 4 is taken as it is.
    for (const SCase& c : {SCase{0.0f, 1.0f}, SCase{0.005f, 1.0f}, SCase{-2.0f, 1.0f}, SCase{4.0f, 4.0f}})
    {
        SCOPED_TRACE(c.time);
        mEp->AddMusic(L"Track");
        mEp->PlayMusic(L"Track");
        Line(EActionName::Update, EActionType::Music, L"", 0.2f, c.time);
        // The profile gets the target at once, while the volume that is heard starts from 1 and
        // moves only with UpdateMusic.
        EXPECT_FLOAT_EQ(mCurrentProfile.MusicFadeVolume, 0.2f);
        EXPECT_NEAR(mEp->GetMusicVolume(), 1.0f, 1e-5) << "no time has passed";
        mEp->UpdateMusic(c.seconds / 2);
        // Half of the way from 1.0 to 0.2 is 0.6, whatever the length of the fade.
        EXPECT_NEAR(mEp->GetMusicVolume(), 0.6f, 1e-5);
        EXPECT_NEAR(mSound.GetSourceGain(L"Track"), 0.6f, 1e-5) << "the playing track follows the fade";
        // A new fade starts from the volume reached.
        mEp->SetMusicVolume(1.0f, 2.0f);
        mEp->UpdateMusic(1.0f);
        // The second fade runs from 0.6 to 1.0 in 2 s, so after one second it is at 0.8. The 5 s
        // that follow overshoot its end and must stop at the target.
        EXPECT_NEAR(mEp->GetMusicVolume(), 0.8f, 1e-5);
        mEp->UpdateMusic(5.0f);
        EXPECT_NEAR(mEp->GetMusicVolume(), 1.0f, 1e-5);
        mEp->StopMusic(0.0f, 1);
    }
}

TEST_F(EpisodSounds, AnEndedTrackComesBackOnlyWithAFadingInSceneThatHasWorkAfterItsSilence)
{
    mEp->AddMusic(L"Track");
    mEp->PlayMusic(L"Track");
    mEp->mBack = &mScene;
    mEp->mMode = EPISOD_MODE_FADE_IN;
    mScene.hasActions = 1;
    // Longer than the whole countdown of 210 s and with scene and mode ready for a restart, yet
    // nothing counts down because the track is still playing.
    mEp->UpdateMusic(300.0f);
    EXPECT_FLOAT_EQ(mCurrentProfile.MusicRestartTime, 210.0f) << "the countdown runs only while silent";

    mSound.Stop(L"Track", 0.0f); // the track has ended
    ASSERT_FALSE(Playing(L"Track"));
    mEp->UpdateMusic(200.0f);
    EXPECT_FALSE(Playing(L"Track")) << "10 s of silence are left";

    struct SCase
    {
        int mode;
        int hasActions;
        bool restarts;
    };
    // The 10 s left run out in the first case, and the track still waits because each of the first
    // two cases lacks one condition. The restarting case has to be last, since it starts the track
    // and sets the countdown to 210 again.
    for (const SCase& c : {SCase{EPISOD_MODE_PLAY, 1, false}, SCase{EPISOD_MODE_FADE_IN, 0, false},
                           SCase{EPISOD_MODE_FADE_IN, 1, true}})
    {
        SCOPED_TRACE(c.mode * 10 + c.hasActions);
        mEp->mMode = c.mode;
        mScene.hasActions = c.hasActions;
        mEp->UpdateMusic(20.0f);
        EXPECT_EQ(Playing(L"Track"), c.restarts);
    }
    EXPECT_FLOAT_EQ(mCurrentProfile.MusicRestartTime, 210.0f);

    // A continued game arms the countdown at 3 s.
    mSound.Stop(L"Track", 0.0f);
    mEp->mBack = nullptr;
    mEp->mMode = EPISOD_MODE_NONE;
    mEp->Start();
    EXPECT_FLOAT_EQ(mCurrentProfile.MusicRestartTime, 3.0f);
}

TEST_F(EpisodSounds, AGlobalAmbientFadesInFadesOutTwiceAsFastAndStopsWhenSilent)
{
    // The second Wind is dropped as a duplicate, and wind is kept since the names are compared
    // exactly. The scene sets no volume for it, so it has to stay silent.
    mEp->AddGlobalAmbientSound(L"Wind");
    mEp->AddGlobalAmbientSound(L"Wind");
    mEp->AddGlobalAmbientSound(L"wind");
    ASSERT_EQ(mEp->GetGlobalAmbients().size(), 2u) << "one record per exact name";

    mEp->mBack = &mScene;
    mScene.SetGlobalAmbientVolume(L"Wind", 0.8f);
    mEp->UpdateGlobalAmbients(0.25f);
    // A quarter of the one-second fade to 0.8 gives 0.2; the three further steps complete it.
    EXPECT_NEAR(Ambient(0).Volume, 0.2f, 1e-5);
    EXPECT_TRUE(Playing(L"Wind"));
    EXPECT_NEAR(mSound.GetSourceGain(L"Wind"), 0.2f, 1e-5);
    for (int i = 0; i < 3; ++i)
        mEp->UpdateGlobalAmbients(0.25f);
    EXPECT_NEAR(Ambient(0).Volume, 0.8f, 1e-5) << "a second to fade in";
    EXPECT_NEAR(mSound.GetSourceGain(L"Wind"), 0.8f, 1e-5);

    mScene.SetGlobalAmbientVolume(L"Wind", 0.0f);
    mEp->UpdateGlobalAmbients(0.25f);
    // Fading out is twice as fast, 1.6 per second: 0.25 s take 0.4 off 0.8, and the next 0.24 s
    // take off 0.384, which leaves 0.016.
    EXPECT_NEAR(Ambient(0).Volume, 0.4f, 1e-5) << "half a second to fade out";
    mEp->UpdateGlobalAmbients(0.24f);
    EXPECT_NEAR(Ambient(0).Volume, 0.016f, 1e-5);
    EXPECT_NEAR(mSound.GetSourceGain(L"Wind"), 0.016f, 1e-5);
    mEp->UpdateGlobalAmbients(0.004f); // 0.0096
    EXPECT_FLOAT_EQ(Ambient(0).Volume, 0.0f) << "0.01 or less counts as silent";
    // The sound system fades in real time, not by the times given to UpdateGlobalAmbients, so the
    // test really has to wait.
    Sleep(300); // the 0.1 s stop fade
    EXPECT_FALSE(Playing(L"Wind"));
    EXPECT_FALSE(Playing(L"wind")) << "the record without a scene volume never played";
}

TEST_F(EpisodSounds, GlobalAmbientsFollowTheOpeningSceneAndAClipsFactor)
{
    mEp->AddGlobalAmbientSound(L"Wind");
    mEp->AddGlobalAmbientSound(L"Rain");
    mEp->mBack = &mScene;
    mScene.SetGlobalAmbientVolume(L"Wind", 0.8f);
    mScene.SetGlobalAmbientVolume(L"Rain", 0.8f);
    // Five seconds are longer than either fade, so each such call brings the volumes to their
    // targets and the checks need no timing.
    mEp->UpdateGlobalAmbients(5.0f);

    // The next scene silences the rain: it goes quiet during the switch already.
    mEp->mOpeningBack = &mNext;
    // Rain gets no volume in the next scene and so counts as silenced. Wind gets 0.5, but its
    // volume has to stay at the current scene's 0.8 until the switch.
    mNext.SetGlobalAmbientVolume(L"Wind", 0.5f);
    mEp->UpdateGlobalAmbients(5.0f);
    EXPECT_NEAR(Ambient(0).Volume, 0.8f, 1e-5) << "only a silencing opening scene counts";
    EXPECT_FLOAT_EQ(Ambient(1).Volume, 0.0f);
    mEp->mOpeningBack = nullptr;

    WriteDataFile(mRoot / "Data" / "Roliki" / "half.xml", "<Rolik><VolumeAmbienBack Value=\"0.5\"/></Rolik>");
    WriteDataFile(mRoot / "Data" / "Roliki" / "plain.xml", "<Rolik/>");
    CBaseRolik half(nullptr, L"Half", L"half.xml");
    CBaseRolik plain(nullptr, L"Plain", L"plain.xml");
    ASSERT_EQ(half.LoadFromXML(nullptr, 3), 1);
    ASSERT_EQ(plain.LoadFromXML(nullptr, 3), 1);
    struct SCase
    {
        CBaseRolik* clip;
        float volume;
    };
    // The half clip gives 0.8 * 0.5 = 0.4, and a clip without the element leaves 0.8. The null
    // case comes last, so the episode no longer points to the local clips when they are destroyed.
    for (const SCase& c : {SCase{&half, 0.4f}, SCase{&plain, 0.8f}, SCase{nullptr, 0.8f}})
    {
        mEp->mRolik = c.clip;
        mEp->UpdateGlobalAmbients(5.0f);
        EXPECT_NEAR(Ambient(0).Volume, c.volume, 1e-5) << (c.clip ? "a clip" : "no clip");
        EXPECT_NEAR(mSound.GetSourceGain(L"Wind"), c.volume, 1e-5);
    }
}
} // namespace merrow::test
