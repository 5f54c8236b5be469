// The episode's sounds: the pass-throughs to its three managers, the music list with its volume fade
// and restart, and the global ambient sounds that follow the scene being played.

#include "engine/sound/GManagerAmbientSound.h"
#include "engine/sound/GManagerSound.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>
#include <cmath>

namespace
{
// Seconds of silence after which an ended track may come back.
constexpr float kMusicRestartTime = 210.0f;
// Fade given to the outgoing track in PlayMusic, while the new one is already started.
constexpr float kMusicSwitchFade = 3.0f;
// Volumes closer than this count as equal, and a global ambient at or below it is silent.
constexpr float kVolumeEpsilon = 0.01f;
// Can be short, as the sound is already at or below kVolumeEpsilon when it is stopped.
constexpr float kGlobalAmbientStopFade = 0.1f;
// Shared by the music and ambient switches.
constexpr float kSwitchOffFade = 1.0f;

// Asks on each call whether the sound system is still live, so callers must test the result for
// null and should not keep it.
qelgame::CGameSoundSystem* Sound()
{
    return qelgame::CGameSoundSystem::IsLive(mSoundSys) ? mSoundSys : nullptr;
}

// Playing or paused counts as playing; stopped and unknown do not.
bool IsPlaying(qelgame::CGameSoundSystem& sound, const std::wstring& name)
{
    const int state = sound.GetState(name);
    return state == qelgame::CGameSoundSystem::SOUND_PLAYING ||
           state == qelgame::CGameSoundSystem::SOUND_PAUSED;
}

// Guards the index held in the profile: StopMusic sets it to -1 to forget a track, and it must
// also lie within the names added so far.
bool IsTrack(const std::vector<std::wstring>& names, int track)
{
    return track >= 0 && track < static_cast<int>(names.size());
}
} // namespace

// ---- Pass-throughs ----

void CBaseEpisod::PlaySound(const Text& name, float volume, float delay, int flag)
{
    if (mSounds)
        mSounds->Play(name, volume, delay, flag);
}

void CBaseEpisod::PlayAmbientSound(const Text& name, float volume, float fadeIn, int count, float gap,
                                   float delay)
{
    if (mAmbientSounds)
        mAmbientSounds->Play(name, volume, fadeIn, count, gap, delay);
}

void CBaseEpisod::PlayMusik(const Text& name, float volume, float fadeIn, int count, float gap, float delay)
{
    if (mMusikSounds)
        mMusikSounds->Play(name, volume, fadeIn, count, gap, delay);
}

void CBaseEpisod::UpdateSounds()
{
    if (mSounds)
        mSounds->Update();
}

void CBaseEpisod::UpdateAmbient(float dt)
{
    if (mAmbientSounds)
        mAmbientSounds->Update(dt);
}

void CBaseEpisod::UpdateMusik(float dt)
{
    if (mMusikSounds)
        mMusikSounds->Update(dt);
}

void CBaseEpisod::StopAllAmbient()
{
    if (mAmbientSounds)
        mAmbientSounds->StopAll();
}

void CBaseEpisod::StopAllMusik()
{
    if (mMusikSounds)
        mMusikSounds->StopAll();
}

void CBaseEpisod::StopAmbientSound(const Text& name, float fadeTime)
{
    if (mAmbientSounds)
        mAmbientSounds->Stop(name, fadeTime);
}

void CBaseEpisod::StopMusik(const Text& name, float fadeTime)
{
    if (mMusikSounds)
        mMusikSounds->Stop(name, fadeTime);
}

void CBaseEpisod::PauseSounds()
{
    if (mSounds)
        mSounds->PauseAll();
}

void CBaseEpisod::ResumeSounds()
{
    if (mSounds)
        mSounds->ResumeAll();
}

void CBaseEpisod::StopAllSounds()
{
    // Works through the manager's volume, unlike the ambient and music versions, which call
    // StopAll.
    if (mSounds)
        mSounds->SetVolume(0.0f);
}

void CBaseEpisod::PauseAmbientSounds()
{
    if (mAmbientSounds)
        mAmbientSounds->PauseAll();
}

void CBaseEpisod::UnPauseAmbientSounds()
{
    if (mAmbientSounds)
        mAmbientSounds->ResumeAll();
}

