/*
 * Drives single clips with a hand-stepped clock and checks that the picture, the stopped state and
 * the sound follow it. Time reaches a clip as the seconds passed to Update, so expected clocks and
 * frames are plain sums; only the sound test sleeps, because played seconds are measured against
 * real time. GetTimeToDisplay gives the clock and GetFrameTime the start of the picture chosen for
 * it. The fixture's player freezes clips and sets their volume without being handed to them. A
 * clip must be created or loaded before Play has anything to move.
 */
#include "engine/video/VideoObject3D.h"

#include "engine/base/Result.h"
#include "engine/base/TextCodec.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoPlayer.h"
#include "engine/xml/TiXmlDocument.h"
#include "tests/engine/video/VideoTestSupport.h"

#include <gtest/gtest.h>

using qelgame::CGameSoundSystem;
using qelgame::CVideoObject3D;
using qelvideo::CVideoPlayer;

namespace merrow::test
{
namespace
{
class VideoObjectTest : public VideoTest
{
protected:
    // Steps the clock in frame-sized updates up to t seconds after the current time.
    static void Run(CVideoObject3D& clip, float seconds, float step = 0.05f)
    {
        // The 1e-4 margin keeps rounding in the summed steps from adding one more, almost empty
        // update. The last step is cut to what remains: 2.25 s in steps of 0.2 gives eleven full
        // steps and one of 0.05.
        for (float done = 0.0f; done + 1e-4f < seconds; done += step)
            clip.Update(std::min(step, seconds - done), nullptr);
    }

    // As a fixture member it is built before the test body and destroyed after it, so clips local
    // to a test are gone before the player is.
    CVideoPlayer mPlayer;
};
} // namespace

// The expected clock is the sum of just the updates made while nothing holds the clip: 0.1 + 0.2,
// then 0.1 after each of the three releases, which ends at 0.6. The updates under a hold must add
// nothing.
TEST_F(VideoObjectTest, ClockMovesOnlyWithUpdateWhilePlayingUnpausedAndNotFrozen)
{
    CVideoObject3D clip(nullptr);
    ASSERT_TRUE(clip.CreateClip(1024, 768, L"V_Test", L"clip.ogv", 0));
    EXPECT_STREQ(clip.GetName(), L"V_Test");
    EXPECT_EQ(clip.GetQuadWidth(), 1024);
    EXPECT_EQ(clip.GetQuadHeight(), 768);
    EXPECT_TRUE(clip.IsStopped());
    clip.Update(0.5f, nullptr);
    EXPECT_EQ(clip.GetTimeToDisplay(), 0.0f) << "a stopped clip's clock stands";

    clip.Play(0.0f);
    EXPECT_FALSE(clip.IsStopped());
    EXPECT_EQ(clip.GetTimeToDisplay(), 0.0f);
    clip.Update(0.1f, nullptr);
    clip.Update(0.2f, nullptr);
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.3f, 1e-6);

    clip.Pause();
    EXPECT_FALSE(clip.IsStopped()) << "paused is not stopped";
    clip.Update(0.5f, nullptr);
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.3f, 1e-6);
    clip.UnPause();
    clip.Update(0.1f, nullptr);
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.4f, 1e-6);

    mPlayer.Frozen();
    mPlayer.Frozen(); // does not stack: one UnFrozen resumes
    clip.Update(0.5f, nullptr);
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.4f, 1e-6);
    mPlayer.UnFrozen();
    clip.Update(0.1f, nullptr);
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.5f, 1e-6);

    // Paused and frozen together: both must be lifted.
    clip.Pause();
    mPlayer.Frozen();
    clip.UnPause();
    // UnPause has already run, but the freeze still stands, so this 0.1 is dropped and the clock
    // stays at 0.5.
    clip.Update(0.1f, nullptr);
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.5f, 1e-6);
    mPlayer.UnFrozen();
    clip.Update(0.1f, nullptr);
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.6f, 1e-6);
}

