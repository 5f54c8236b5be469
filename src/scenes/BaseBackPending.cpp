// Bodies of the scene operations that later work fills. Each answers the neutral value (nothing
// done, nothing found) so a scene loads, starts and runs its frame before those parts exist.

#include "engine/objects/BaseGeometryObject.h"
#include "src/playerdata/SaveInfoEntry.h"
#include "src/scenes/BaseBack.h"

#include <cstddef>

// ---- Later parts of the scene ----

// Filled by the event queue.
void CBaseBack::RenderItemWindow() {}

// Filled by the sparkles and glows.
void CBaseBack::AddSparkle(int, int) {}

// Filled by the sparkles and glows.
void CBaseBack::RemoveSparkle(int, int) {}

// Filled by the sparkles and glows.
void CBaseBack::UpdateSparkles(float) {}

// Filled by the sparkles and glows.
void CBaseBack::HoverHook(int) {}

// Filled by the sparkles and glows.
void CBaseBack::AddGlow(int, int) {}

// Filled by the sparkles and glows.
void CBaseBack::HoldGlow(int) {}

// Filled by the sparkles and glows.
void CBaseBack::HoldAllGlows() {}

// Filled by the sparkles and glows.
void CBaseBack::StopGlow(int) {}

// Filled by the sparkles and glows.
void CBaseBack::BlinkGlow(int) {}

// Filled by the sparkles and glows.
void CBaseBack::UpdateGlows(float) {}

// Filled by the sparkles and glows.
int CBaseBack::RenderGlow(qelgame::CBaseGeometryObject*)
{
    return 0;
}

// Filled by the sparkles and glows.
int CBaseBack::SetGlowIntensity(float)
{
    return 0;
}

// Filled by the event queue.
void CBaseBack::RenderMiniGame() {}

// Filled by the tips and the hint window.
void CBaseBack::ShowTips(const wchar_t*) {}

// Filled by the tips and the hint window.
void CBaseBack::ShowTipsFromTable(const wchar_t*, const wchar_t*, const wchar_t*) {}

// Filled by the tips and the hint window.
void CBaseBack::ShowTipsText(const wchar_t*) {}

// Filled by the tips and the hint window.
void CBaseBack::ShowPredmetTips(const wchar_t*) {}

// Filled by the scene sounds and fades.
void CBaseBack::StartShadeIn(float) {}

// Filled by the scene sounds and fades.
void CBaseBack::StartShadeOut(float) {}

// Filled by the scene sounds and fades.
void CBaseBack::UpdateShade(float) {}

// Filled by the scene sounds and fades.
void CBaseBack::RenderShade() {}

// Filled by the scene sounds and fades.
void CBaseBack::StartScreenFadeIn() {}

// Filled by the scene sounds and fades.
void CBaseBack::StartScreenFadeOut() {}

// Filled by the scene sounds and fades.
void CBaseBack::UpdateScreenFade(float) {}

// Filled by the scene sounds and fades.
void CBaseBack::RenderScreenFade() {}

// Filled by the path groups at run time.
int CBaseBack::StartPathObject(const wchar_t*, const wchar_t*, int)
{
    return 0;
}

// Filled by the path groups at run time.
int CBaseBack::StopPathObject(const wchar_t*, int)
{
    return 0;
}

// Filled by the path groups at run time.
int CBaseBack::FinishPathObjects(int)
{
    return 0;
}

// Filled by the path groups at run time.
void CBaseBack::UpdatePathObjects(float) {}

// Filled by the event queue and the hint window.
void CBaseBack::ShowHintOnObject(int, qelgame::CBaseGeometryObject*, int) {}

// Filled by the event queue and the hint window.
int CBaseBack::ShowHint(const wchar_t*)
{
    return 1;
}

// Filled by the event queue and the hint window.
void CBaseBack::HideHint(const wchar_t*) {}

// Filled by the event queue and the hint window.
void CBaseBack::CloseHintWindow() {}

// Filled by the event queue and the hint window.
void CBaseBack::UpdateHintWindow(float, qelgame::CMouseCursor*) {}

// Filled by the event queue and the hint window.
void CBaseBack::RenderHintWindow() {}

// Filled by the event queue and the hint window.
bool CBaseBack::IsHintShown()
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
int CBaseBack::HasActions()
{
    return 0;
}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::DrawCursorItem()
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::OnCursorItem(const wchar_t*) {}

// Filled by the scene sounds.
void CBaseBack::UpdateAmbientSounds(float) {}

// Filled by the scene sounds.
void CBaseBack::UpdateMusik(float) {}

// Filled by the scene sounds.
void CBaseBack::UpdateSounds() {}

// Filled by the scene sounds.
void CBaseBack::PlaySound(const wchar_t*, float, float, int) {}

// Filled by the scene sounds.
void CBaseBack::PlayAmbientSound(const wchar_t*, float, float, int, float, float) {}

// Filled by the scene sounds.
void CBaseBack::PlayMusik(const wchar_t*, float, float, int, float, float) {}

// Filled by the scene sounds.
void CBaseBack::StopAllAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::StopAllMusik() {}

// Filled by the scene sounds.
void CBaseBack::StopAmbientSound(const wchar_t*, float) {}

// Filled by the scene sounds.
void CBaseBack::StopMusik(const wchar_t*, float) {}

// Filled by the scene sounds.
void CBaseBack::PauseSounds() {}

// Filled by the scene sounds.
void CBaseBack::UnPauseSounds() {}

// Filled by the scene sounds.
void CBaseBack::StopAllSounds() {}

// Filled by the scene sounds.
void CBaseBack::PauseAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::UnPauseAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::DisableAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::DisableMusik() {}

// Filled by the scene sounds.
void CBaseBack::EnableAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::EnableMusik() {}

// Filled by the scene sounds.
void CBaseBack::StopAll() {}

// Filled by the scene sounds.
void CBaseBack::PauseVideoObjects() {}

// Filled by the scene sounds.
void CBaseBack::UnPauseVideoObjects() {}

// Filled by the scene sounds.
void CBaseBack::SetGlobalAmbientVolume(const wchar_t*, float) {}

// Filled by the scene sounds.
void CBaseBack::RemoveGlobalAmbientVolume(const wchar_t*) {}

// Filled by the scene sounds.
float CBaseBack::GetGlobalAmbientVolume(const wchar_t*)
{
    return -1.0f;
}

// Filled by the scene sounds.
void CBaseBack::UpdateBackSounds(float) {}
