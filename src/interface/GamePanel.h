#pragma once
// The in-game panel: inventory, hidden-object lists, hint and skip, dialog mode. A stand-in until the
// interface is built: it checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CBaseEpisod;
namespace qelgame
{
class CStaticObject3D;
}

class CGamePanel : public CFormStandIn
{
public:
    explicit CGamePanel(qelgame::CGameCore* core);

    // The panel's dimmer model; none until the panel is built.
    qelgame::CStaticObject3D* GetAlphaEkran() { return nullptr; }
    // Remembers the running episode (the panel's episode link fills it).
    void SetEpisod(CBaseEpisod* episode) { mEpisod = episode; }
    CBaseEpisod* GetEpisod() const { return mEpisod; }
    // Empties the item lists (filled with the panel's item strips).
    void ClearPredmets() {}
    // Drops the item in hand back to its place (filled with the panel's item strips).
    void ReleasePredmet(int) {}
    // The panel's effects and the item in hand (filled with the panel's drawing).
    void RenderEffects() {}
    void RenderPredmetInHand() {}

private:
    CBaseEpisod* mEpisod = nullptr;
};

extern CGamePanel* mGamePanel;
