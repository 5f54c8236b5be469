#pragma once
// The scroll collection. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CLibrary : public CFormStandIn
{
public:
    CLibrary(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CLibrary* mLibrary;
