#pragma once
// The game's sound system on OpenAL Soft: named sounds from sound lists (see SoundList.h), played,
// stopped with fades, paused and set in volume by name, on four volume channels (0 sounds, 1 music,
// 2 effects, 3 spare). Short sounds are decoded once at load; streamed sounds (music) are decoded
// while they play. A sound thread refills streams, runs fades and forgets ended voices by the steady
// clock, so no per-frame call is needed.
//
// When no device opens, the system is silent: every call is a no-op, every state reads "stopped"
// and IsNoSoundDevice() is true; the game goes on. Failures go to the sound log. An unknown name is
// warned about once and otherwise ignored. Called from the game's thread only.
//
// Effective gain of a voice = list volume x name volume x caller volume (managers) x channel volume,
// kept in 0..1, times its fade.

#include "engine/base/NameArg.h"
#include "engine/base/StringUtil.h"
#include "engine/sound/AlDevice.h"
#include "engine/sound/PcmStream.h"
#include "engine/sound/SoundVoice.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qelgame
{
class CGameCore;

class CGameSoundSystem
{
public:
    // GetState answers.
    enum ESoundState
    {
        SOUND_PLAYING = 0,
        SOUND_PAUSED = 1,
        SOUND_STOPPED = 2, // ended, stopped or never played
        SOUND_UNKNOWN = 3, // no list names it
    };
    // Looping of a started voice.
    enum class ELoop
    {
        FromList,
        Always,
        Never,
    };
    using VoiceId = std::uint32_t; // 0: no voice

    CGameSoundSystem();
    ~CGameSoundSystem();
    CGameSoundSystem(const CGameSoundSystem&) = delete;
    CGameSoundSystem& operator=(const CGameSoundSystem&) = delete;

    // The OpenAL device Init opens; "" (the default) takes the system's default device. Tests and
    // the core's options use it; takes effect at the next Init.
    void SetDeviceName(std::string name) { mDeviceName = std::move(name); }

    // Opens the device with channels volume channels (4 for the game), all at volume 1. Negative
    // (E_FAIL, logged) when no device opens: the system then stays silent and usable. Init on an open
    // system is a successful no-op.
    int Init(int channels);
    // Stops everything and closes the device; the system is silent afterwards. Also on destruction.
    void Release();
    bool IsNoSoundDevice() const { return !mDevice.IsOpen(); }

    // Adds the entries of a sound list (an Xml-category file); an entry replaces an earlier one of
    // the same name. Non-streamed files are decoded here. progress, when given, is called once per
    // entry; an answer of 0 stops loading and the result is false. False also when the list cannot be
    // read. A missing or broken sound file is logged and its entry stays silent.
    bool LoadSoundList(qelcore::NameArg file, const std::function<int()>& progress = {});

    // Plays a named sound from start seconds into it (wrapped for a loop). flag 1 starts a new voice
    // even while the sound plays: at most 4 voices per name (the oldest is stopped), and a request
    // within 50 ms of the previous start of the name is dropped while that voice still sounds, so
    // per-frame requests do not stack. flag 0 starts only when the name has no voice (one fading out
    // does not count). Looping comes from the list entry.
    void Play(qelcore::NameArg name, float start, int flag);
    // As Play, but the voice always loops (the global ambients).
    void PlayLoop(qelcore::NameArg name, float start, int flag);
    // Fades every voice of the name out linearly over fade seconds (0: at once); a paused voice
    // stops at once.
    void Stop(qelcore::NameArg name, float fade);

    // SOUND_PLAYING while a voice of the name sounds (also while it fades out), SOUND_PAUSED when all
    // its voices are paused, SOUND_STOPPED when none is left, SOUND_UNKNOWN for a name no list names.
    // A silent system answers SOUND_STOPPED.
    int GetState(qelcore::NameArg name);
    bool IsStopped(qelcore::NameArg name) { return GetState(name) >= SOUND_STOPPED; }

    // A channel's volume 0..1, applied at once to playing and to later voices.
    void SetVolume(int channel, float v);
    // A name's own volume (kept across plays and list loads).
    void SetVolume(qelcore::NameArg name, float v);

    // One sound's voices / every voice and clip stream. PauseAll twice is undone by one ResumeAll; a
    // voice paused by name stays paused through ResumeAll.
    void Pause(qelcore::NameArg name);
    void Resume(qelcore::NameArg name);
    void PauseAll();
    void ResumeAll();

    // Voices for the sound managers. StartVoice follows Play's rules for flag 1 and answers the new
    // voice, or 0 when nothing started (unknown or silent name, dropped request, silent system).
    VoiceId StartVoice(qelcore::NameArg name, float start, float volume, ELoop loop);
    // True while the voice sounds or is paused.
    bool IsVoiceActive(VoiceId id);
    void StopVoice(VoiceId id, float fade);
    void SetVoiceVolume(VoiceId id, float volume);
    // The owner's own pause, apart from Pause(name) and PauseAll.
    void PauseVoice(VoiceId id, bool paused);

    // A stream for PCM fed from outside (clip audio) on a volume channel (0..3; negative: none).
    // Null when the system is silent.
    std::unique_ptr<qelsound::CPcmStream> CreatePcmStream(int channel);

    // The OpenAL gain of the newest voice of the name; -1 when it has none. For tests and the log.
    float GetSourceGain(qelcore::NameArg name);

    // The sound system of a core. The core module installs the resolver; without one (or for a null
    // core) the last sound system constructed and still alive answers.
    static void SetCoreResolver(CGameSoundSystem* (*resolver)(CGameCore*));
    static CGameSoundSystem* FromCore(CGameCore* core);
    // True while sound is a constructed, not yet destroyed system: managers that outlive their
    // sound system fall silent instead of touching freed memory.
    static bool IsLive(const CGameSoundSystem* sound);

private:
    friend class qelsound::CPcmStream;
    using Clock = std::chrono::steady_clock;
    using Voice = std::unique_ptr<qelsound::CSoundVoice>;

    struct SNameState
    {
        float volume = 1.0f;
        Clock::time_point lastStart{};
        VoiceId lastVoice = 0;
    };

    std::shared_ptr<qelsound::SSoundData> LoadEntry(const qelsound::SSoundListEntry& entry);
    void InstallEntry(std::shared_ptr<qelsound::SSoundData> data);
    std::shared_ptr<const qelsound::SSoundData> Find(std::wstring_view name);
    VoiceId StartLocked(std::wstring_view name, float start, float volume, ELoop loop, bool newVoice);
    float BaseGain(const qelsound::CSoundVoice& voice) const;
    float ChannelGain(int channel) const;
    qelsound::CSoundVoice* FindVoice(VoiceId id);
    void UpdateVoices(float dt);
    void RemoveFinished();
    void ThreadMain();
    void ForgetStream(qelsound::CPcmStream* stream);

    qelsound::CAlDevice mDevice;
    std::string mDeviceName;
    std::vector<float> mChannels;
    std::map<std::wstring, std::shared_ptr<qelsound::SSoundData>, qelcore::ICaseLessAscii> mSounds;
    std::map<std::wstring, SNameState, qelcore::ICaseLessAscii> mNames;
    std::set<std::wstring, qelcore::ICaseLessAscii> mWarned;
    std::vector<Voice> mVoices; // in start order
    std::vector<qelsound::CPcmStream*> mStreams;
    VoiceId mNextId = 1;
    bool mPausedAll = false;

    std::thread mThread;
    std::condition_variable_any mWake;
    bool mQuit = false;
};
} // namespace qelgame
