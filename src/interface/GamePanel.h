#pragma once
// The in-game panel: inventory, hidden-object lists, hint and skip, dialog mode. A stand-in until the
// interface is built: it checks its form file and opens and closes on request.

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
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

    // ---- What action lines and events ask of the panel; the interface fills these (the stand-in
    // holds nothing and shows nothing). ----
    virtual bool IsPredmetInHand(const std::wstring& item);
    virtual bool IsHandEmpty();
    virtual void TakePredmet(const std::wstring& item, qelgame::CBaseGeometryObject* object);
    virtual void ReleasePredmet(int mode);
    virtual void RemovePredmet(const std::wstring& item);
    virtual void AddHogPushPredmet(const std::wstring& item);
    virtual void AddHog2PushPredmet(const std::wstring& item, int flag, const qelmath::Vec3<float>& position);
    virtual void SetMode(const std::wstring& mode, const std::wstring& second);
    virtual void SetCursorByName(const std::wstring& name, int a, int b);
    virtual void LoadDialog(const std::wstring& file);
    virtual void PlayDialog();
    virtual void PlayDiaryEffect(int flag);
    virtual void AddCollectible();
    // False when the item window cannot open.
    virtual bool ShowPredmetMenu(const std::wstring& item);
    // -1 add the item with "p_menu", -2 closed (or none), else open.
    virtual int UpdatePredmetMenu(float dt, int arg);
    // ---- end ----
};

extern CGamePanel* mGamePanel;