TEST_F(VideoObjectTest, PictureFollowsTheClockDroppingLateFrames)
{
    CVideoObject3D clip(nullptr);
    ASSERT_TRUE(clip.CreateClip(0, 0, L"V", L"clip.ogv", 0));
    EXPECT_EQ(clip.GetQuadWidth(), kClipWidth) << "size 0 takes the picture's";
    EXPECT_EQ(clip.GetPictureHeight(), kClipHeight);
    EXPECT_TRUE(ShowsQuarter(clip.GetFramePixels(), 0)) << "a new clip shows its first frame";

    clip.Play(0.0f);
    // Each dt adds to the clock, giving 0.25, 0.75, 1.30, 1.31 and 1.81 s. At 25 fps a frame lasts
    // 0.04 s and the latest one already due is shown: 0.75 falls in frame 18, which starts at
    // 0.72. The 0.01 step stays inside the frame at 1.28, so the picture must not change there.
    struct
    {
        float dt;
        double frameTime;
        int quarter;
    } const steps[] = {
        {0.25f, 0.24, 0}, {0.5f, 0.72, 1}, {0.55f, 1.28, 2}, {0.01f, 1.28, 2}, {0.5f, 1.80, 3}};
    for (const auto& s : steps)
    {
        clip.Update(s.dt, nullptr);
        EXPECT_NEAR(clip.GetFrameTime(), s.frameTime, 1e-6) << clip.GetTimeToDisplay();
        EXPECT_TRUE(ShowsQuarter(clip.GetFramePixels(), s.quarter)) << clip.GetTimeToDisplay();
    }

    // A play from a later start shows that moment at once.
    clip.Play(1.1f);
    // No Update is needed after Play: 1.1 s lies in frame 27, which starts at 1.08 and belongs to
    // half-second 2.
    EXPECT_NEAR(clip.GetTimeToDisplay(), 1.1f, 1e-6);
    EXPECT_NEAR(clip.GetFrameTime(), 1.08, 1e-6);
    EXPECT_TRUE(ShowsQuarter(clip.GetFramePixels(), 2));
}

TEST_F(VideoObjectTest, StopRewindsAndTheEndOfAPlayStopsTheClip)
{
    CVideoObject3D clip(nullptr);
    ASSERT_TRUE(clip.CreateClip(64, 48, L"V", L"clip.ogv", 0));
    clip.Play(0.0f);
    Run(clip, 1.3f);
    // The clip has to be away from its first picture here, or the rewind checked after Stop would
    // prove nothing.
    ASSERT_TRUE(ShowsQuarter(clip.GetFramePixels(), 2));
    clip.Stop(0);
    EXPECT_TRUE(clip.IsStopped());
    EXPECT_EQ(clip.GetTimeToDisplay(), 0.0f);
    EXPECT_EQ(clip.GetFrameTime(), 0.0);
    EXPECT_TRUE(ShowsQuarter(clip.GetFramePixels(), 0));

    clip.Play(0.0f);
    Run(clip, 0.6f);
    EXPECT_TRUE(ShowsQuarter(clip.GetFramePixels(), 1)) << "plays again from the start";
    Run(clip, 1.35f);
    // The clock is at 0.6 + 1.35 = 1.95 s, inside the frame that starts at 1.92, and the clip's 2
    // s have not run out. The next 0.1 s carries it to 2.05.
    EXPECT_FALSE(clip.IsStopped()) << "the last frame is still on screen at 1.95 s";
    Run(clip, 0.1f);
    EXPECT_TRUE(clip.IsStopped()) << "past the last frame";
    // Running out differs from Stop: the clip becomes stopped but keeps its clock and its last
    // frame, number 49 at 49 * 0.04 = 1.96 s, where Stop sets both back to zero.
    EXPECT_NEAR(clip.GetFrameTime(), 1.96, 1e-6);
    EXPECT_TRUE(ShowsQuarter(clip.GetFramePixels(), 3)) << "the last picture stays";
    // The clock goes on counting past the end, so a caller waiting for some time to pass gets it.
    const float atEnd = clip.GetTimeToDisplay();
    clip.Update(0.5f, nullptr);
    EXPECT_NEAR(clip.GetTimeToDisplay(), atEnd + 0.5f, 1e-5);
    EXPECT_TRUE(clip.IsStopped());
}

