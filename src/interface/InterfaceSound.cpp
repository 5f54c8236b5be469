/*
 * Plays interface sounds by name through the core's sound system, first reporting each name to an
 * optional process-wide observer.
 */
#include "src/interface/InterfaceSound.h"

#include "engine/core/GameCore.h"
#include "engine/sound/GameSoundSystem.h"

namespace
{
void (*gObserver)(const wchar_t*) = nullptr;
}

void PlayInterfaceSound(qelgame::CGameCore* core, const wchar_t* name)
{
    PlayInterfaceSound(core, name, 1);
}

void PlayInterfaceSound(qelgame::CGameCore* core, const wchar_t* name, int flag)
{
    if (!name || !*name)
        return;
    // The observer hears a name even when there is no core or sound system.
    if (gObserver)
        gObserver(name);
    if (qelgame::CGameSoundSystem* sound = core ? core->GetSound() : nullptr)
        sound->Play(name, 0.0f, flag);
}

void SetInterfaceSoundObserver(void (*observer)(const wchar_t* name))
{
    gObserver = observer;
}
