#pragma once
// The found-scroll window (optional). A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "engine/math/Vec.h"
#include "src/interface/MenuWindow.h"

namespace qelgame
{
class CBaseGeometryObject;
}

class CDataWindow : public CMenuWindow
{
public:
    CDataWindow(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    // Opens the found-scroll window for the scroll, growing from the object's position; the
    // interface fills it.
    virtual void ShowScroll(const qelmath::Vec3<float>&, qelgame::CBaseGeometryObject*, int) {}
};

extern CDataWindow* mDataWindow;
