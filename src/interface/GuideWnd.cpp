#include "src/interface/GuideWnd.h"

CGuideWnd* mGuideWnd = nullptr;

CGuideWnd::CGuideWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent) {}

void CGuideWnd::Open(int)
{
    Show();
}
