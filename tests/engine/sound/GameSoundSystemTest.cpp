/*
 * Writes small XML sound lists into the fixture's temporary game root, loads them into a sound
 * system, starts sounds by name and checks the state, gain and log text that come back. Voices run
 * in real time, so the tests sleep longer than a sound or fade lasts before they check that it has
 * ended; the 0.15 s tone and the 2 s sound set those margins. A name stands for a list entry,
 * which can have several voices at once. Repeated starts of one name therefore have to respect the
 * 50 ms guard, unless the earlier voice has been stopped.
 */
#include "engine/sound/GameSoundSystem.h"

#include "SoundTestSupport.h"
#include "engine/sound/SoundList.h"

#include <vector>

using qelgame::CGameSoundSystem;

namespace merrow::test
{
namespace
{
constexpr int kPlaying = CGameSoundSystem::SOUND_PLAYING;
constexpr int kPaused = CGameSoundSystem::SOUND_PAUSED;
constexpr int kStopped = CGameSoundSystem::SOUND_STOPPED;
constexpr int kUnknown = CGameSoundSystem::SOUND_UNKNOWN;
} // namespace

TEST_F(SoundTest, ListEntriesTakeTheirAttributesAndDefaults)
{
    // Five elements give three entries: the one without a Name is logged and skipped, and the
    // Other element is ignored. The mixed spellings of SOUND, NAME and FILE check that element and
    // attribute names match in any case.
    WriteList("List.xml", R"(<SOUND NAME="A" FILE="a.ogg"/>
        <Sound Name="M" File="m.ogg" Channel="1" Loop="1" Volume="0.25"/>
        <Sound Name="N" File="n.ogg" Channel="1" Streamed="0"/>
        <Sound File="nameless.ogg"/>
        <Other Name="X" File="x.ogg"/>)");
    std::vector<qelsound::SSoundListEntry> e;
    // The file was written as List.xml, so this also needs a lookup that ignores case.
    ASSERT_TRUE(qelsound::ReadSoundList(L"list.XML", e));
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].name, L"A");
    EXPECT_EQ(e[0].file, L"a.ogg");
    EXPECT_EQ(e[0].channel, 0);
    EXPECT_FALSE(e[0].loop);
    EXPECT_FLOAT_EQ(e[0].volume, 1.0f);
    EXPECT_FALSE(e[0].streamed);
    EXPECT_EQ(e[1].channel, 1);
    EXPECT_TRUE(e[1].loop);
    EXPECT_FLOAT_EQ(e[1].volume, 0.25f);
    EXPECT_TRUE(e[1].streamed); // music streams unless told otherwise
    EXPECT_FALSE(e[2].streamed);
    EXPECT_NE(SoundLog().find("without Name or File"), std::string::npos);
}

TEST_F(SoundTest, LoopsPlayUntilStoppedAndOneShotsEndByThemselves)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    struct Case
    {
        const wchar_t* name;
        bool forceLoop;
        float start;
        int after;
    };
    // Each row gives a name, whether PlayLoop overrides the list, the start offset in seconds and
    // the state expected after the sleep. "click" is a one-shot in the list, so only the forced
    // loop keeps it playing. The two long sounds start at 1.9 s of 2 s and have 0.1 s left. The
    // rows cover both decoded and streamed sounds, which must end and loop alike.
    const Case cases[] = {
        {L"Tone", false, 0.0f, kStopped},       {L"ToneLoop", false, 0.0f, kPlaying},
        {L"StreamTone", false, 0.0f, kStopped}, {L"StreamLoop", false, 0.0f, kPlaying},
        {L"Stereo", false, 0.0f, kPlaying},     {L"click", true, 0.0f, kPlaying},
        {L"Long", false, 1.9f, kStopped},       {L"LongStream", false, 1.9f, kStopped},
    };
    for (const Case& c : cases)
    {
        if (c.forceLoop)
            sound.PlayLoop(c.name, c.start, 1);
        else
            sound.Play(c.name, c.start, 1);
        EXPECT_EQ(sound.GetState(c.name), kPlaying) << c.name;
    }
    Sleep(400); // well past the 0.15 s tone and the last 0.1 s of the long sound
    for (const Case& c : cases)
        EXPECT_EQ(sound.GetState(c.name), c.after) << c.name;
    // Both are still looping here, and a fade of 0 has to end them before the next line reads the
    // state, with no sleep between.
    sound.Stop(L"TONELOOP", 0.0f);
    sound.Stop(L"StreamLoop", 0.0f);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kStopped);
    EXPECT_TRUE(sound.IsStopped(L"StreamLoop"));
    // A start past the end of a one-shot plays nothing.
    sound.Play(L"Tone", 5.0f, 1);
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
}

