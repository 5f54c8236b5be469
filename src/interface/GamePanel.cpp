#include "src/interface/GamePanel.h"

CGamePanel* mGamePanel = nullptr;

CGamePanel::CGamePanel(qelgame::CGameCore* core) : CMenuWindow(core, nullptr) {}

void CGamePanel::Reset() {}

qelgame::CParticleSystem* CGamePanel::GetSceneParticles()
{
    return nullptr;
}

qelgame::CParticleSystem* CGamePanel::GetSceneParticles2()
{
    return nullptr;
}

int CGamePanel::SetCursorKind(int, qelgame::CBaseGeometryObject*, qelgame::CTriangleObject3D*)
{
    return 1;
}

void CGamePanel::UpdateAnimations(float, qelgame::CMouseCursor*) {}

void CGamePanel::RenderEffects() {}

int CGamePanel::RenderHints(const qelmath::Mat4<float>&)
{
    return 0;
}

int CGamePanel::RenderMorphEffect()
{
    return 0;
}

void CGamePanel::StopHints() {}
