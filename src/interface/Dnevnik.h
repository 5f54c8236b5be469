#pragma once
// The diary. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CDnevnik : public CFormStandIn
{
public:
    CDnevnik(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CDnevnik* mDnevnik;
