#pragma once
// The location map. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CMap : public CFormStandIn
{
public:
    CMap(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CMap* mMap;
