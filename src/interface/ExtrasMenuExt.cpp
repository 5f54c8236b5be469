#include "src/interface/ExtrasMenuExt.h"

CExtrasMenuExt* mExtrasMenuExt = nullptr;

CExtrasMenuExt::CExtrasMenuExt(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