void CBaseEpisod::MusikOn()
{
    if (!mMusikSounds)
        return;
    mMusikSounds->Enable(1);
    // Both switches fade out the current track of the music list. The 0 keeps MusicTrack, so
    // UpdateMusic can bring the track back after its silence.
    StopMusic(kSwitchOffFade, 0);
}

void CBaseEpisod::MusikOff()
{
    if (!mMusikSounds)
        return;
    mMusikSounds->Enable(0);
    StopMusic(kSwitchOffFade, 0);
}

void CBaseEpisod::AmbientOn()
{
    if (!mAmbientSounds)
        return;
    mAmbientSounds->Enable(1);
    // The loops are stopped here but stay in the list; UpdateGlobalAmbients starts again those
    // whose volume is above the epsilon.
    StopGlobalAmbients();
}

void CBaseEpisod::AmbientOff()
{
    if (!mAmbientSounds)
        return;
    mAmbientSounds->Enable(0);
    StopGlobalAmbients();
}

// ---- Music ----

void CBaseEpisod::AddMusic(const Text& name)
{
    // The position in this list is what the profile keeps as MusicTrack, so the order of the calls
    // gives a stored index its meaning.
    mMusicNames.push_back(name);
}

// Linear blend from mMusicFrom to mMusicTo. From 1.0 to 0.2 over 4 seconds, after 1 second p is
// 0.25 and the volume 0.75 * 1.0 + 0.25 * 0.2 = 0.8. A zero mMusicTime gives the end volume at
// once.
float CBaseEpisod::GetMusicVolume() const
{
    const float p = mMusicTime > 0.0f ? std::min(mMusicElapsed / mMusicTime, 1.0f) : 1.0f;
    return (1.0f - p) * mMusicFrom + p * mMusicTo;
}

void CBaseEpisod::PlayMusic(const Text& name)
{
    qelgame::CGameSoundSystem* sound = Sound();
    int& track = mCurrentProfile.MusicTrack;
    // Must run before the loop, which overwrites track through the reference into the profile.
    if (sound && IsTrack(mMusicNames, track))
        sound->Stop(mMusicNames[track], kMusicSwitchFade);
    for (std::size_t i = 0; i < mMusicNames.size(); ++i)
    {
        if (mMusicNames[i] != name)
            continue;
        if (sound)
        {
            // Set before Play, so that a level left by an earlier fade does not carry over into
            // the new start.
            sound->SetVolume(mMusicNames[i], 1.0f);
            sound->Play(mMusicNames[i], 0.0f, 1);
        }
        mCurrentProfile.MusicRestartTime = kMusicRestartTime;
        track = static_cast<int>(i);
        // Elapsed equal to time means a finished fade, so GetMusicVolume gives 1.0 from the first
        // update on. This is noted even without a sound system.
        mMusicFrom = mMusicTo = mMusicTime = mMusicElapsed = 1.0f;
        mCurrentProfile.MusicFadeVolume = 1.0f;
    }
}

// With forget set, the index becomes -1 and UpdateMusic leaves the track alone; otherwise it may
// restart it later.
void CBaseEpisod::StopMusic(float fadeTime, int forget)
{
    int& track = mCurrentProfile.MusicTrack;
    if (!IsTrack(mMusicNames, track))
        return;
    if (qelgame::CGameSoundSystem* sound = Sound())
        sound->Stop(mMusicNames[track], fadeTime);
    if (forget)
        track = -1;
}

void CBaseEpisod::SetMusicVolume(float volume, float time)
{
    // An instant change would click; the shortest fade is a second.
    if (time < 0.01f)
        time = 1.0f;
    // Has to be read before the fields below change, since it is computed from them. Interrupting
    // a 2 second fade from 1 to 0 after half a second starts the new fade at 0.75, without a jump.
    mMusicFrom = GetMusicVolume();
    mMusicTo = volume;
    mMusicElapsed = 0.0f;
    mMusicTime = time;
    mCurrentProfile.MusicFadeVolume = volume;
}

