#include "src/scenes/BaseLevel.h"

CBaseLevel::CBaseLevel(qelgame::CGameCore* core) : CBaseBack(core) {}

void CBaseLevel::UpdateScene(float, qelgame::CMouseCursor*) {}

void CBaseLevel::UpdateSceneObjects(float) {}

int CBaseLevel::UpdatePassive(float, qelgame::CMouseCursor*)
{
    return 0;
}

int CBaseLevel::RenderLight()
{
    return 0;
}

int CBaseLevel::RenderNoPanel()
{
    return 0;
}

void CBaseLevel::OnStarted() {}

int CBaseLevel::InitEpisod(CBaseEpisod* episode, CBaseBack* parent)
{
    return CBaseBack::InitEpisod(episode, parent);
}

void CBaseLevel::PauseSounds() {}

void CBaseLevel::UnPauseSounds() {}

void CBaseLevel::OnCursorItem(const wchar_t*) {}
