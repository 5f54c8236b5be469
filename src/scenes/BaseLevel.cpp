#include "src/scenes/BaseLevel.h"

CBaseLevel::CBaseLevel(qelgame::CGameCore* core) : CBaseBack(core) {}

void CBaseLevel::UpdateScene(float, qelgame::CMouseCursor*) {}

void CBaseLevel::UpdateSceneObjects(float) {}

void CBaseLevel::InitEpisod(CBaseEpisod*, CBaseBack*) {}

void CBaseLevel::PauseSounds() {}

void CBaseLevel::UnPauseSounds() {}

void CBaseLevel::OnCursorItem(const wchar_t*) {}
