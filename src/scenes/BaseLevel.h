#pragma once
// A level: a scene with close-up regions, portals and the hint search. A stand-in until the scenes
// are built; level classes override these operations and call the base from their overrides.

#include "src/scenes/BaseBack.h"

class CBaseEpisod;

class CBaseLevel : public CBaseBack
{
public:
    explicit CBaseLevel(qelgame::CGameCore* core);

    // Per-frame puzzle and effect logic; cursor null in the reduced update.
    virtual void UpdateScene(float dt, qelgame::CMouseCursor* cursor);
    virtual void UpdateSceneObjects(float dt);
    // The reduced frames and hooks the episode's modes call (filled by the level frame).
    virtual int UpdatePassive(float dt, qelgame::CMouseCursor* cursor);
    virtual int RenderLight();
    virtual int RenderNoPanel();
    virtual void OnStarted();
    virtual int IsOverlayShown() { return 1; }
    int InitEpisod(CBaseEpisod* episode, CBaseBack* parent) override;
    void PauseSounds() override;
    void UnPauseSounds() override;
    // Passes the item in hand on to every region.
    void OnCursorItem(const wchar_t* itemName) override;
};
