#pragma once
// The in-game panel: inventory, hidden-object lists, hint and skip, dialog mode. A stand-in until the
// interface is built: it checks its form file and opens and closes on request.

#include "engine/math/Mat4.h"
#include "src/interface/FormStandIn.h"

class CBaseEpisod;
namespace qelgame
{
class CBaseGeometryObject;
class CParticleSystem;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace qelgame

class CGamePanel : public CFormStandIn
{
public:
    explicit CGamePanel(qelgame::CGameCore* core);

    // What a level asks of the panel while it runs; the stand-in does nothing and lends nothing.
    // Resets the panel when a level starts.
    virtual void Reset();
    // The level sparkle systems; null when the panel has none.
    virtual qelgame::CParticleSystem* GetSceneParticles();
    virtual qelgame::CParticleSystem* GetSceneParticles2();
    // The cursor kind the panel draws (0 plain).
    virtual int SetCursorKind(int kind, qelgame::CBaseGeometryObject* object,
                              qelgame::CTriangleObject3D* hit);
    // Only the panel's own animations (no input, no timers).
    virtual void UpdateAnimations(float dt, qelgame::CMouseCursor* cursor);
    // The hint particle effects, then the item lists.
    virtual void RenderEffects();
    // The hint effects under the scene's matrix; 1 while one still runs.
    virtual int RenderHints(const qelmath::Mat4<float>& matrix);
    // The morph overlays; the panel's morph-effect flag.
    virtual int RenderMorphEffect();
    virtual void RenderPredmetInHand();
    virtual void StopHints();

    // The panel's dimmer model; none until the panel is built.
    qelgame::CStaticObject3D* GetAlphaEkran() { return nullptr; }
    // Remembers the running episode (the panel's episode link fills it).
    void SetEpisod(CBaseEpisod* episode) { mEpisod = episode; }
    CBaseEpisod* GetEpisod() const { return mEpisod; }
    // Empties the item lists (filled with the panel's item strips).
    void ClearPredmets() {}
    // Drops the item in hand back to its place (filled with the panel's item strips).
    void ReleasePredmet(int) {}

private:
    CBaseEpisod* mEpisod = nullptr;
};

extern CGamePanel* mGamePanel;
