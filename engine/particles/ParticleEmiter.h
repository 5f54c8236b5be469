#pragma once
// CParticleEmiter: one emitter and its particles, the working part shared by CParticleSystem and
// ParticleEngine::CParticleEffect. It copies its template, so it keeps running when the emitter list
// is loaded again.
//
// Particles live in the owner's coordinates: they are born at the emitter's birth points mapped by the
// spawn matrix the owner passes to Update, then move on their own (velocity, gravity, spin), so moving
// the emitter later leaves them where they are. The owner draws them under its world matrix.
//
// Emission is either the template's steady rate or bursts (a count at once, so many times per second,
// the first burst as soon as emission time passes), both scaled by the strength. A fraction of a
// particle carries over to the next update, so n seconds at r per second give floor(n * r) particles.
// Live particles are limited to kMaxParticles per emitter (more are dropped, with one warning).

#include "engine/math/Mat4.h"
#include "engine/math/Rect2.h"
#include "engine/math/Vec.h"
#include "engine/objects/GeometryRegion3D.h"
#include "engine/particles/EmiterTemplate.h"
#include "engine/render/ModelData.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace qelcore
{
class CRenderSystem;
}

namespace qelgame
{
struct SParticle
{
    qelmath::Vec3<float> position;
    qelmath::Vec3<float> velocity;
    float age = 0.0f;
    float life = 1.0f;
    float angle = 0.0f;
    float spin = 0.0f;
};

class CParticleEmiter
{
public:
    // The states as the game numbers them.
    enum EState
    {
        STATE_STOPPED = 0,  // no emission; live particles finish their lives
        STATE_EMITTING = 1, // emitting
        STATE_ENDING = 3    // stopped for good; finished once its particles are gone
    };
    static constexpr int kMaxParticles = 20000;

    explicit CParticleEmiter(const SEmiterTemplate& tpl);

    const SEmiterTemplate& GetTemplate() const { return mTemplate; }

    // Birth points: the origin, spread over the template's area, or over rect (offsets from the origin,
    // see CBaseParamInitEmiter), or over a region (x and z from the region, y from the origin).
    void SetOrigin(const qelmath::Vec3<float>& origin) { mOrigin = origin; }
    const qelmath::Vec3<float>& GetOrigin() const { return mOrigin; }
    void SetSpawnRect(const qelmath::Rect2<float>& rect);
    void SetSpawnRegion(const CGeometryRegion3D& region);

    // Bursts instead of the steady rate when both are above 0.
    void SetBursts(int perBurst, int perSecond);
    void SetRate(float perSecond) { mRate = perSecond > 0.0f ? perSecond : 0.0f; }
    void SetStrength(float strength) { mStrength = strength > 0.0f ? strength : 0.0f; }
    // Emission seconds after each Start, then the emitter stops by itself; 0: until stopped.
    void SetDuration(float seconds) { mDuration = seconds > 0.0f ? seconds : 0.0f; }
    // Replace the template's texture and render setting when not empty.
    void SetTextureName(const std::wstring& name);
    void SetRenderSetingName(const std::wstring& name);
    // Particles per second this emitter gives while emitting; 0 means it can never emit.
    float GetEmissionRate() const;

    // Emitting anew: the duration is counted again and a burst emitter fires at once.
    void Start();
    void Stop();
    void End();
    EState GetState() const { return mState; }
    bool IsFinished() const { return mState == STATE_ENDING && mParticles.empty(); }
    void ClearParticles() { mParticles.clear(); }

    // Ages, moves and retires the particles by dt seconds, then, while emitting, emits for emitTime
    // seconds (at most dt; the owner passes less when emission should cover only part of the step).
    // spawn maps birth points and directions into the owner's coordinates. Negative times count as 0.
    void Update(float dt, float emitTime, const qelmath::Mat4<float>& spawn);

    int GetCount() const { return static_cast<int>(mParticles.size()); }
    const std::vector<SParticle>& GetParticles() const { return mParticles; }

    // Draws the live particles as quads in the x-z plane (facing the camera, which looks along -y)
    // under the world transform the caller set, alpha multiplying their own. The texture and render
    // setting are looked up on the first draw; a texture that does not load is logged once and the
    // emitter draws nothing. scratch is the caller's vertex memory, reused between emitters.
    void Render(qelcore::CRenderSystem& rs, float alpha, std::vector<qelcore::SVertex>& scratch);
    // Frees the texture's GPU copy; the next Render loads it again.
    void UnLoadTexture();

private:
    void Emit(int count, const qelmath::Mat4<float>& spawn);
    qelmath::Vec3<float> BirthPoint() const;
    int TakeWhole(double amount);

    SEmiterTemplate mTemplate;
    qelmath::Vec3<float> mOrigin{0.0f, 0.0f, 0.0f};
    enum class ESpawn
    {
        Area,
        Rect,
        Region
    } mSpawn = ESpawn::Area;
    qelmath::Rect2<float> mRect;
    CGeometryRegion3D mRegion;

    float mRate;
    int mPerBurst = 0;
    int mBurstsPerSecond = 0;
    float mStrength = 1.0f;
    float mDuration = 0.0f;

    EState mState = STATE_STOPPED;
    float mEmittedTime = 0.0f;
    double mBurstTimer = 0.0; // seconds to the next burst
    double mCarry = 0.0;
    bool mWarnedFull = false;
    std::vector<SParticle> mParticles;

    bool mResolved = false;
    bool mTextureFailed = false;
    int mSetingId = 0;
    qelcore::CTexture mTexture;
};

// The world transform for particle draws: with the fixed 2D transform instead of the camera's when
// render2D.
void SetParticleWorld(qelcore::CRenderSystem& rs, const qelmath::Mat4<float>& world, bool render2D);
} // namespace qelgame
