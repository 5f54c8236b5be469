#pragma once
// CParticleSystem: a host of emitters whose particles share one placement. The game uses it two ways:
// as the scene object of the keyword PARTICLE (emitters described in the scene's Properties element,
// started and stopped as a whole by Play and Stop), and as the panel's sparkle host, where scenes add
// and steer single emitters by id (AddEmiter, SetEmiterState).
//
// Emitter positions and particles are in the system's own coordinates; Render draws them under the
// drawing matrix (the world matrix from SetWorldMatrix3D unless the system itself is moved), with the
// camera's transform or, after SetRender2D(1), the fixed 2D one. Templates come from the core's emitter
// list (CParticleEmiterStateManager). Randomness is the engine's own (EngineRand).

#include "engine/objects/BaseGeometryObject.h"
#include "engine/particles/BaseParamInitEmiter.h"
#include "engine/particles/ParticleEmiter.h"

#include <memory>
#include <vector>

namespace qelgame
{
class CParticleSystem : public CBaseGeometryObject
{
public:
    // A null core means the current core.
    explicit CParticleSystem(CGameCore* core);
    ~CParticleSystem() override;

    // Room for reserve particles made ahead (0: on demand). There is no limit besides the one of each
    // emitter (CParticleEmiter::kMaxParticles).
    void Init(int reserve);

    using CBaseGeometryObject::Load;
    // The PARTICLE scene object: one emitter per Emiter child of properties (docs/particles.md). Loading
    // again replaces what an earlier load made. E_FAIL (logged) without an element or when no emitter
    // could be made; emitters that cannot be made (unknown template, nothing to emit) are logged and
    // skipped. file (the scene's model file), flags and data are accepted.
    int Load(TiXmlElement* properties, const wchar_t* file, int flags, void* data) override;
    // Textures load on the first draw: nothing to do. 0.
    int Load(int flags) override;
    // Frees the textures' GPU copies; emitters and particles stay. 0.
    int UnLoad(int flags) override;

    // Makes an emitter from desc; strength above 0 starts it with its emission scaled by strength, 0
    // makes it silent (stopped at scale 1). Its id (never reused), or -1 (logged) when the template is
    // unknown, no emitter list exists or the emitter would never emit.
    int AddEmiter(const CBaseParamInitEmiter& desc, float strength);
    // state 1 starts emitting (anew), 0 stops emitting (live particles finish their lives), 3 ends the
    // emitter: it stops and is freed once its particles are gone. flag 1 removes the emitter's live
    // particles at once. Unknown ids are ignored; other states are logged and ignored.
    void SetEmiterState(int id, int state, int flag);

    // Start (anew) or stop the emission of every emitter loaded from the description; Stop(0) also
    // removes their live particles at once. Play's argument is accepted.
    void Play(int mode);
    void Stop(int mode) override;
    // Removes every emitter and every particle.
    void Clear();

    // Advances every emitter by dt seconds (also while invisible); ended emitters whose particles are
    // gone are freed. 0.
    int Update(float dt, CMouseCursor* cursor) override;
    // Draws every live particle (nothing while invisible or without a render system). 0.
    int Render() override;
    // Clear, and forgets the loaded description. 0.
    int Release() override;

    int GetCountParticle() const;
    int GetCountEmiter() const { return static_cast<int>(mEmiters.size()); }

private:
    struct SEntry
    {
        int id;
        bool loaded; // made by Load, so Play and Stop reach it
        std::unique_ptr<CParticleEmiter> emiter;
    };
    // The emitter of desc, or null (logged) when it cannot be made.
    std::unique_ptr<CParticleEmiter> Make(const CBaseParamInitEmiter& desc);
    SEntry* FindEntry(int id);

    std::vector<SEntry> mEmiters;
    int mNextId = 0;
    std::vector<qelcore::SVertex> mScratch;
};
} // namespace qelgame
