#pragma once
// A close-up region of a level. A stand-in until the scenes are built; region classes override
// UpdateScene with their puzzle logic and call the base from it.

#include "src/scenes/BaseBack.h"

class CBaseRegion : public CBaseBack
{
public:
    explicit CBaseRegion(qelgame::CGameCore* core);

    virtual void UpdateScene(float dt, qelgame::CMouseCursor* cursor);
};
