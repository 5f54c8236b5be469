/*
 * Combines a flame quad with two particle pools, sparks and glow, into one burning object. Load
 * creates the parts its XML names and finds the point where particles start; a part that is absent
 * or fails stays null, and the other methods skip it. Update advances the flame, then for each
 * pool adds time to an accumulator, emits the particles that are due and moves them. The
 * accumulators and the size scale are static and so shared by all instances. UpdateTempMatrix
 * hands the object's placement down to the parts.
 */
#include "src/objects/FirePart.h"

#include "engine/base/GameRand.h"
#include "engine/math/AABBox3.h"
#include "engine/math/Mat4.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/Fire.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float CFirePart::sSparkAccumulator = 0.0f;
float CFirePart::sGlowAccumulator = 0.0f;
// SparkSize and GlowSize receive only f and cannot see an instance, so Update copies mScale here
// before it touches the pools.
float CFirePart::sSizeScale = 1.0f;

namespace
{
constexpr int kSparkCapacity = 200;
constexpr float kSparkLifetime = 2.0f;
constexpr int kSparkFrames = 32;
constexpr int kGlowCapacity = 50;
constexpr float kGlowLifetime = 1.0f;
constexpr float kFlameSpeed = 1.32f;
constexpr float kSparkSpeed = 4.42f;
constexpr float kGlowSpeed = 2.0f;
// Green levels at f = 0, 0.33, 0.66 and 0.99; SparkColour blends between neighbours, taking sparks
// from orange to red.
constexpr float kSparkGreen[4] = {0.7f, 0.5f, 0.24f, 0.0f};

std::uint32_t Argb(float a, float r, float g, float b)
{
    return static_cast<std::uint32_t>(ParticleChannelByte(a)) << 24 |
           static_cast<std::uint32_t>(ParticleChannelByte(r)) << 16 |
           static_cast<std::uint32_t>(ParticleChannelByte(g)) << 8 | ParticleChannelByte(b);
}

// The emission settings of one pool; an interval that would never end the emission loop keeps its default.
void ReadEmission(const TiXmlElement* e, SFirePartEmission& out, std::wstring& texture, const wchar_t* what)
{
    texture = e->AttributeUtf8("Texture", texture);
    out.Dx = e->AttributeFloat("Dx", out.Dx);
    out.Dz = e->AttributeFloat("Dz", out.Dz);
    out.DVx = e->AttributeFloat("DVx", out.DVx);
    out.DVz = e->AttributeFloat("DVz", out.DVz);
    const float interval = e->AttributeFloat("DTime", out.DTime);
    // NaN fails this comparison as well and so keeps the default.
    if (interval > 0.0f)
        out.DTime = interval;
    else
        GAME_LOG_ERROR(L"FirePart %s DTime %g is not above 0, using %g.", what, static_cast<double>(interval),
                       static_cast<double>(out.DTime));
}
} // namespace

