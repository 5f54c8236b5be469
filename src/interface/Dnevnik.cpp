#include "src/interface/Dnevnik.h"

CDnevnik* mDnevnik = nullptr;

CDnevnik::CDnevnik(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent) {}
