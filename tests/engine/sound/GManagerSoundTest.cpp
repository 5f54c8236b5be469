#include "engine/sound/GManagerSound.h"

#include "SoundTestSupport.h"
#include "engine/sound/GManagerAmbientSound.h"

using qelgame::CGameSoundSystem;
using qelgame::CGManagerAmbientSound;
using qelgame::CGManagerSound;

namespace merrow::test
{
namespace
{
constexpr int kPlaying = CGameSoundSystem::SOUND_PLAYING;
constexpr int kPaused = CGameSoundSystem::SOUND_PAUSED;
constexpr int kStopped = CGameSoundSystem::SOUND_STOPPED;
} // namespace

TEST_F(SoundTest, OneShotManagerDelaysScalesPausesAndStopsItsOwnVoices)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    CGManagerSound manager(nullptr, &sound);

    manager.Play(L"ToneLoop", 0.5f, 0.0f, 1);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPlaying);
    Sleep(400);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kStopped) << "the manager plays once, whatever the list says";

    manager.Play(L"Long", 0.5f, 0.0f, 1);
    EXPECT_NEAR(sound.GetSourceGain(L"Long"), 0.5f, 1e-5);
    manager.SetVolume(0.5f);
    EXPECT_NEAR(sound.GetSourceGain(L"Long"), 0.25f, 1e-5);
    sound.SetVolume(0, 0.5f);
    EXPECT_NEAR(sound.GetSourceGain(L"Long"), 0.125f, 1e-5);
    manager.SetVolume(0.0f); // silenced, not stopped
    EXPECT_FLOAT_EQ(sound.GetSourceGain(L"Long"), 0.0f);
    EXPECT_EQ(sound.GetState(L"Long"), kPlaying);
    manager.SetVolume(1.0f);

    // flag 0 starts nothing while the manager's own voice of the name plays...
    manager.Play(L"Long", 1.0f, 0.0f, 0);
    EXPECT_NEAR(sound.GetSourceGain(L"Long"), 0.25f, 1e-5);
    // ...but a voice started elsewhere does not count.
    sound.Play(L"StreamLoop", 0.0f, 1);
    Sleep(60); // past the sound system's 50 ms guard against stacked starts
    manager.Play(L"StreamLoop", 0.2f, 0.0f, 0);
    EXPECT_NEAR(sound.GetSourceGain(L"StreamLoop"), 0.2f, 1e-5);

    // A delayed sound waits for Update past its time; the wait holds while paused.
    manager.Play(L"Tone", 1.0f, 0.15f, 1);
    manager.Update();
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    manager.PauseAll();
    manager.PauseAll();
    EXPECT_EQ(sound.GetState(L"Long"), kPaused);
    Sleep(200);
    manager.Update();
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    manager.ResumeAll();
    EXPECT_EQ(sound.GetState(L"Long"), kPlaying);
    manager.Update();
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    Sleep(200);
    manager.Update();
    EXPECT_EQ(sound.GetState(L"Tone"), kPlaying);

    manager.StopAll(0.0f);
    EXPECT_EQ(sound.GetState(L"Long"), kStopped);
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    EXPECT_EQ(sound.GetState(L"StreamLoop"), kPlaying); // not the manager's voice

    manager.Play(L"Long", 1.0f, 0.0f, 1);
    manager.Play(L"Tone", 1.0f, 0.05f, 1);
    manager.SetVolume(0.3f);
    manager.Reset(); // stops at once, drops the delayed sound, volume back to 1
    Sleep(80);
    manager.Update();
    EXPECT_EQ(sound.GetState(L"Long"), kStopped);
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    manager.Play(L"Long", 1.0f, 0.0f, 1);
    EXPECT_NEAR(sound.GetSourceGain(L"Long"), 0.5f, 1e-5); // only the channel's 0.5 left
    {
        CGManagerSound scoped(nullptr, &sound);
        scoped.Play(L"Click", 1.0f, 0.0f, 1);
        EXPECT_EQ(sound.GetState(L"Click"), kPlaying);
    }
    EXPECT_EQ(sound.GetState(L"Click"), kStopped);
}

