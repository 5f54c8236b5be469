/*
 * Starts one-shot voices at once or after a delay, and remembers their ids so that volume, pause
 * and stop reach this manager's voices alone. Play either calls Start directly or queues the sound
 * with an absolute due time; Update hands due sounds to Start and drops ended voices, so delayed
 * sounds are heard only if Update keeps being called. Sound() checks before each use that the
 * sound system still exists.
 */
#include "engine/sound/GManagerSound.h"

#include "engine/base/StringUtil.h"

#include <algorithm>

namespace qelgame
{
CGManagerSound::CGManagerSound(CGameCore* core, CGameSoundSystem* sound)
    : mSound(sound ? sound : CGameSoundSystem::FromCore(core))
{
}

CGManagerSound::~CGManagerSound()
{
    StopAll(0.0f);
}

CGameSoundSystem* CGManagerSound::Sound() const
{
    return CGameSoundSystem::IsLive(mSound) ? mSound : nullptr;
}

void CGManagerSound::Play(qelcore::NameArg name, float volume, float delay, int flag)
{
    if (delay > 0.0f)
    {
        auto wait = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(delay));
        // A delay asked while paused starts counting at the resume, which shifts it by the pause.
        Clock::time_point base = mPaused ? mPausedAt : Clock::now();
        // Paused at second 10, a delay of 2 asked at second 13 is due at 12; a resume at 15 adds
        // 5, which makes it 17, two seconds after the resume.
        mPending.push_back({std::wstring(name), volume, flag, base + wait});
        return;
    }
    Start(std::wstring(name), volume, flag);
}

void CGManagerSound::Start(const std::wstring& name, float volume, int flag)
{
    CGameSoundSystem* sound = Sound();
    if (!sound)
        return;
    if (flag == 0)
    {
        // Voices that have ended may still be listed until the next Update, hence the check that
        // they are active.
        for (const SVoice& v : mVoices)
            if (qelcore::StrICmpAscii(v.name, name) == 0 && sound->IsVoiceActive(v.id))
                return;
    }
    CGameSoundSystem::VoiceId id =
        sound->StartVoice(name, 0.0f, volume * mVolume, CGameSoundSystem::ELoop::Never);
    if (id == 0)
        return;
    // A sound started during a pause is held from the beginning and let go by ResumeAll with the
    // rest.
    if (mPaused)
        sound->PauseVoice(id, true);
    // The volume is stored without the manager's factor, so SetVolume can scale it afresh each
    // time.
    mVoices.push_back({id, name, volume});
}

void CGManagerSound::Update()
{
    CGameSoundSystem* sound = Sound();
    if (!sound)
    {
        mVoices.clear();
        mPending.clear();
        return;
    }
    // Ended voices are dropped even during a pause; only the delays stand still.
    std::erase_if(mVoices, [&](const SVoice& v) { return !sound->IsVoiceActive(v.id); });
    if (mPaused)
        return;
    Clock::time_point now = Clock::now();
    std::vector<SPending> due;
    std::erase_if(mPending,
                  [&](SPending& p)
                  {
                      if (p.due > now)
                          return false;
                      due.push_back(std::move(p));
                      return true;
                  });
    // Sounds that fall due in the same Update start in order of their due times, and equal times
    // keep the order of the Play calls. This decides which of two sounds of one name with flag 0
    // gets to play.
    std::stable_sort(due.begin(), due.end(),
                     [](const SPending& a, const SPending& b) { return a.due < b.due; });
    for (const SPending& p : due)
        Start(p.name, p.volume, p.flag);
}

void CGManagerSound::StopAll(float fade)
{
    if (CGameSoundSystem* sound = Sound())
        for (const SVoice& v : mVoices)
            sound->StopVoice(v.id, fade);
    // The voices are forgotten while they may still be fading, so later volume changes and pauses
    // of this manager no longer reach them.
    mVoices.clear();
    mPending.clear();
}

void CGManagerSound::PauseAll()
{
    if (mPaused)
        return;
    mPaused = true;
    mPausedAt = Clock::now();
    if (CGameSoundSystem* sound = Sound())
        for (const SVoice& v : mVoices)
            sound->PauseVoice(v.id, true);
}

void CGManagerSound::ResumeAll()
{
    if (!mPaused)
        return;
    mPaused = false;
    Clock::duration held = Clock::now() - mPausedAt;
    for (SPending& p : mPending)
        p.due += held;
    if (CGameSoundSystem* sound = Sound())
        for (const SVoice& v : mVoices)
            sound->PauseVoice(v.id, false);
}

void CGManagerSound::SetVolume(float v)
{
    mVolume = std::max(0.0f, v);
    // A voice asked for at 0.5 under a manager volume of 0.4 plays at 0.2.
    if (CGameSoundSystem* sound = Sound())
        for (const SVoice& voice : mVoices)
            sound->SetVoiceVolume(voice.id, voice.volume * mVolume);
}

void CGManagerSound::Reset()
{
    // Comes first so that no held voice or shifted delay is left when the pause flag is cleared
    // without ResumeAll.
    StopAll(0.0f);
    mVolume = 1.0f;
    mPaused = false;
}
} // namespace qelgame
