#include "src/interface/GamePanel.h"

CGamePanel* mGamePanel = nullptr;

CGamePanel::CGamePanel(qelgame::CGameCore* core) : CFormStandIn(core, nullptr) {}
