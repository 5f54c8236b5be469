#include "src/interface/Library.h"

CLibrary* mLibrary = nullptr;

CLibrary::CLibrary(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
