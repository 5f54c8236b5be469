#pragma once
// The found-scroll window (optional). A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CDataWindow : public CFormStandIn
{
public:
    CDataWindow(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CDataWindow* mDataWindow;
