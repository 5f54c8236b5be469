/*
 * Keeps a list of named ambients, each with at most one voice, and moves them through delay, play
 * and gap. Play adds an entry or gives an existing one a new fade, and Update does the rest on
 * each call: it notices ended voices, advances fades and starts the next play. Only voice ids are
 * stored, and Sound() checks before each use that the sound system still exists, since it may be
 * destroyed before the manager.
 */
#include "engine/sound/GManagerAmbientSound.h"

#include "engine/base/StringUtil.h"

#include <algorithm>

namespace qelgame
{
CGManagerAmbientSound::CGManagerAmbientSound(CGameCore* core, CGameSoundSystem* sound)
    : mSound(sound ? sound : CGameSoundSystem::FromCore(core))
{
}

CGManagerAmbientSound::~CGManagerAmbientSound()
{
    StopAll();
}

CGameSoundSystem* CGManagerAmbientSound::Sound() const
{
    return CGameSoundSystem::IsLive(mSound) ? mSound : nullptr;
}

void CGManagerAmbientSound::Play(qelcore::NameArg name, float volume, float fadeIn, int count, float gap,
                                 float delay)
{
    CGameSoundSystem* sound = Sound();
    if (!sound)
        return;
    volume = std::max(0.0f, volume);
    fadeIn = std::max(0.0f, fadeIn);
    for (SAmbient& a : mAmbients)
    {
        if (qelcore::StrICmpAscii(a.name, name) != 0)
            continue;
        // The new fade begins at the volume reached so far, so asking again in the middle of a
        // fade makes no jump. An ambient at 0.5 on its way to 1 that is sent to 0 falls from 0.5.
        a.from = a.current;
        a.target = volume;
        a.fadeTime = fadeIn;
        a.fadeElapsed = 0.0f;
        if (fadeIn <= 0.0f)
            a.current = volume;
        if (a.voice)
            sound->SetVoiceVolume(a.voice, Gain(a));
        return;
    }
    SAmbient a;
    a.name = name;
    a.target = volume;
    a.fadeTime = fadeIn;
    a.current = fadeIn > 0.0f ? 0.0f : volume;
    // Zero and negative counts both become -1, for ever. A count of 3 drops to 2 when the first
    // play starts and is 0 while the last one sounds.
    a.playsLeft = count > 0 ? count : -1;
    a.gap = std::max(0.0f, gap);
    // Only an endless ambient without a gap lets the voice itself loop. The others use voices that
    // end, and Update starts the next one.
    a.seamless = a.playsLeft < 0 && a.gap <= 0.0f;
    a.wait = std::max(0.0f, delay);
    // Without a delay the sound starts here, and one that cannot start is never added. While
    // paused it is added with a wait of 0 and starts in the first Update after the resume.
    if (a.wait <= 0.0f && !mPaused && !StartPlay(*sound, a))
        return;
    mAmbients.push_back(std::move(a));
}

bool CGManagerAmbientSound::StartPlay(CGameSoundSystem& sound, SAmbient& a)
{
    using ELoop = CGameSoundSystem::ELoop;
    a.voice = sound.StartVoice(a.name, 0.0f, Gain(a), a.seamless ? ELoop::Always : ELoop::Never);
    if (!a.voice)
        return false;
    a.started = true;
    // The endless -1 is left alone, so it never reaches the 0 that ends an ambient.
    if (a.playsLeft > 0)
        --a.playsLeft;
    return true;
}

void CGManagerAmbientSound::Update(float dt)
{
    CGameSoundSystem* sound = Sound();
    if (!sound)
    {
        // The voices went with the sound system, so the stored ids mean nothing any more.
        mAmbients.clear();
        return;
    }
    if (mPaused)
        return;
    dt = std::max(0.0f, dt);
    std::erase_if(mAmbients,
                  [&](SAmbient& a)
                  {
                      if (a.voice && !sound->IsVoiceActive(a.voice))
                      {
                          a.voice = 0;
                          // The last counted play has ended, which removes the ambient.
                          if (a.playsLeft == 0)
                              return true;
                          // The wait below runs in this same pass: a gap of 0.5 with a dt of 0.1
                          // leaves 0.4, and a gap of 0 starts the next play at once.
                          a.wait = a.gap;
                      }
                      // Fades move only after the first start, so a delay uses up none of the
                      // fade-in; they go on through the gaps between plays. From 0.2 to 1.0 over 4
                      // seconds, one second in gives 0.2 + 0.8 * 0.25 = 0.4.
                      if (a.started && a.fadeElapsed < a.fadeTime)
                      {
                          a.fadeElapsed = std::min(a.fadeTime, a.fadeElapsed + dt);
                          a.current = a.from + (a.target - a.from) * (a.fadeElapsed / a.fadeTime);
                      }
                      else if (a.started)
                          a.current = a.target;
                      if (!a.voice)
                      {
                          a.wait -= dt;
                          if (a.wait > 0.0f)
                              return false;
                          // A play that cannot start removes the ambient instead of being tried
                          // again on every Update.
                          return !StartPlay(*sound, a);
                      }
                      sound->SetVoiceVolume(a.voice, Gain(a));
                      return false;
                  });
}

void CGManagerAmbientSound::Stop(qelcore::NameArg name, float fade)
{
    CGameSoundSystem* sound = Sound();
    std::erase_if(mAmbients,
                  [&](const SAmbient& a)
                  {
                      if (qelcore::StrICmpAscii(a.name, name) != 0)
                          return false;
                      if (sound && a.voice)
                          sound->StopVoice(a.voice, fade);
                      // The entry goes at once while its voice fades out in the sound system, so a
                      // Play of the same name during the fade makes a new ambient.
                      return true;
                  });
}

void CGManagerAmbientSound::StopAll()
{
    if (CGameSoundSystem* sound = Sound())
        for (const SAmbient& a : mAmbients)
            if (a.voice)
                sound->StopVoice(a.voice, 0.0f);
    mAmbients.clear();
}

void CGManagerAmbientSound::PauseAll()
{
    if (mPaused)
        return;
    mPaused = true;
    if (CGameSoundSystem* sound = Sound())
        for (const SAmbient& a : mAmbients)
            if (a.voice)
                sound->PauseVoice(a.voice, true);
}

void CGManagerAmbientSound::ResumeAll()
{
    if (!mPaused)
        return;
    mPaused = false;
    if (CGameSoundSystem* sound = Sound())
        for (const SAmbient& a : mAmbients)
            if (a.voice)
                sound->PauseVoice(a.voice, false);
}

void CGManagerAmbientSound::Enable(int enable)
{
    mEnabled = enable != 0;
    // Applied here and not left to Update, which does nothing while the manager is paused.
    if (CGameSoundSystem* sound = Sound())
        for (const SAmbient& a : mAmbients)
            if (a.voice)
                sound->SetVoiceVolume(a.voice, Gain(a));
}

void CGManagerAmbientSound::Reset()
{
    StopAll();
    mEnabled = true;
    mPaused = false;
}
} // namespace qelgame