CFirePart::CFirePart(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CFirePart::~CFirePart()
{
    Release();
}

float CFirePart::SparkSize(float f)
{
    return (40.0f - 20.0f * f) * sSizeScale;
}

std::uint32_t CFirePart::SparkColour(float f)
{
    // Picks the segment and clamps it to 0..2 so that c + 1 stays inside the table. For f = 0.5, c
    // is 1, t about 0.52 and green about 0.37.
    const int c = std::clamp(static_cast<int>(f / 0.334f - 0.01f), 0, 2);
    const float t = (f - 0.33f * static_cast<float>(c)) / 0.33f;
    const float green = kSparkGreen[c] * (1.0f - t) + kSparkGreen[c + 1] * t;
    // The sine makes a spark fade in from nothing, peak at f = 0.5 and fade out again.
    return Argb(std::sin(std::numbers::pi_v<float> * f), 1.0f, green, 0.0f);
}

int CFirePart::SparkFrame(float f)
{
    // The cast truncates towards zero: f = 0 gives frame 6, f = 0.5 gives 15 and f = 1 gives 25,
    // all below kSparkFrames.
    return 6 - static_cast<int>(0.001f - 20.0f * f);
}

float CFirePart::GlowSize(float f)
{
    return (10.0f - 10.0f * f) * 4.0f * sSizeScale;
}

std::uint32_t CFirePart::GlowColour(float f)
{
    // Rises to 0.2 over the first tenth, then falls evenly to 0 at f = 1. The peak is an alpha
    // byte of 51.
    const float a = 0.2f * (f < 0.1f ? f / 0.1f : 1.0f - (f - 0.1f) / 0.9f);
    if (a >= 1.0f)
        return 0xFFFFFFFFu;
    // Past f = 1 the value turns negative, and converting a negative float to unsigned is
    // undefined, so it must stop here.
    if (a <= 0.0f)
        return 0x00FFFFFFu;
    return static_cast<std::uint32_t>(a * 255.0f + 0.5f) << 24 | 0x00FFFFFFu;
}

// Returns 0 even without an element or when parts fail, so the result does not tell a caller which
// parts exist.
int CFirePart::Load(TiXmlElement* element, const wchar_t* file, int flags, void*)
{
    if (!element)
    {
        GAME_LOG_ERROR(L"Null xml element.");
        return 0;
    }
    mScale = element->AttributeFloat("Scale", mScale);

    if (TiXmlElement* fire = element->FirstChildElementUpper("Fire"))
    {
        mFire = std::make_unique<CFire>(GetCore());
        if (mFire->Load(fire, file, flags, nullptr) < 0)
            mFire.reset();
        else
            mFire->GetEmitterPoint(mOrigin);
    }

    if (TiXmlElement* part = element->FirstChildElementUpper("FirePart"))
    {
        // Gravity and drag have to be read before the pools, which copy both into their
        // parameters.
        if (const TiXmlElement* f = part->FirstChildElementUpper("F"))
        {
            mGravity = {f->AttributeFloat("x", mGravity.x), f->AttributeFloat("y", mGravity.y),
                        f->AttributeFloat("z", mGravity.z)};
            mDrag = f->AttributeFloat("Ks", mDrag);
        }
        // This Fire element sits inside FirePart and describes the sparks; the one directly under
        // the root element is the flame.
        if (const TiXmlElement* sparks = part->FirstChildElementUpper("Fire"))
        {
            ReadEmission(sparks, mSparkEmission, mSparkTexture, L"Fire");
            mSparkParams = {};
            mSparkParams.texture = mSparkTexture;
            mSparkParams.capacity = kSparkCapacity;
            mSparkParams.lifetime = kSparkLifetime;
            mSparkParams.gravity = mGravity;
            mSparkParams.drag = mDrag;
            mSparkParams.frameCount = kSparkFrames;
            mSparkParams.size = SparkSize;
            mSparkParams.colour = SparkColour;
            mSparkParams.frame = SparkFrame;
            mSparks = std::make_unique<PointsSystem>();
            if (!mSparks->Init(mSparkParams))
                mSparks.reset();
        }
        if (const TiXmlElement* glow = part->FirstChildElementUpper("Overlay"))
        {
            ReadEmission(glow, mGlowEmission, mGlowTexture, L"Overlay");
            SPointsSystemParams params;
            params.texture = mGlowTexture;
            params.capacity = kGlowCapacity;
            params.lifetime = kGlowLifetime;
            params.gravity = mGravity;
            params.drag = mDrag;
            params.frameCount = 1;
            params.size = GlowSize;
            params.colour = GlowColour;
            mGlow = std::make_unique<PointsSystem>();
            if (!mGlow->Init(params))
                mGlow.reset();
            else if (qelcore::CRenderSystem* render = GetRenderSystem())
                mGlow->SetRenderSeting(render->GetRenderSetingID(L"MT_PARTICLE_OVERLAY"));
        }
        if (const TiXmlElement* pos = part->FirstChildElementUpper("Pos"))
        {
            const std::wstring model = pos->AttributeUtf8("NameModel");
            qelmath::Mat4<float> transform = qelmath::Mat4<float>::Identity();
            qelmath::AABBox3<float> box;
            qelcore::CRenderSystem* render = GetRenderSystem();
            // The origin changes only if all lookups succeed. It is the bottom centre of the
            // model's box, worked out as in CFire::GetEmitterPoint.
            if (render && pos->Attributes().FindUpper("NameModel") &&
                render->GetMatrixTransform(file, model.c_str(), transform) &&
                render->GetAABBox(file, model.c_str(), box))
                mOrigin = {transform.m[3][0] + box.min.x + (box.max.x - box.min.x) * 0.5f, transform.m[3][1],
                           transform.m[3][2] + box.min.z};
        }
    }
    // Must follow the creation of the parts, or they would not receive the placement. The update
    // after it adds no time but puts the newly read scale into sSizeScale.
    UpdateTempMatrix();
    Update(0.0f, nullptr);
    return 0;
}

void CFirePart::Emit(PointsSystem& pool, const SFirePartEmission& e, float belowFactor)
{
    const float s = mScale;
    // The result is dropped, but the call still takes a number from the random sequence; removing
    // it would shift the ones that follow.
    RandomFloat();
    // Separate variables fix the order of the draws; as arguments of one call their order would be
    // unspecified.
    const float r1 = RandomFloat(), r2 = RandomFloat(), r3 = RandomFloat(), r4 = RandomFloat(),
                r5 = RandomFloat();
    const int n = qelcore::GameRand();
    // Spreads x evenly to both sides: with Dx 10, scale 2 and r1 0.75 the offset is +10.
    const float x = mOrigin.x + e.Dx * s * (2.0f * r1 - 1.0f);
    // The range is 2 * Dz * s high and starts belowFactor * Dz * s under the origin. Sparks pass
    // 0.3 and so reach from -0.3 to +1.7 times Dz * s; the glow passes 1 and is centred.
    const float z = mOrigin.z - belowFactor * e.Dz * s + 2.0f * e.Dz * s * r2;
    const float vx = s * (2.0f * e.DVx * r3 - e.DVx);
    const float vz = s * e.DVz * r4;
    float spin = 0.8f - 0.4f * r5;
    if (n & 1)
        spin = -spin;
    pool.Emit(x, mOrigin.y, z, vx, 0.0f, vz, 0.0f, spin);
    // A random unit axis in the xz plane. It is set after the emission because it goes into the
    // pool's newest particle.
    const float theta = 2.0f * std::numbers::pi_v<float> * RandomFloat();
    if (SParticle* last = pool.LastParticle())
        last->axis = {std::cos(theta), 0.0f, std::sin(theta)};
}

// With an interval of 0.1, an accumulator of 0.35 emits three particles and keeps 0.05.
void CFirePart::EmitWhileDue(PointsSystem& pool, float& accumulator, const SFirePartEmission& e,
                             float belowFactor)
{
    // Past a pool's worth of particles in one update an emission only turns the last one: a tiny
    // interval ends there instead of looping for ages.
    for (int emitted = 0; accumulator > e.DTime; ++emitted)
    {
        if (emitted == pool.GetCapacity())
        {
            // Drops the whole intervals but keeps the fraction, so the rhythm carries on. The
            // interval must not be 0, for which fmod gives NaN.
            accumulator = std::fmod(accumulator, e.DTime);
            return;
        }
        accumulator -= e.DTime;
        Emit(pool, e, belowFactor);
    }
}

int CFirePart::Update(float dt, qelgame::CMouseCursor*)
{
    sSizeScale = mScale;
    // The flame runs 1.32 times faster than dt, so a DeltaTime of 0.1 steps about every 0.076
    // seconds.
    if (mFire)
        mFire->Update(dt * kFlameSpeed, nullptr);
    if (mSparks)
    {
        // Time counts double for emission: a DTime of 0.1 gives a particle every 0.05 seconds of
        // dt. New particles are also moved by the update below.
        sSparkAccumulator += 2.0f * dt;
        EmitWhileDue(*mSparks, sSparkAccumulator, mSparkEmission, 0.3f);
        mSparks->UpdateParticles(kSparkSpeed * dt);
    }
    if (mGlow)
    {
        sGlowAccumulator += 2.0f * dt;
        EmitWhileDue(*mGlow, sGlowAccumulator, mGlowEmission, 1.0f);
        mGlow->UpdateParticles(kGlowSpeed * dt);
    }
    return 0;
}

// The order matters for blending: the flame is drawn over the sparks and the glow over both.
int CFirePart::Render()
{
    if (mSparks)
        mSparks->Render();
    if (mFire)
        mFire->Render();
    if (mGlow)
        mGlow->Render();
    return 0;
}

// The static accumulators are left alone, since other instances use them too.
int CFirePart::Release()
{
    mFire.reset();
    mGlow.reset();
    mSparks.reset();
    return qelgame::CBaseGeometryObject::Release();
}

int CFirePart::Load(int)
{
    return 1;
}

// Passes the request to the flame only; the particle pools are kept.
int CFirePart::UnLoad(int flags)
{
    return mFire ? mFire->UnLoad(flags) : 1;
}

// Only the flame re-reads its model. The particles' origin stays as Load found it.
void CFirePart::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    if (mFire)
        mFire->LoadTransformForMesh();
}

void CFirePart::SetAlpha(float alpha)
{
    qelgame::CBaseGeometryObject::SetAlpha(alpha);
    if (mFire)
        mFire->SetAlpha(alpha);
    if (mSparks)
        mSparks->SetAlpha(alpha);
    if (mGlow)
        mGlow->SetAlpha(alpha);
}

// The placement is read after the base call, and the same matrix goes to all parts so that they
// move together.
void CFirePart::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    const qelmath::Mat4<float>& placement = GetPlacementMatrix3D();
    if (mFire)
        mFire->SetWorldMatrix3D(placement);
    if (mSparks)
        mSparks->SetWorldMatrix3D(placement);
    if (mGlow)
        mGlow->SetWorldMatrix3D(placement);
}