TEST_F(SoundTest, AmbientManagerDelaysFadesInLoopsAndRefades)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    CGManagerAmbientSound ambient(nullptr, &sound);

    // "Tone" is a one-shot in the list; count 0 loops it. Delay 0.1 s, then 0.2 s up to 0.5.
    ambient.Play(L"Tone", 0.5f, 0.2f, 0, 0.0f, 0.1f);
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    ambient.Update(0.05f);
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    ambient.Update(0.05f);
    ASSERT_EQ(sound.GetState(L"Tone"), kPlaying);
    EXPECT_FLOAT_EQ(sound.GetSourceGain(L"Tone"), 0.0f);
    ambient.Update(0.1f);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.8f * 0.25f, 1e-5); // list volume 0.8 x half the fade
    ambient.Update(0.1f);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.8f * 0.5f, 1e-5);
    ambient.Update(1.0f);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.8f * 0.5f, 1e-5);

    // Asked again, it only fades from where it is to the new volume.
    ambient.Play(L"TONE", 1.0f, 0.2f, 3, 5.0f, 9.0f);
    ambient.Update(0.1f);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.8f * 0.75f, 1e-5);
    ambient.Update(0.1f);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.8f, 1e-5);
    Sleep(300);
    ambient.Update(0.3f);
    EXPECT_EQ(sound.GetState(L"Tone"), kPlaying) << "count 0 loops for ever";

    ambient.Enable(0); // muted, still going
    EXPECT_FLOAT_EQ(sound.GetSourceGain(L"Tone"), 0.0f);
    ambient.Update(0.1f);
    EXPECT_FLOAT_EQ(sound.GetSourceGain(L"Tone"), 0.0f);
    EXPECT_EQ(sound.GetState(L"Tone"), kPlaying);
    ambient.Enable(1);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.8f, 1e-5);

    ambient.PauseAll();
    ambient.PauseAll();
    EXPECT_EQ(sound.GetState(L"Tone"), kPaused);
    ambient.ResumeAll();
    EXPECT_EQ(sound.GetState(L"Tone"), kPlaying);

    ambient.Stop(L"Tone", 0.1f);
    ambient.Update(0.0f);
    EXPECT_EQ(sound.GetState(L"Tone"), kPlaying); // fading
    Sleep(200);
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    ambient.Update(0.2f);
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped) << "a stopped ambient is forgotten";
}

TEST_F(SoundTest, AmbientCountPlaysThatManyTimesWithGaps)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    CGManagerAmbientSound ambient(nullptr, &sound);
    // Two plays of the 0.15 s tone, 0.1 s apart (game time).
    ambient.Play(L"ToneLoop", 1.0f, 0.0f, 2, 0.1f, 0.0f);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPlaying);
    Sleep(400);
    ambient.Update(0.05f); // the first play ended; the gap has 0.05 s left
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kStopped) << "a counted play does not loop";
    ambient.Update(0.06f);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPlaying);
    Sleep(400);
    ambient.Update(0.2f);
    ambient.Update(0.2f);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kStopped) << "no third play";

    // StopAll is at once; Reset re-enables; destruction stops what is left.
    ambient.Play(L"Long", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    ambient.Enable(0);
    ambient.StopAll();
    EXPECT_EQ(sound.GetState(L"Long"), kStopped);
    ambient.Reset();
    ambient.Play(L"Long", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    EXPECT_NEAR(sound.GetSourceGain(L"Long"), 1.0f, 1e-5);
    {
        CGManagerAmbientSound scoped(nullptr, &sound);
        scoped.Play(L"StreamLoop", 1.0f, 0.0f, 0, 0.0f, 0.0f);
        EXPECT_EQ(sound.GetState(L"StreamLoop"), kPlaying);
    }
    EXPECT_EQ(sound.GetState(L"StreamLoop"), kStopped);
}

TEST_F(SoundTest, ManagersFindTheCoreSoundAndOutliveItSafely)
{
    auto sound = std::make_unique<CGameSoundSystem>();
    InitWithBasicList(*sound);
    CGManagerSound shots(nullptr); // no core: the latest live sound system
    CGManagerAmbientSound ambient(nullptr);
    shots.Play(L"Long", 1.0f, 0.0f, 1);
    ambient.Play(L"StreamLoop", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    EXPECT_EQ(sound->GetState(L"Long"), kPlaying);
    EXPECT_EQ(sound->GetState(L"StreamLoop"), kPlaying);

    // With a resolver installed, a core's managers play through that core's system.
    CGameSoundSystem other;
    ASSERT_GE(other.Init(4), 0);
    ASSERT_TRUE(other.LoadSoundList(L"Sounds.xml"));
    static char coreStandIn;
    static CGameSoundSystem* target = nullptr;
    target = sound.get();
    auto* core = reinterpret_cast<qelgame::CGameCore*>(&coreStandIn);
    CGameSoundSystem::SetCoreResolver([](qelgame::CGameCore*) { return target; });
    CGManagerSound coreShots(core);
    coreShots.Play(L"Tone", 1.0f, 0.0f, 1);
    CGameSoundSystem::SetCoreResolver(nullptr);
    EXPECT_EQ(sound->GetState(L"Tone"), kPlaying);
    EXPECT_EQ(other.GetState(L"Tone"), kStopped);

    sound.reset();
    coreShots.Update();
    shots.Play(L"Long", 1.0f, 0.0f, 1);
    shots.Update();
    ambient.Play(L"Tone", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    ambient.Update(0.1f);
    shots.StopAll(0.0f);
    ambient.Reset();
}
} // namespace merrow::test
