/*
 * Plays and stops the main menu's ambience and music by name. The group functions go through
 * PlayMenuSound and StopMenuSound, which tell the observer first and then call the core's sound
 * system. Without a core or a sound system only the observer hears of the call.
 */
#include "src/interface/MenuSounds.h"

#include "engine/core/GameCore.h"
#include "engine/sound/GameSoundSystem.h"

namespace
{
// One slot for the whole process: setting an observer replaces the previous one.
void (*gObserver)(const wchar_t*, bool) = nullptr;

// Starting and stopping share this list, so a loop added here is handled by both.
const wchar_t* const kAmbience[] = {L"AS_Wind_in_MM", L"AS_Noise_MM", L"AS_Tcepi_MM"};
constexpr const wchar_t* kMusic = L"MainMenu";

qelgame::CGameSoundSystem* Sound(qelgame::CGameCore* core)
{
    return core ? core->GetSound() : nullptr;
}
} // namespace

void PlayMenuSound(qelgame::CGameCore* core, const wchar_t* name, float start, int flag)
{
    if (gObserver)
        gObserver(name, false);
    if (qelgame::CGameSoundSystem* sound = Sound(core))
        sound->Play(name, start, flag);
}

void StopMenuSound(qelgame::CGameCore* core, const wchar_t* name, float fade)
{
    if (gObserver)
        gObserver(name, true);
    if (qelgame::CGameSoundSystem* sound = Sound(core))
        sound->Stop(name, fade);
}

void StartMainMenuAmbience(qelgame::CGameCore* core)
{
    for (const wchar_t* name : kAmbience)
        PlayMenuSound(core, name, 1.0f, 0);
}

void StartMainMenuMusic(qelgame::CGameCore* core)
{
    PlayMenuSound(core, kMusic, 0.0f, 0);
}

void StopMainMenuSounds(qelgame::CGameCore* core)
{
    for (const wchar_t* name : kAmbience)
        StopMenuSound(core, name, 1.0f);
    StopMenuSound(core, kMusic, 1.0f);
}

void SetMenuSoundObserver(void (*observer)(const wchar_t* name, bool stop))
{
    gObserver = observer;
}