TEST_F(SoundTest, AFadeOutReachesSilenceAndThenReadsStopped)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    // "Long" is far louder than 1 before it is kept in range: its fade must still start at once.
    sound.SetVolume(L"Long", 9.0f);
    // The pair compares a sound at normal volume with one set to 9. About 0.12 s into a linear 0.3
    // s fade the factor is 0.6. Limiting the volume to 1 first gives 0.6, while fading first gives
    // 9 x 0.6 = 5.4, which would be cut to 1 and fail the check against 0.9.
    for (const wchar_t* name : {L"ToneLoop", L"Long"})
    {
        sound.Play(name, 0.0f, 1);
        sound.Stop(name, 0.3f);
    }
    Sleep(120);
    for (const wchar_t* name : {L"ToneLoop", L"Long"})
    {
        const float midway = sound.GetSourceGain(name);
        EXPECT_GT(midway, 0.0f) << name;
        EXPECT_LT(midway, 0.9f) << name;
        EXPECT_EQ(sound.GetState(name), kPlaying) << name; // still audible while it fades
    }
    Sleep(300);
    for (const wchar_t* name : {L"ToneLoop", L"Long"})
    {
        // Neither sound could have ended by itself: one loops and the other lasts 2 s, with only
        // about 0.42 s gone. So the fade must have ended the voice.
        EXPECT_EQ(sound.GetState(name), kStopped) << name;
        // A gain of -1 means that the name has no voice, which tells it apart from a voice playing
        // at gain 0.
        EXPECT_FLOAT_EQ(sound.GetSourceGain(name), -1.0f) << name;
    }
}

TEST_F(SoundTest, ChannelAndNameVolumesScaleTheSourceGain)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    // The gain is the product of list, channel and name volume. Tone is on channel 2, so the steps
    // run 0.8, then 0.8 x 0.5 = 0.4, then 0.4 x 0.5 = 0.2.
    sound.Play(L"Tone", 0.0f, 1);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.8f, 1e-5); // the list's volume
    sound.SetVolume(2, 0.5f);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.4f, 1e-5); // applied to the playing voice
    sound.SetVolume(L"TONE", 0.5f);
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.2f, 1e-5);
    sound.SetVolume(1, 0.0f); // another channel leaves it alone
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.2f, 1e-5);
    sound.Stop(L"Tone", 0.0f);

    sound.Play(L"Tone", 0.0f, 1); // the name's volume persists across plays
    EXPECT_NEAR(sound.GetSourceGain(L"Tone"), 0.2f, 1e-5);
    sound.SetVolume(2, 7.0f);
    sound.SetVolume(L"Tone", 9.0f);
    // The limit applies to the product, 0.8 x 7 x 9 = 50.4, and not to the single factors: those
    // cut to 1 each would leave the list's 0.8.
    EXPECT_FLOAT_EQ(sound.GetSourceGain(L"Tone"), 1.0f); // kept within 0..1
    sound.SetVolume(9, 0.5f);                            // no such channel: a warning, nothing else
    EXPECT_NE(SoundLog().find("channel 9"), std::string::npos);
}

TEST_F(SoundTest, PauseHoldsTheStateAndNestedPausesDoNotStack)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    sound.Play(L"Tone", 0.0f, 1);
    sound.Play(L"StreamTone", 0.0f, 1);
    sound.Play(L"ToneLoop", 0.0f, 1);
    // This voice is now held twice, by its own pause and by the PauseAll that follows, and both
    // must be lifted before it plays again.
    sound.Pause(L"ToneLoop");
    sound.PauseAll();
    sound.PauseAll();
    Sleep(300); // longer than the tone: paused voices must not end
    EXPECT_EQ(sound.GetState(L"Tone"), kPaused);
    EXPECT_EQ(sound.GetState(L"StreamTone"), kPaused);
    // One ResumeAll undoes both PauseAll calls, so the general pause is a switch and not a
    // counter.
    sound.ResumeAll();
    EXPECT_EQ(sound.GetState(L"Tone"), kPlaying);
    EXPECT_EQ(sound.GetState(L"StreamTone"), kPlaying);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPaused); // its own pause outlives ResumeAll
    sound.Resume(L"ToneLoop");
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPlaying);
    Sleep(300);
    // The tones end only now, because the time spent paused did not use up their 0.15 s.
    EXPECT_EQ(sound.GetState(L"Tone"), kStopped);
    EXPECT_EQ(sound.GetState(L"StreamTone"), kStopped);

    // A paused voice stops at once, whatever fade is asked.
    sound.Pause(L"ToneLoop");
    sound.Stop(L"ToneLoop", 2.0f);
    // Read without a sleep: a 2 s fade that had really started would not have finished yet.
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kStopped);
}

