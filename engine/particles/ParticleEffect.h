#pragma once
// ParticleEngine::CParticleEffect: an authored particle effect (candles, glints, hint sparks) read from
// an effect file: emitters made from templates of the emitter list, each with an offset, a start delay
// and a duration on the effect's clock.
//
// Placement: birth points are the emitters' offsets under Scale * orientation * Translation(position) *
// the placement matrix LoadEffect got; particles then move on their own in effect space, so
// SetPosition3D moves where new particles are born and leaves those already emitted where they are.
// Render draws them under the world matrix (SetWorldMatrix3D) with the camera's transform, or the fixed
// 2D one after SetRender2D(1).
//
// Clock: an emitter emits from its delay for its duration (0: until the effect is stopped). A looping
// effect (infinity 1) repeats its timeline with the period of its longest delay + duration; an effect
// that does not loop stops emitting once every emitter with a duration has run it. Loading starts the
// effect. Randomness is the engine's own (EngineRand).

#include "engine/base/Timer.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/particles/ParticleEmiter.h"

#include <memory>
#include <string>
#include <vector>

namespace ParticleEngine
{
class CParticleEffect : public qelgame::CBaseGeometryObject
{
public:
    // A null core means the current core.
    explicit CParticleEffect(qelgame::CGameCore* core);
    ~CParticleEffect() override;

    // Reads the effect file (path as given, else path + ".xml", through the Xml category) and starts it.
    // infinity 1 loops the timeline for ever; m is the placement (null: identity); flags are accepted.
    // Loading again replaces the earlier effect. False (logged) when the file is missing, malformed or
    // not an Effect, or when none of its emitters can be made; emitters that cannot be made (unknown
    // template, no rate, no emitter list) are logged and left out.
    bool LoadEffect(const wchar_t* path, int infinity, const qelmath::Mat4<float>* m, int flags);
    using qelgame::CBaseGeometryObject::Load;
    // The PARTICLE_EFFECT scene object: LoadEffect with the Path and Infinity attributes of properties
    // and no placement. E_FAIL (logged) without an element, without Path, or when LoadEffect fails.
    int Load(TiXmlElement* properties, const wchar_t* file, int flags, void* data) override;
    // Textures load on the first draw: nothing to do. 0.
    int Load(int flags) override;
    // Frees the textures' GPU copies; emitters and particles stay. 0.
    int UnLoad(int flags) override;

    // Runs the timeline from its beginning; restart 1 first removes the live particles, 0 keeps them.
    void Start(int restart);
    // 0: stops emitting and removes every particle at once; any other mode stops emitting and lets the
    // live particles finish their lives.
    void Stop(int mode) override;
    // Removes the live particles; whether the effect emits stays as it is.
    void Clear();
    // The switch: while off, Update and Render do nothing (the effect is frozen and hidden). IsActive
    // answers whether the switch is on and the effect still shows anything: it emits, waits for an
    // emitter's delay, or has live particles.
    void SetActive(int active) { mActive = active != 0; }
    int IsActive() const;
    // true: the effect advances only in Render, by the time since its previous Render (at most 0.05 s a
    // step), so it stays in step when its owner skips updates; Update then does nothing. false
    // (default): it advances in Update.
    void SetSinhronizeUpdateRender(bool sync);

    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Draws the live particles (nothing while invisible, switched off or without a render system). 0.
    int Render() override;
    // Frees the emitters and forgets the file. 0.
    int Release() override;

    int GetCountParticle() const;
    int GetCountEmiter() const { return static_cast<int>(mEntries.size()); }
    // The effect is emitting or waiting to (not stopped, timeline not run out).
    bool IsEmitting() const { return mRunning; }

private:
    struct SEntry
    {
        std::unique_ptr<qelgame::CParticleEmiter> emiter;
        qelmath::Vec3<float> offset;
        float delay = 0.0f;
        float duration = 0.0f; // 0: until stopped
    };
    void Advance(float dt);
    // Seconds of [t0, t1) on the clock that fall inside the entry's emission windows.
    float EmissionOverlap(const SEntry& e, double t0, double t1) const;
    bool TimelineOver() const;

    std::vector<SEntry> mEntries;
    std::wstring mPath;
    bool mInfinity = false;
    double mPeriod = 0.0; // longest delay + duration of the entries with a duration
    double mClock = 0.0;
    bool mRunning = false;
    bool mActive = true;
    bool mSync = false;
    qelcore::CTimer mRenderTimer;
    std::vector<qelcore::SVertex> mScratch;
};
} // namespace ParticleEngine
