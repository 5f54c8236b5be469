#include "src/interface/DataWindow.h"

CDataWindow* mDataWindow = nullptr;

CDataWindow::CDataWindow(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
