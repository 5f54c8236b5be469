#include "src/interface/Dnevnik.h"

CDnevnik* mDnevnik = nullptr;

CDnevnik::CDnevnik(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