TEST_F(SoundTest, FlagZeroKeepsTheVoiceAndFlagOneDropsRequestsWithin50ms)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    // A paused voice shows whether a request started another one: a new voice plays.
    sound.Play(L"ToneLoop", 0.0f, 1);
    sound.Pause(L"ToneLoop");
    sound.Play(L"ToneLoop", 0.0f, 0);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPaused) << "flag 0 restarted a playing sound";
    sound.Play(L"ToneLoop", 0.0f, 1);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPaused) << "flag 1 stacked within 50 ms";
    Sleep(70);
    sound.Play(L"ToneLoop", 0.0f, 1);
    // The first voice is still paused, so the name reads as playing as soon as one of its voices
    // plays.
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPlaying);

    // At most four voices of a name: a fifth start stops the oldest.
    std::vector<CGameSoundSystem::VoiceId> ids;
    // Two voices exist already, one paused and one playing. The third start of this loop makes
    // five and removes the paused one, the fourth removes the other, and the fifth removes ids[0],
    // which leaves ids[1] to ids[4].
    for (int i = 0; i < 5; ++i)
    {
        // Longer than the 50 ms guard, so that a start is not dropped as stacked.
        Sleep(60);
        ids.push_back(sound.StartVoice(L"ToneLoop", 0.0f, 1.0f, CGameSoundSystem::ELoop::FromList));
        ASSERT_NE(ids.back(), 0u);
    }
    EXPECT_FALSE(sound.IsVoiceActive(ids[0]));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(sound.IsVoiceActive(ids[i])) << i;
    // Stop by name ends all four remaining voices, since one left over would keep the state at
    // playing.
    sound.Stop(L"ToneLoop", 0.0f);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kStopped);
    // A stopped voice does not hold back a restart in the same frame.
    sound.Play(L"ToneLoop", 0.0f, 1);
    EXPECT_EQ(sound.GetState(L"ToneLoop"), kPlaying);
}

TEST_F(SoundTest, AnUnknownNameIsLoggedOnceAndDoesNothing)
{
    CGameSoundSystem sound;
    InitWithBasicList(sound);
    sound.Play(L"NoSuchSound", 0.0f, 1);
    sound.PlayLoop(L"NoSuchSound", 0.0f, 1);
    sound.Stop(L"NoSuchSound", 1.0f);
    sound.SetVolume(L"NoSuchSound", 0.5f);
    sound.Pause(L"NoSuchSound");
    EXPECT_EQ(sound.GetState(L"NoSuchSound"), kUnknown);
    EXPECT_TRUE(sound.IsStopped(L"NoSuchSound"));
    // Seven calls used the unknown name by now, yet the log may hold it only once; otherwise a
    // sound asked for in a loop would flood the log.
    EXPECT_EQ(Count(SoundLog(), "NoSuchSound"), 1u);
}

