#include "src/interface/Library.h"

CLibrary* mLibrary = nullptr;

CLibrary::CLibrary(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent) {}
