// Scene sounds, the two fades and the pausing of video objects. The scene's three sound managers are
// made by LoadBack; every forwarder is silent while its manager is missing. The shade (behind an
// open region) and the screen fade run their state machines also without an object, so the events
// that wait for them still end.

#include "engine/base/GameRand.h"
#include "engine/base/WideFormat.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/sound/GManagerAmbientSound.h"
#include "engine/sound/GManagerSound.h"
#include "src/minigame/BaseMiniGame.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>

namespace
{
// Both fades run at four units a second: a quarter of a second from hidden to shown.
constexpr float kFadeSpeed = 4.0f;

// Without an object only the alpha is skipped; the callers still advance State and Progress.
void SetFadeAlpha(const SBackFade& fade, float alpha)
{
    if (fade.Object)
        fade.Object->SetAlpha(alpha);
}

void RenderFade(const SBackFade& fade)
{
    // State 0 is hidden. The states 1 (fading in), 2 (fully shown) and -1 (fading out) are all
    // drawn.
    if (fade.State != 0 && fade.Object)
        fade.Object->Render();
}
} // namespace

// ---- Forwarders ----

void CBaseBack::UpdateAmbientSounds(float dt)
{
    if (mAmbientManager)
        mAmbientManager->Update(dt);
    // By index: a played sound reaches a per-scene PlaySound, which must not invalidate the walk.
    for (std::size_t i = 0; i < mRandomSounds.size(); ++i)
    {
        SAmbientSoundGroup& group = mRandomSounds[i];
        group.Elapsed += dt;
        // Elapsed has to pass Interval, not just reach it, before the group fires.
        if (!(group.Interval < group.Elapsed))
            continue;
        // The next pause is drawn anew each time: with limits 5 and 15, a RandomFloat of 0.5 gives
        // 10 seconds.
        group.Interval = group.MinInterval + (group.MaxInterval - group.MinInterval) * RandomFloat();
        // Any overshoot is dropped, so a long frame plays at most one sound per group.
        group.Elapsed = 0.0f;
        // A group without variants is only rearmed; going on would divide by zero in the modulo.
        if (group.Count == 0)
            continue;
        // Variants are numbered from 1 and padded to two digits: with Count 3 and a random value
        // of 7, 7 % 3 + 1 gives 2, and a group Bird plays Bird_02.
        const int variant = qelcore::GameRand() % group.Count + 1;
        const std::wstring name = group.Name + qelcore::FormatWideStr(L"_%.2d", variant);
        // Name and volume are copied out before the call, because PlaySound may change
        // mRandomSounds and leave the group reference dangling.
        const float volume = group.Volume;
        PlaySound(name.c_str(), volume, 0.0f, 1);
    }
}

void CBaseBack::UpdateMusik(float dt)
{
    if (mMusicManager)
        mMusicManager->Update(dt);
}

void CBaseBack::UpdateSounds()
{
    if (mSoundManager)
        mSoundManager->Update();
}

void CBaseBack::PlaySound(const wchar_t* name, float volume, float f, int flag)
{
    if (mSoundManager)
        mSoundManager->Play(name, volume, f, flag);
}

void CBaseBack::PlayAmbientSound(const wchar_t* name, float volume, float f1, int i, float f2, float f3)
{
    if (mAmbientManager)
        mAmbientManager->Play(name, volume, f1, i, f2, f3);
}

void CBaseBack::PlayMusik(const wchar_t* name, float volume, float f1, int i, float f2, float f3)
{
    if (mMusicManager)
        mMusicManager->Play(name, volume, f1, i, f2, f3);
}

void CBaseBack::StopAllAmbientSounds()
{
    if (mAmbientManager)
        mAmbientManager->StopAll();
}

void CBaseBack::StopAllMusik()
{
    if (mMusicManager)
        mMusicManager->StopAll();
}

void CBaseBack::StopAmbientSound(const wchar_t* name, float fade)
{
    if (mAmbientManager)
        mAmbientManager->Stop(name, fade);
}

void CBaseBack::StopMusik(const wchar_t* name, float fade)
{
    if (mMusicManager)
        mMusicManager->Stop(name, fade);
}

void CBaseBack::PauseSounds()
{
    if (mSoundManager)
        mSoundManager->PauseAll();
}

void CBaseBack::UnPauseSounds()
{
    if (mSoundManager)
        mSoundManager->ResumeAll();
}

void CBaseBack::StopAllSounds()
{
    if (mSoundManager)
        mSoundManager->StopAll(0.0f);
}