void CBaseEpisod::UpdateMusic(float dt)
{
    // The fade moves on even when no track is playing; the clamp stops it at its end.
    mMusicElapsed = std::min(mMusicElapsed + dt, mMusicTime);
    const int track = mCurrentProfile.MusicTrack;
    if (!IsTrack(mMusicNames, track))
        return;
    qelgame::CGameSoundSystem* sound = Sound();
    if (!sound)
        return;
    const std::wstring& name = mMusicNames[track];
    if (IsPlaying(*sound, name))
    {
        sound->SetVolume(name, GetMusicVolume());
        return;
    }
    // An ended track waits out its silence and comes back with a scene that still has work to do.
    float& restart = mCurrentProfile.MusicRestartTime;
    // Counts down only while the track is silent. It may run below zero in a scene that doesn't
    // qualify, and then the track returns on the first update that does.
    restart -= dt;
    if (restart >= 0.0f || mMode != EPISOD_MODE_FADE_IN || !mBack || !mBack->HasActions())
        return;
    restart = kMusicRestartTime;
    sound->SetVolume(name, GetMusicVolume());
    sound->Play(name, 0.0f, 1);
}

// ---- Global ambient sounds ----

void CBaseEpisod::AddGlobalAmbientSound(const Text& name)
{
    // Each entry sets the volume of its sound and starts or stops it, so two entries of one name
    // would work against each other.
    for (const SGlobalAmbient& a : mGlobalAmbients)
    {
        if (a.Name == name)
            return;
    }
    SGlobalAmbient a;
    a.Name = name;
    mGlobalAmbients.push_back(a);
}

// For each sound the scene gives a target, a fade moves Volume towards it, and the result decides
// whether the loop starts, goes on or stops.
void CBaseEpisod::UpdateGlobalAmbients(float dt)
{
    qelgame::CGameSoundSystem* sound = Sound();
    for (SGlobalAmbient& a : mGlobalAmbients)
    {
        const wchar_t* name = a.Name.c_str();
        float level = mBack ? mBack->GetGlobalAmbientVolume(name) : 0.0f;
        // A scene about to open that silences the sound silences it already during the switch.
        if (mOpeningBack && mOpeningBack->GetGlobalAmbientVolume(name) < kVolumeEpsilon)
            level = 0.0f;
        if (mRolik)
            level *= mRolik->GetVolumeAmbienBack();
        const float target = std::max(level, 0.0f);
        const bool playing = sound && IsPlaying(*sound, a.Name);

        // Only a real change of target restarts the fade, from the volume of the last update or
        // from silence if the loop isn't playing. Smaller differences just shift the target.
        if (std::abs(target - a.TargetVolume) > kVolumeEpsilon)
        {
            a.TargetVolume = target;
            a.Progress = 0.0f;
            a.StartVolume = playing ? a.Volume : 0.0f;
        }
        else
            a.TargetVolume = target;
        // Fading down runs twice as fast as fading up.
        a.Progress += a.StartVolume > a.TargetVolume ? 2.0f * dt : dt;
        // Progress runs from 0 to 1, so fading up takes one second and fading down half a second.
        // Going from 0.8 to 0.2 with dt 0.1, Progress is 0.2 and the volume 0.8 * 0.8 + 0.2 * 0.2
        // = 0.68.
        if (a.Progress > 1.0f)
        {
            a.Progress = 1.0f;
            a.StartVolume = a.TargetVolume;
        }
        a.Volume = (1.0f - a.Progress) * a.StartVolume + a.Progress * a.TargetVolume;

        if (a.Volume > kVolumeEpsilon)
        {
            if (sound)
            {
                sound->SetVolume(a.Name, a.Volume);
                if (!playing)
                    sound->PlayLoop(a.Name, 0.0f, 1);
            }
        }
        else
        {
            if (playing)
                sound->Stop(a.Name, kGlobalAmbientStopFade);
            // Drops the inaudible remainder.
            a.Volume = 0.0f;
        }
    }
}

void CBaseEpisod::StopGlobalAmbients()
{
    qelgame::CGameSoundSystem* sound = Sound();
    if (!sound)
        return;
    for (const SGlobalAmbient& a : mGlobalAmbients)
    {
        if (IsPlaying(*sound, a.Name))
            sound->Stop(a.Name, kSwitchOffFade);
    }
}
