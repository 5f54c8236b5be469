#include "src/interface/GuideWnd.h"

CGuideWnd* mGuideWnd = nullptr;

CGuideWnd::CGuideWnd(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}

void CGuideWnd::Open(int)
{
    Show();
}