TEST_F(VideoObjectTest, LoopedPlayWrapsClockAndPictures)
{
    CVideoObject3D clip(nullptr);
    ASSERT_TRUE(clip.CreateClip(64, 48, L"V", L"clip.ogv", 0));
    clip.PlayLoop(0.0f);
    EXPECT_TRUE(clip.IsLooping());
    Run(clip, 2.25f);
    EXPECT_FALSE(clip.IsStopped());
    // 2.25 s less one pass of 2 s leaves 0.25, the same frame as in a first pass.
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.25f, 1e-4);
    EXPECT_NEAR(clip.GetFrameTime(), 0.24, 1e-6);
    EXPECT_TRUE(ShowsQuarter(clip.GetFramePixels(), 0));

    // One long frame spanning more than a whole pass lands where the loop would be.
    clip.Update(4.6f, nullptr);
    // 0.25 + 4.6 = 4.85, and two whole passes taken off leave 0.85. Subtracting the length just
    // once would leave 2.85, beyond the end of the clip.
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.85f, 1e-4);
    EXPECT_TRUE(ShowsQuarter(clip.GetFramePixels(), 1));
    // Ten seconds are exactly five passes, so the clock must come back to 0.85. The tolerance is
    // wider because rounding builds up over some fifty steps.
    Run(clip, 10.0f, 0.2f);
    EXPECT_FALSE(clip.IsStopped());
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.85f, 1e-3);
}

