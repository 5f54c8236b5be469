#pragma once
// A close-up region of a level. A stand-in until the scenes are built; region classes override
// UpdateScene with their puzzle logic and call the base from it.

#include "src/scenes/BaseBack.h"

class CBaseRegion : public CBaseBack
{
public:
    explicit CBaseRegion(qelgame::CGameCore* core);

    virtual void UpdateScene(float dt, qelgame::CMouseCursor* cursor);
    // Its own mini-game window takes the whole frame; false until the region's windows exist.
    virtual bool IsModalMiniGame();
    // Called when the level has had its first update while this region is open. Base: nothing.
    virtual void OnRegionStart();
};
