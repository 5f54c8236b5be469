#pragma once
// The in-game panel: inventory, hidden-object lists, hint and skip, dialog mode. A stand-in until the
// interface is built: it checks its form file and opens and closes on request.

#include "engine/math/Mat4.h"
#include "src/interface/FormStandIn.h"

#include <string>

namespace qelgame
{
class CBaseGeometryObject;
class CParticleSystem;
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

    // ---- What picking and the task objects ask of the panel; filled by the interface ----
    virtual bool IsCursorOver(qelgame::CMouseCursor*, int) { return false; }
    virtual bool IsHandEmpty() { return true; }
    virtual std::wstring GetPredmetInHand() { return {}; }
    virtual void TakePredmet(const std::wstring&, qelgame::CBaseGeometryObject*) {}
    virtual void ReleasePredmet(int) {}
    virtual void SetHogList(const std::wstring&) {}
    // ---- end ----
};

// The lines the panel's hidden-object list has room for; set per scene.
inline int mHogLineCount = 8;

extern CGamePanel* mGamePanel;