// Two kinds of sound are followed side by side: the clip's own track, seen through GetAudioGain
// and GetAudioPlayedSeconds, and the named sound tied to it by SetSound, seen through the sound
// system's state. Play, Pause, Frozen and Stop have to move both together.
TEST_F(VideoObjectTest, ClipSoundPlaysAtTheClipChannelVolumeAndHoldsWithTheClip)
{
    CGameSoundSystem sound;
    ASSERT_GE(sound.Init(4), 0);
    WriteText("Sounds.xml", R"(<Sounds><Sound Name="Track" File="loop2s.ogg" Loop="1"/></Sounds>)");
    ASSERT_TRUE(sound.LoadSoundList(L"Sounds.xml"));
    mPlayer.Init(&sound);
    mPlayer.SetVolume(0, 0.5f);
    mPlayer.SetVolume(2, 0.25f);

    CVideoObject3D clip(nullptr);
    ASSERT_TRUE(clip.CreateClip(64, 48, L"V", L"clip.ogv", 0));
    clip.SetSound(L"Track");
    EXPECT_EQ(sound.GetState(L"Track"), CGameSoundSystem::SOUND_STOPPED);
    clip.Play(0.0f);
    EXPECT_NEAR(clip.GetAudioGain(), 0.5f, 1e-5) << "the default channel's clip volume";
    EXPECT_EQ(sound.GetState(L"Track"), CGameSoundSystem::SOUND_PLAYING);
    // The sleeps let real time pass for the audio while the same 25 ms are fed to the player and
    // the clip, which keeps sound and clock in step.
    for (int i = 0; i < 6; ++i)
    {
        Sleep(25);
        mPlayer.Update(0.025f);
        clip.Update(0.025f, nullptr);
    }
    const double heard = clip.GetAudioPlayedSeconds();
    // About 0.15 s has been slept; the bound is far lower to leave room for a slow start of the
    // audio.
    EXPECT_GT(heard, 0.02);

    sound.SetVolume(0, 0.1f); // the sound system's channel does not touch clip sound
    EXPECT_NEAR(clip.GetAudioGain(), 0.5f, 1e-5);
    // The gain is looked up through the default index, so changing the index, or later the volume
    // at that index, reaches a clip that is already playing.
    mPlayer.SetDefaultVolumeIndex(2);
    EXPECT_NEAR(clip.GetAudioGain(), 0.25f, 1e-5);
    mPlayer.SetVolume(2, 0.75f);
    EXPECT_NEAR(clip.GetAudioGain(), 0.75f, 1e-5);

    // Paused or frozen, the clip's sound and its named sound hold.
    clip.Pause();
    EXPECT_EQ(sound.GetState(L"Track"), CGameSoundSystem::SOUND_PAUSED);
    const double paused = clip.GetAudioPlayedSeconds();
    // Real time goes on here without any Update, so an unchanged position shows that the audio
    // itself is held and not just the clock.
    Sleep(60);
    EXPECT_NEAR(clip.GetAudioPlayedSeconds(), paused, 1e-6);
    clip.UnPause();
    EXPECT_EQ(sound.GetState(L"Track"), CGameSoundSystem::SOUND_PLAYING);
    mPlayer.Frozen();
    EXPECT_EQ(sound.GetState(L"Track"), CGameSoundSystem::SOUND_PAUSED);
    const double frozen = clip.GetAudioPlayedSeconds();
    Sleep(60);
    EXPECT_NEAR(clip.GetAudioPlayedSeconds(), frozen, 1e-6);
    mPlayer.UnFrozen();
    EXPECT_EQ(sound.GetState(L"Track"), CGameSoundSystem::SOUND_PLAYING);

    clip.Stop(0);
    EXPECT_EQ(sound.GetState(L"Track"), CGameSoundSystem::SOUND_STOPPED);
    EXPECT_EQ(clip.GetAudioPlayedSeconds(), 0.0);

    // Released first, the player leaves its clips silent, never dangling.
    mPlayer.Release();
    // A gain of -1 marks a clip with no sound attached; a real volume of 0 would look different.
    // The picture clock needs no player sound and still runs below.
    EXPECT_EQ(clip.GetAudioGain(), -1.0f);
    clip.Play(0.0f);
    clip.Update(0.1f, nullptr);
    EXPECT_EQ(clip.GetAudioGain(), -1.0f);
    EXPECT_NEAR(clip.GetTimeToDisplay(), 0.1f, 1e-6);
}

