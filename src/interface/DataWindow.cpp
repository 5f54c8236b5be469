#include "src/interface/DataWindow.h"

CDataWindow* mDataWindow = nullptr;

CDataWindow::CDataWindow(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}
