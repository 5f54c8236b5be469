#pragma once
// The ambient loops (and the "Musik" loops) of a scene or an episode. An ambient is one named sound
// kept alive by the manager: started after a delay with a fade-in, looped for ever or played a number
// of times with gaps between plays, faded to a new volume when asked again. Delays, fades and gaps run
// on the game's time (Update's dt) and hold while the manager is paused; a disabled manager is muted
// but keeps every voice, timing and state. Destruction stops its voices.

#include "engine/base/NameArg.h"
#include "engine/sound/GameSoundSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace qelgame
{
class CGameCore;

class CGManagerAmbientSound
{
public:
    // Plays through sound when given, else through the core's sound system.
    explicit CGManagerAmbientSound(CGameCore* core, CGameSoundSystem* sound = nullptr);
    virtual ~CGManagerAmbientSound();
    CGManagerAmbientSound(const CGManagerAmbientSound&) = delete;
    CGManagerAmbientSound& operator=(const CGManagerAmbientSound&) = delete;

    // After delay seconds starts the named sound, rising from silence to volume over fadeIn seconds
    // (0: at once). count 0 loops for ever, n > 0 plays n times; gap seconds of silence lie between
    // two plays (a loop with no gap is seamless). A name the manager already has only fades from its
    // present volume to the new one over fadeIn; its count, gap and timing stay.
    void Play(qelcore::NameArg name, float volume, float fadeIn, int count, float gap, float delay);
    // Runs delays, fades and gaps by dt seconds; forgets ambients that have played their count.
    void Update(float dt);
    // Fades the name out over fade seconds (0: at once) and forgets it.
    void Stop(qelcore::NameArg name, float fade);
    // Stops every ambient at once.
    void StopAll();
    // Nested pauses do not stack: one ResumeAll undoes any number of PauseAll.
    void PauseAll();
    void ResumeAll();
    // 0 mutes the manager, 1 unmutes it.
    void Enable(int enable);
    // Stops everything at once; enabled and not paused.
    void Reset();

private:
    struct SAmbient
    {
        std::wstring name;
        float from = 0.0f;    // volume at the start of the running fade
        float target = 0.0f;  // volume asked for
        float current = 0.0f; // volume now
        float fadeTime = 0.0f;
        float fadeElapsed = 0.0f;
        int playsLeft = -1; // plays still to start; -1 for ever
        bool seamless = false;
        float gap = 0.0f;
        float wait = 0.0f; // seconds until the next start
        bool started = false;
        CGameSoundSystem::VoiceId voice = 0;
    };

    CGameSoundSystem* Sound() const;
    // Starts the next play; false when nothing could start (the ambient is then dropped).
    bool StartPlay(CGameSoundSystem& sound, SAmbient& a);
    float Gain(const SAmbient& a) const { return mEnabled ? a.current : 0.0f; }

    CGameSoundSystem* mSound;
    std::vector<SAmbient> mAmbients;
    bool mEnabled = true;
    bool mPaused = false;
};
} // namespace qelgame