void CBaseBack::PauseAmbientSounds()
{
    if (mAmbientManager)
        mAmbientManager->PauseAll();
}

void CBaseBack::UnPauseAmbientSounds()
{
    if (mAmbientManager)
        mAmbientManager->ResumeAll();
}

void CBaseBack::DisableAmbientSounds()
{
    if (mAmbientManager)
        mAmbientManager->Enable(0);
}

void CBaseBack::DisableMusik()
{
    if (mMusicManager)
        mMusicManager->Enable(0);
}

void CBaseBack::EnableAmbientSounds()
{
    if (mAmbientManager)
        mAmbientManager->Enable(1);
}

void CBaseBack::EnableMusik()
{
    if (mMusicManager)
        mMusicManager->Enable(1);
}

void CBaseBack::UpdateBackSounds(float) {}

// One-shot sounds are stopped, but ambient sounds and music are switched off, so they need
// EnableAmbientSounds and EnableMusik before they can be heard again.
void CBaseBack::StopAll()
{
    StopAllSounds();
    DisableAmbientSounds();
    DisableMusik();
    if (CBaseMiniGame* miniGame = mMiniGame)
    {
        // Detached before it is closed, so anything that reaches back into the scene during Close
        // or UnLoad finds no mini-game, and a second StopAll does not close it twice.
        mMiniGame = nullptr;
        miniGame->Close();
        miniGame->UnLoad(3);
    }
}

void CBaseBack::PauseVideoObjects()
{
    for (SBackObject& entry : mObjects)
    {
        if (entry.Video && entry.RenderObject)
            entry.RenderObject->Pause();
    }
}

void CBaseBack::UnPauseVideoObjects()
{
    for (SBackObject& entry : mObjects)
    {
        if (entry.Video && entry.RenderObject)
            entry.RenderObject->UnPause();
    }
}

// ---- Random-sound groups and global ambient volumes ----

void CBaseBack::AddAmbientSoundGroup(const std::wstring& name, int count, float minInterval,
                                     float maxInterval, float volume)
{
    // The first registration of a name wins and later settings are ignored. To change a group,
    // remove it and add it again.
    if (std::any_of(mRandomSounds.begin(), mRandomSounds.end(),
                    [&](const SAmbientSoundGroup& group) { return group.Name == name; }))
        return;
    SAmbientSoundGroup group;
    group.Name = name;
    group.Count = count;
    group.MinInterval = minInterval;
    group.MaxInterval = maxInterval;
    group.Interval = minInterval + RandomFloat() * (maxInterval - minInterval);
    // Starting part of the way through spreads out groups that are added together. With limits 4
    // and 8 and both draws 0.5, Interval is 6 and Elapsed 3, so the first sound comes after about
    // 3 seconds.
    group.Elapsed = RandomFloat() * group.Interval;
    // A volume below 0.01 counts as not given and becomes full volume, so 0 does not make a group
    // silent.
    group.Volume = volume < 0.01f ? 1.0f : volume;
    mRandomSounds.push_back(std::move(group));
}

void CBaseBack::RemoveAmbientSoundGroup(const std::wstring& name)
{
    std::erase_if(mRandomSounds, [&](const SAmbientSoundGroup& group) { return group.Name == name; });
}

// Keeps one entry per name: a known name is updated in place and a new one appended. A null name
// is treated as the empty string, as in the two functions below.
void CBaseBack::SetGlobalAmbientVolume(const wchar_t* name, float volume)
{
    const std::wstring key = name ? name : L"";
    for (SGlobalAmbientVolume& entry : mGlobalAmbientVolumes)
    {
        if (entry.Name == key)
        {
            entry.Volume = volume;
            return;
        }
    }
    mGlobalAmbientVolumes.push_back({key, volume});
}

void CBaseBack::RemoveGlobalAmbientVolume(const wchar_t* name)
{
    const std::wstring key = name ? name : L"";
    std::erase_if(mGlobalAmbientVolumes,
                  [&](const SGlobalAmbientVolume& entry) { return entry.Name == key; });
}

float CBaseBack::GetGlobalAmbientVolume(const wchar_t* name)
{
    const std::wstring key = name ? name : L"";
    for (const SGlobalAmbientVolume& entry : mGlobalAmbientVolumes)
    {
        if (entry.Name == key)
            return entry.Volume;
    }
    // Means that no volume is set for this name. A stored volume of 0 stays distinct from it, so
    // callers must test for the negative value before using the result.
    return -1.0f;
}

