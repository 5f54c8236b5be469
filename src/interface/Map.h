#pragma once
// The location map. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

#include <string>

class CBaseEpisod;

class CMap : public CMenuWindow
{
public:
    CMap(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    // The overlay contract: opening and closing fades, the open window's update. Stand-in: each fade
    // ends at once and the window asks to close at its first update (the window's own issue fills them).
    void Open(CBaseEpisod* episode);
    int Close() override;
    int Fade(float dt);
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Runs the stored travel action (filled with the map).
    void RunPendingAction() {}
    // Marks the location of the scene that has just started (filled with the map).
    void SetCurrentLocation(const std::wstring& scenePath) { mCurrentLocation = scenePath; }
    const std::wstring& GetCurrentLocation() const { return mCurrentLocation; }

    // ---- What the level's hint search asks of the map; filled with the map ----
    // The portal name of the first link of the route to the nearest location that still has something
    // to do (empty when none); the route's length is kept. Stand-in: no route.
    virtual std::wstring FindRouteToActions(CBaseEpisod*) { return {}; }
    virtual int GetRouteLength() const { return 0; }
    // Marks the route's target on the map.
    virtual void SetHintTarget() {}
    // ---- end ----

private:
    std::wstring mCurrentLocation;
};

extern CMap* mMap;
