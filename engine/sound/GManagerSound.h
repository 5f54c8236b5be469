#pragma once
// The one-shot sounds of a scene or an episode. Each Play starts the named sound once (whatever the
// list says about looping) after an optional delay, at a volume of its own times the manager's
// volume. The manager keeps track of its own voices, so pausing, silencing or stopping it touches
// nothing else. Delays run by the steady clock and hold while the manager is paused. Destruction
// stops its voices.

#include "engine/base/NameArg.h"
#include "engine/sound/GameSoundSystem.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace qelgame
{
class CGameCore;

class CGManagerSound
{
public:
    // Plays through sound when given, else through the core's sound system.
    explicit CGManagerSound(CGameCore* core, CGameSoundSystem* sound = nullptr);
    virtual ~CGManagerSound();
    CGManagerSound(const CGManagerSound&) = delete;
    CGManagerSound& operator=(const CGManagerSound&) = delete;

    // After delay seconds (0: now) plays the named sound once at volume. flag 1 starts a new voice
    // even while the name plays (the sound system's limits apply); flag 0 only when this manager has
    // no voice of the name at that moment.
    void Play(qelcore::NameArg name, float volume, float delay, int flag);
    // Starts due delayed sounds and forgets ended voices.
    void Update();
    // Fades every voice of the manager out over fade seconds (0: at once); drops pending sounds.
    void StopAll(float fade);
    // Nested pauses do not stack: one ResumeAll undoes any number of PauseAll.
    void PauseAll();
    void ResumeAll();
    // The manager's volume, applied at once; 0 silences it without stopping anything.
    void SetVolume(float v);
    // Stops everything at once; volume 1, not paused.
    void Reset();

private:
    using Clock = std::chrono::steady_clock;
    struct SPending
    {
        std::wstring name;
        float volume;
        int flag;
        Clock::time_point due;
    };
    struct SVoice
    {
        CGameSoundSystem::VoiceId id;
        std::wstring name;
        float volume;
    };

    CGameSoundSystem* Sound() const;
    void Start(const std::wstring& name, float volume, int flag);

    CGameSoundSystem* mSound;
    std::vector<SPending> mPending;
    std::vector<SVoice> mVoices;
    float mVolume = 1.0f;
    bool mPaused = false;
    Clock::time_point mPausedAt{};
};
} // namespace qelgame
