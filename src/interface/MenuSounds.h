#pragma once
// The main menu's looping sounds (three ambient loops and its music), which the main menu starts and
// the extras stop while they play a track or a clip and start again afterwards, and sounds played or
// stopped by name with the engine's own arguments.

namespace qelgame
{
class CGameCore;
}

// The ambient loops "AS_Wind_in_MM", "AS_Noise_MM", "AS_Tcepi_MM" (played with 1.0, 0).
void StartMainMenuAmbience(qelgame::CGameCore* core);
// The music "MainMenu" (played with 0.0, 0).
void StartMainMenuMusic(qelgame::CGameCore* core);
// Both, stopped with a fade of 1 s.
void StopMainMenuSounds(qelgame::CGameCore* core);

void PlayMenuSound(qelgame::CGameCore* core, const wchar_t* name, float start, int flag);
void StopMenuSound(qelgame::CGameCore* core, const wchar_t* name, float fade);

// Sees every play (stop false) and stop (stop true) of these functions, before it reaches the sound
// system (null: none). For tests.
void SetMenuSoundObserver(void (*observer)(const wchar_t* name, bool stop));