// ---- The shade ----

void CBaseBack::StartShadeIn(float alpha)
{
    // A start counts only from hidden or while fading out; a shade already rising or fully shown
    // keeps its present target.
    if (mShade.State == 0)
    {
        mShade.State = 1;
        SetFadeAlpha(mShade, 0.0f);
        mShade.Progress = 0.0f;
        mShade.Target = alpha;
    }
    else if (mShade.State == -1)
    {
        // Progress is kept, so the shade turns back from where it is instead of starting again
        // from zero.
        mShade.State = 1;
        mShade.Target = alpha;
    }
}

void CBaseBack::StartShadeOut(float delay)
{
    if (mShade.State == 2)
    {
        mShade.State = -1;
        SetFadeAlpha(mShade, mShade.Target);
        // The delay is stored as progress above 1, which must run off first. A delay of 0.5 gives
        // 1 + 4 * 0.5 = 3: half a second at full shade, then a quarter of a second of fading.
        mShade.Progress = 1.0f + kFadeSpeed * delay;
    }
    else if (mShade.State == 1)
        mShade.State = -1;
}

void CBaseBack::UpdateShade(float dt)
{
    if (mShade.State == 1)
    {
        mShade.Progress += kFadeSpeed * dt;
        if (mShade.Progress >= 1.0f)
        {
            mShade.Progress = 1.0f;
            mShade.State = 2;
        }
        // Progress is scaled by the target: after 0.1 seconds it is 0.4, and a target of 0.5 gives
        // an alpha of 0.2.
        SetFadeAlpha(mShade, mShade.Target * mShade.Progress);
    }
    else if (mShade.State == -1)
    {
        mShade.Progress -= kFadeSpeed * dt;
        if (mShade.Progress <= 0.0f)
        {
            mShade.Progress = 0.0f;
            mShade.State = 0;
        }
        // While the delay runs off, Progress is above 1 and would push the alpha past the target,
        // so the target itself is used.
        SetFadeAlpha(mShade, mShade.Progress > 1.0f ? mShade.Target : mShade.Progress * mShade.Target);
    }
}

void CBaseBack::RenderShade()
{
    RenderFade(mShade);
}

// ---- The screen fade ----

void CBaseBack::StartScreenFadeIn()
{
    // Works like the shade, but without a target: this fade runs to full alpha. A call while it is
    // rising or fully shown changes nothing.
    if (mScreenFade.State == 0)
    {
        mScreenFade.State = 1;
        SetFadeAlpha(mScreenFade, 0.0f);
        mScreenFade.Progress = 0.0f;
    }
    else if (mScreenFade.State == -1)
        mScreenFade.State = 1;
}

void CBaseBack::StartScreenFadeOut()
{
    if (mScreenFade.State == 2)
    {
        mScreenFade.State = -1;
        SetFadeAlpha(mScreenFade, 1.0f);
        mScreenFade.Progress = 1.0f;
    }
    else if (mScreenFade.State == 1)
        mScreenFade.State = -1;
}

void CBaseBack::UpdateScreenFade(float dt)
{
    // A fade ends only its own event: after EndAllEvents a fade may still run over an emptied queue,
    // and the event queued next must not be taken for it.
    int ownEvent = 0;
    // Only the frame in which the fade reaches its end sets ownEvent. Resting states return early,
    // so a finished fade cannot end an event a second time.
    if (mScreenFade.State == 1)
    {
        mScreenFade.Progress += kFadeSpeed * dt;
        if (mScreenFade.Progress >= 1.0f)
        {
            mScreenFade.Progress = 1.0f;
            mScreenFade.State = 2;
            ownEvent = BACK_EVENT_SCREEN_FADE_IN;
        }
    }
    else if (mScreenFade.State == -1)
    {
        mScreenFade.Progress -= kFadeSpeed * dt;
        if (mScreenFade.Progress <= 0.0f)
        {
            mScreenFade.Progress = 0.0f;
            mScreenFade.State = 0;
            ownEvent = BACK_EVENT_SCREEN_FADE_OUT;
        }
    }
    else
        return;
    SetFadeAlpha(mScreenFade, mScreenFade.Progress);
    // State, Progress and alpha are settled before the pop, so whatever follows from it finds this
    // fade finished and can start the opposite one.
    if (ownEvent != 0 && GetFrontEvent() == ownEvent)
        PopEvent(0);
}

void CBaseBack::RenderScreenFade()
{
    RenderFade(mScreenFade);
}
