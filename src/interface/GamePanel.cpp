#include "src/interface/GamePanel.h"

CGamePanel* mGamePanel = nullptr;

CGamePanel::CGamePanel(qelgame::CGameCore* core) : CFormStandIn(core, nullptr) {}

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

void CGamePanel::RenderPredmetInHand() {}

void CGamePanel::StopHints() {}

// ---- Asked by action lines and events ----

bool CGamePanel::IsPredmetInHand(const std::wstring&)
{
    return false;
}

bool CGamePanel::IsHandEmpty()
{
    return true;
}

void CGamePanel::TakePredmet(const std::wstring&, qelgame::CBaseGeometryObject*) {}

void CGamePanel::ReleasePredmet(int) {}

void CGamePanel::RemovePredmet(const std::wstring&) {}

void CGamePanel::AddHogPushPredmet(const std::wstring&) {}

void CGamePanel::AddHog2PushPredmet(const std::wstring&, int, const qelmath::Vec3<float>&) {}

void CGamePanel::SetMode(const std::wstring&, const std::wstring&) {}

void CGamePanel::SetCursorByName(const std::wstring&, int, int) {}

void CGamePanel::LoadDialog(const std::wstring&) {}

void CGamePanel::PlayDialog() {}

void CGamePanel::PlayDiaryEffect(int) {}

void CGamePanel::AddCollectible() {}

bool CGamePanel::ShowPredmetMenu(const std::wstring&)
{
    return false;
}

int CGamePanel::UpdatePredmetMenu(float, int)
{
    return -2;
}
