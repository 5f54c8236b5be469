/*
 * Passes each non-empty name to the observer, if set, then plays it if the core has a sound
 * system, so names are observed even without sound.
 */
#include "src/puzzles/kit/PuzzleSound.h"

#include "engine/core/GameCore.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/shell/EngineGlobals.h"

CPuzzleSound::Observer CPuzzleSound::sObserver = nullptr;

void CPuzzleSound::Play(const wchar_t* name)
{
    if (!name || !*name)
        return;
    if (sObserver)
        sObserver(name);
    if (mGameCore && mGameCore->GetSound())
        mGameCore->GetSound()->Play(std::wstring_view(name), 0.0f, 1);
}
