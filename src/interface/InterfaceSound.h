#pragma once
// The interface's one-shot sounds by name (the engine's play once: start 0, a new voice).

namespace qelgame
{
class CGameCore;
}

void PlayInterfaceSound(qelgame::CGameCore* core, const wchar_t* name);
// flag 0: only when the name is not sounding already (the engine's Play flag).
void PlayInterfaceSound(qelgame::CGameCore* core, const wchar_t* name, int flag);
// Sees every name played, before it reaches the sound system (null: none). For tests.
void SetInterfaceSoundObserver(void (*observer)(const wchar_t* name));
