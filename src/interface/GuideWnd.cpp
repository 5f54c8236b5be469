#include "src/interface/GuideWnd.h"

CGuideWnd* mGuideWnd = nullptr;

CGuideWnd::CGuideWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent)
{
}

void CGuideWnd::Open(int)
{
    Show();
}