TEST_F(VideoObjectTest, SceneKeywordLoadsTheClipAndAutoPlayOutlivesTheSceneStartStop)
{
    WriteText("Back_anim.xml", R"(<Objects>
  <Object Type="VIDEO_OBJ" NameObj="A_Video">
    <Properties File="clip.ogv" Width="320" Height="240" Loop="1" AutoPlay="1"/>
  </Object>
  <Object Type="VIDEO_OBJ" NameObj="A_Still"><Properties File="Videos\CLIP.OGV"/></Object>
  <Object Type="VIDEO_OBJ" NameObj="A_NoFile"><Properties Width="10"/></Object>
  <Object Type="VIDEO_OBJ" NameObj="A_Missing"><Properties File="missing.ogv" AutoPlay="1"/></Object>
</Objects>)");
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(L"Back_anim.xml"));
    // Returns the Properties element of the object at index i, counted from 0 in the XML above. It
    // does not check for running off the end, so i must stay below the four objects listed.
    auto props = [&](int i)
    {
        TiXmlElement* object = doc.RootElement()->FirstChildElement();
        while (i-- > 0)
            object = object->NextSiblingElement();
        return object->FirstChildElementUpper("Properties");
    };

    CVideoObject3D looped(nullptr);
    ASSERT_EQ(looped.Load(props(0), L"Back.QELM", 0, nullptr), 0);
    EXPECT_EQ(looped.GetQuadWidth(), 320);
    EXPECT_EQ(looped.GetQuadHeight(), 240);
    // This stop comes before the first update and must not use up the auto-play. Once that has
    // started the clip, the request is spent, which is why the second Stop below lasts.
    looped.Stop(0); // the scene stops every object when it starts
    looped.Update(0.1f, nullptr);
    EXPECT_FALSE(looped.IsStopped()) << "auto-play starts with the first update";
    EXPECT_TRUE(looped.IsLooping());
    // Longer than the 2 s clip, so it is still playing only because Loop was read.
    Run(looped, 2.5f);
    EXPECT_FALSE(looped.IsStopped());
    looped.Stop(0);
    looped.Update(0.1f, nullptr);
    EXPECT_TRUE(looped.IsStopped()) << "a later stop holds";

    CVideoObject3D still(nullptr);
    // The file is given with its folder and in other letter case, and without a size, so the quad
    // takes the picture's width.
    ASSERT_EQ(still.Load(props(1), L"Back.QELM", 0, nullptr), 0);
    EXPECT_EQ(still.GetQuadWidth(), kClipWidth);
    still.Update(0.1f, nullptr);
    EXPECT_TRUE(still.IsStopped()) << "without AutoPlay it waits for Play";

    // Object 2 has no File and object 3 names a file that does not exist; AutoPlay on the latter
    // must not start anything after the failed load.
    for (int i : {2, 3})
    {
        CVideoObject3D bad(nullptr);
        EXPECT_EQ(bad.Load(props(i), L"Back.QELM", 0, nullptr), E_FAIL) << i;
        bad.Update(0.1f, nullptr);
        EXPECT_TRUE(bad.IsStopped());
    }
    EXPECT_EQ(CVideoObject3D(nullptr).Load(nullptr, L"Back.QELM", 0, nullptr), E_FAIL);
}

TEST_F(VideoObjectTest, AClipThatCannotOpenFailsCreationAndLeavesAnInertObject)
{
    std::vector<std::uint8_t> cut = ClipBytes();
    // The first 300 bytes are those of a real clip, so opening fails on missing data and not on an
    // unknown format as with text.ogv.
    cut.resize(300);
    WriteFile("Videos/cut.ogv", cut);
    WriteFile("Videos/text.ogv", {'n', 'o', 't', ' ', 'a', ' ', 'c', 'l', 'i', 'p'});

    for (const wchar_t* file : {L"missing.ogv", L"cut.ogv", L"text.ogv"})
    {
        CVideoObject3D clip(nullptr);
        EXPECT_FALSE(clip.CreateClip(100, 100, L"V_Bad", file, 0)) << file;
        EXPECT_FALSE(clip.HasClip());
        // Every control is called on the failed object to show that none of them needs a clip: the
        // clock stays at 0 and Render still returns 0.
        clip.Play(0.0f);
        clip.Update(0.5f, nullptr);
        clip.Pause();
        clip.UnPause();
        clip.Stop(0);
        EXPECT_EQ(clip.Render(), 0);
        EXPECT_TRUE(clip.IsStopped());
        EXPECT_EQ(clip.GetTimeToDisplay(), 0.0f);
        EXPECT_NE(VideoLog().find(qelcore::WideToUtf8(file)), std::string::npos) << file;
    }

    // A failed second CreateClip leaves nothing of the first clip behind.
    CVideoObject3D clip(nullptr);
    ASSERT_TRUE(clip.CreateClip(64, 48, L"V", L"clip.ogv", 0));
    clip.Play(0.0f);
    // The first clip is playing at this point, so the failure has to end its play and drop its
    // pixels as well.
    EXPECT_FALSE(clip.CreateClip(64, 48, L"V", L"missing.ogv", 0));
    EXPECT_TRUE(clip.IsStopped());
    EXPECT_TRUE(clip.GetFramePixels().empty());
}
} // namespace merrow::test