TEST_F(SoundTest, MissingOrBrokenFilesAreLoggedAndStaySilent)
{
    // The shortened copy is made before WriteList, which drops the file system's folder cache, so
    // an earlier listing cannot hide it.
    std::filesystem::copy_file(mRoot / "Sounds" / "loop2s.ogg", mRoot / "Sounds" / "cut.ogg");
    std::filesystem::resize_file(mRoot / "Sounds" / "cut.ogg", 1500); // headers, then nothing
    CGameSoundSystem sound;
    ASSERT_GE(sound.Init(4), 0);
    // Loading succeeds although entries are broken: a bad sound file costs its own entry its
    // sound, not the whole list. NotOgg points at the list itself, a file that exists but holds
    // XML.
    ASSERT_TRUE(sound.LoadSoundList(WriteList("Broken.xml", R"(
        <Sound Name="Missing" File="Sounds\missing.ogg"/>
        <Sound Name="Corrupt" File="Sounds\corrupt.ogg"/>
        <Sound Name="CorruptStream" File="Sounds\corrupt.ogg" Streamed="1"/>
        <Sound Name="NotOgg" File="Broken.xml"/>
        <Sound Name="Cut" File="Sounds\cut.ogg"/>
        <Sound Name="CutStream" File="Sounds\cut.ogg" Streamed="1" Loop="1"/>)")));
    const std::string log = SoundLog();
    // The log is an HTML page, so the quotes around a name are stored as entities and have to be
    // searched for in that form.
    for (const char* name :
         {"&quot;Missing&quot;", "&quot;Corrupt&quot;", "&quot;CorruptStream&quot;", "&quot;NotOgg&quot;"})
        EXPECT_NE(log.find(name), std::string::npos) << name;
    for (const wchar_t* name : {L"Missing", L"Corrupt", L"CorruptStream", L"NotOgg", L"Cut", L"CutStream"})
    {
        sound.Play(name, 0.0f, 1);
        sound.PlayLoop(name, 0.5f, 1);
    }
    Sleep(200);
    for (const wchar_t* name : {L"Missing", L"Corrupt", L"CorruptStream", L"NotOgg", L"Cut"})
        EXPECT_EQ(sound.GetState(name), kStopped) << name; // known, silent
    sound.Stop(L"CutStream", 0.0f);
    EXPECT_EQ(sound.GetState(L"CutStream"), kStopped);

    EXPECT_FALSE(sound.LoadSoundList(L"NoSuchList.xml"));
    std::ofstream(mRoot / "Bad.xml") << "<Sounds><Sound Name=";
    EXPECT_FALSE(sound.LoadSoundList(L"Bad.xml"));
}

TEST_F(SoundTest, ProgressIsCalledPerEntryAndAZeroAnswerStopsLoading)
{
    CGameSoundSystem sound;
    ASSERT_GE(sound.Init(4), 0);
    const std::wstring list = WriteList("Three.xml", R"(<Sound Name="One" File="Sounds\tone.ogg"/>
        <Sound Name="Two" File="Sounds\tone.ogg"/>
        <Sound Name="Three" File="Sounds\tone.ogg"/>)");
    int calls = 0;
    // The callback answers 1 on its first call and 0 on its second, which makes LoadSoundList stop
    // and return false.
    EXPECT_FALSE(sound.LoadSoundList(list, [&] { return ++calls < 2 ? 1 : 0; }));
    EXPECT_EQ(calls, 2);
    // "Two" is known although its callback ended the load, so an entry is registered before
    // progress is reported. "Three" was not reached.
    EXPECT_EQ(sound.GetState(L"Two"), kStopped);
    EXPECT_EQ(sound.GetState(L"Three"), kUnknown);

    // A later list replaces an entry of the same name: "One" now loops.
    sound.Play(L"One", 0.0f, 1);
    ASSERT_TRUE(sound.LoadSoundList(
        WriteList("Later.xml", R"(<Sound Name="ONE" File="Sounds\tone.ogg" Loop="1"/>)")));
    EXPECT_EQ(sound.GetState(L"One"), kStopped); // the old entry's voice went with it
    sound.Play(L"One", 0.0f, 1);
    Sleep(300);
    // The old one-shot would have ended after 0.15 s, so a voice still playing shows that the new
    // entry's Loop is in force.
    EXPECT_EQ(sound.GetState(L"One"), kPlaying);
}

TEST_F(SoundTest, WithoutADeviceTheSystemIsSilentAndNeutral)
{
    CGameSoundSystem sound;
    EXPECT_TRUE(sound.IsNoSoundDevice());
    sound.SetDeviceName("No Such Device");
    EXPECT_LT(sound.Init(4), 0);
    EXPECT_TRUE(sound.IsNoSoundDevice());
    EXPECT_NE(SoundLog().find("without sound"), std::string::npos);
    int calls = 0;
    // The list still loads and reports its eight entries without a device. The callback returns
    // the running count, which is not zero, so it never asks for a stop.
    EXPECT_TRUE(sound.LoadSoundList(WriteList("Sounds.xml", kBasicList), [&] { return ++calls; }));
    EXPECT_EQ(calls, 8);
    sound.SetVolume(0, 0.5f);
    sound.SetVolume(L"Tone", 0.5f);
    sound.Play(L"Tone", 0.0f, 1);
    sound.PlayLoop(L"ToneLoop", 0.0f, 0);
    sound.PauseAll();
    sound.ResumeAll();
    sound.Stop(L"Tone", 1.0f);
    // Without a device even an unlisted name reads as stopped, where a working system answers
    // unknown.
    for (const wchar_t* name : {L"Tone", L"ToneLoop", L"NoSuchSound"})
        EXPECT_EQ(sound.GetState(name), kStopped) << name;
    // A voice id of 0 means that no voice was started, so callers can test for it.
    EXPECT_EQ(sound.StartVoice(L"Tone", 0.0f, 1.0f, CGameSoundSystem::ELoop::Never), 0u);
    EXPECT_EQ(sound.CreatePcmStream(0), nullptr);

    // Release is final and harmless to repeat.
    CGameSoundSystem other;
    ASSERT_GE(other.Init(4), 0);
    other.Release();
    other.Release();
    EXPECT_TRUE(other.IsNoSoundDevice());
    EXPECT_EQ(other.GetState(L"Tone"), kStopped);
}
} // namespace merrow::test
