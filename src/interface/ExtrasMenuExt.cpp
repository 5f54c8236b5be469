#include "src/interface/ExtrasMenuExt.h"

CExtrasMenuExt* mExtrasMenuExt = nullptr;

CExtrasMenuExt::CExtrasMenuExt(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}
