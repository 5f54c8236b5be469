/*
 * Bears, moves, ages and draws the particles of one emitter from its own copy of a template.
 * Update first advances the live particles, then turns the emission time it is given into a whole
 * number of births, from bursts or a steady rate, and Emit creates them at BirthPoint. Start, Stop
 * and End only set state that governs births; live particles carry on. Render looks up the texture
 * and render setting on first use and after a name change, then builds the quads on the CPU.
 */
#include "engine/particles/ParticleEmiter.h"

#include "engine/base/GameRand.h"
#include "engine/base/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
namespace
{
float Random01()
{
    return static_cast<float>(qelcore::EngineRand()) / qelcore::GAME_RAND_MAX;
}

// Changes only the top byte: 0x80FFFFFF at alpha 0.5 becomes 0x40FFFFFF. Alpha outside 0..1 is
// clamped first.
std::uint32_t ScaleAlpha(std::uint32_t argb, float alpha)
{
    float a = static_cast<float>(argb >> 24) * std::clamp(alpha, 0.0f, 1.0f);
    auto ab = static_cast<std::uint32_t>(std::lround(a));
    return (std::min<std::uint32_t>(ab, 255u) << 24) | (argb & 0x00FFFFFFu);
}
} // namespace

CParticleEmiter::CParticleEmiter(const SEmiterTemplate& tpl) : mTemplate(tpl), mRate(tpl.rate)
{
    mDuration = tpl.duration;
}

void CParticleEmiter::SetSpawnRect(const qelmath::Rect2<float>& rect)
{
    mRect = rect;
    mSpawn = ESpawn::Rect;
}

void CParticleEmiter::SetSpawnRegion(const CGeometryRegion3D& region)
{
    mRegion = region;
    mSpawn = ESpawn::Region;
}

void CParticleEmiter::SetBursts(int perBurst, int perSecond)
{
    // Negative values become 0, and a 0 in either leaves Update on the steady rate.
    mPerBurst = std::max(0, perBurst);
    mBurstsPerSecond = std::max(0, perSecond);
}

void CParticleEmiter::SetTextureName(const std::wstring& name)
{
    if (!name.empty())
    {
        mTemplate.texture = name;
        mResolved = false;
    }
}

void CParticleEmiter::SetRenderSetingName(const std::wstring& name)
{
    if (!name.empty())
    {
        mTemplate.renderSeting = name;
        mResolved = false;
    }
}

// Average births per second: 20 per burst, 3 bursts per second and strength 0.5 give 30.
// CParticleEffect leaves out emitters for which this is not above 0.
float CParticleEmiter::GetEmissionRate() const
{
    if (!(mTemplate.life.max > 0.0f))
        return 0.0f;
    if (mPerBurst > 0 && mBurstsPerSecond > 0)
        return static_cast<float>(mPerBurst) * static_cast<float>(mBurstsPerSecond) * mStrength;
    return mRate * mStrength;
}

void CParticleEmiter::Start()
{
    mState = STATE_EMITTING;
    mEmittedTime = 0.0f;
    // A timer of 0 makes the first burst due at the very start of the next emitting step.
    mBurstTimer = 0.0f;
}

void CParticleEmiter::Stop()
{
    // A stop must not turn an ending emitter back into a merely stopped one.
    if (mState != STATE_ENDING)
        mState = STATE_STOPPED;
}

void CParticleEmiter::End()
{
    mState = STATE_ENDING;
}

// Carries the fraction of a birth from step to step, so low rates still emit: 0.4 per step gives
// 0, 0, then 1 with 0.2 left over.
int CParticleEmiter::TakeWhole(double amount)
{
    mCarry += amount;
    double whole = std::floor(mCarry);
    mCarry -= whole;
    int room = kMaxParticles - static_cast<int>(mParticles.size());
    // Compared as a double, so a huge amount is cut to the free room before any cast to int.
    // Births over the cap are lost, not saved up, so no backlog bursts out when room returns; the
    // warning is logged once.
    if (whole > room)
    {
        if (!mWarnedFull)
            QEL_LOG_WARNING(L"Emitter %s: more than %d live particles; the rest are dropped.",
                            mTemplate.name.c_str(), kMaxParticles);
        mWarnedFull = true;
        mCarry = 0.0;
        return std::max(0, room);
    }
    return static_cast<int>(whole);
}

void CParticleEmiter::Update(float dt, float emitTime, const qelmath::Mat4<float>& spawn)
{
    dt = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
    // Emission time can never exceed the step itself.
    emitTime = std::isfinite(emitTime) && emitTime > 0.0f ? std::min(emitTime, dt) : 0.0f;

    const qelmath::Vec3<float>& g = mTemplate.gravity;
    for (SParticle& p : mParticles)
    {
        // Velocity changes before position, so a particle moves with its new speed in the same
        // step. Particles born in this call are added later and first move in the next one.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.age += dt;
    }
    // Runs before the births, so the dead free their room under the cap.
    std::erase_if(mParticles, [](const SParticle& p) { return p.age >= p.life; });

    if (mState != STATE_EMITTING || emitTime <= 0.0f)
        return;
    if (mDuration > 0.0f)
    {
        // With a duration of 1 and 0.9 already emitted, a step of 0.25 is cut to 0.1. The state
        // turns to stopped here, yet the births of that last 0.1 still follow below.
        emitTime = std::min(emitTime, mDuration - mEmittedTime);
        mEmittedTime += emitTime;
        if (mEmittedTime >= mDuration)
            mState = STATE_STOPPED;
        if (emitTime <= 0.0f)
            return;
    }

    int count = 0;
    if (mPerBurst > 0 && mBurstsPerSecond > 0)
    {
        // Bursts fall at mBurstTimer, + interval, ... within [0, emitTime) of this step.
        if (mBurstTimer < emitTime)
        {
            const double interval = 1.0 / mBurstsPerSecond;
            // At 10 bursts per second, a timer of 0.05 and a step of 0.25 give 0.2 / 0.1 = 2
            // bursts, at 0.05 and 0.15; the timer becomes 0.05 + 0.2 - 0.25 = 0, the start of the
            // next step. The 1e-9 keeps rounding from adding a burst that falls exactly on the
            // step's end.
            double bursts = std::ceil((emitTime - mBurstTimer) / interval - 1e-9);
            mBurstTimer += bursts * interval - emitTime;
            count = TakeWhole(bursts * mPerBurst * mStrength);
        }
        else
            mBurstTimer -= emitTime;
    }
    else
        count = TakeWhole(static_cast<double>(mRate) * mStrength * emitTime);
    Emit(count, spawn);
}

qelmath::Vec3<float> CParticleEmiter::BirthPoint() const
{
    qelmath::Vec3<float> p = mOrigin;
    switch (mSpawn)
    {
    case ESpawn::Region:
        if (!mRegion.IsEmpty())
        {
            qelmath::Vec3<float> r = mRegion.RandomPoint();
            // Region points replace the origin's x and z and are not added to them; only the
            // height comes from the origin.
            return {r.x, mOrigin.y, r.z};
        }
        [[fallthrough]];
    case ESpawn::Rect:
    {
        float x = mRect.x1, z = mRect.y1;
        // A side without extent makes no draw, which leaves the random sequence as it was.
        if (mRect.x2 != mRect.x1)
            x += (mRect.x2 - mRect.x1) * Random01();
        if (mRect.y2 != mRect.y1)
            z += (mRect.y2 - mRect.y1) * Random01();
        // The scale acts on the whole offset, corner included: x1 = -10, x2 = 10, a draw of 0.75
        // and sx = 2 give (-10 + 15) * 2 = 10.
        p.x += x * mRect.sx;
        p.z += z * mRect.sy;
        break;
    }
    case ESpawn::Area:
        if (mTemplate.areaWidth > 0.0f)
            p.x += (Random01() - 0.5f) * mTemplate.areaWidth;
        if (mTemplate.areaHeight > 0.0f)
            p.z += (Random01() - 0.5f) * mTemplate.areaHeight;
        break;
    }
    return p;
}

// spawn is applied once, at birth; later changes of the matrix do not touch particles already
// made. The draws share one sequence, so changing their order changes the values each particle
// gets.
void CParticleEmiter::Emit(int count, const qelmath::Mat4<float>& spawn)
{
    for (int i = 0; i < count; ++i)
    {
        SParticle p;
        p.position = spawn.TransformPoint(BirthPoint());
        qelmath::Vec3<float> d = mTemplate.direction;
        // Maps the draw to -cone..cone. The turn comes before the spawn transform, so the fan
        // turns with the emitter.
        if (mTemplate.cone > 0.0f)
            qelmath::RotateVectorY(d, (2.0f * Random01() - 1.0f) * mTemplate.cone);
        d = spawn.TransformVector(d);
        // Takes the scale of spawn out of the direction, so a scaled effect still emits at the
        // template's speed.
        d.Normalize();
        p.velocity = d * mTemplate.speed.Pick();
        p.life = mTemplate.life.Pick();
        p.spin = mTemplate.spin.Pick();
        p.angle = mTemplate.angle.Pick();
        mParticles.push_back(p);
    }
}

void CParticleEmiter::Render(qelcore::CRenderSystem& rs, float alpha, std::vector<qelcore::SVertex>& scratch)
{
    if (mParticles.empty())
        return;
    if (!mResolved)
    {
        // Set before the load is tried, so a missing texture is logged once and not tried again on
        // every draw until a name changes.
        mResolved = true;
        mTextureFailed = false;
        mSetingId = rs.GetRenderSetingID(mTemplate.renderSeting.c_str());
        mTexture.Release();
        if (!mTemplate.texture.empty() && rs.LoadTexture(mTemplate.texture.c_str(), mTexture, 1, 0) < 0)
        {
            QEL_LOG_ERROR(L"Emitter %s: texture %s did not load; its particles are not drawn.",
                          mTemplate.name.c_str(), mTemplate.texture.c_str());
            mTextureFailed = true;
        }
    }
    if (mTextureFailed)
        return;
    // Brings the texture back after UnLoadTexture. A failure here only skips this draw, and the
    // next Render tries again.
    if (!mTexture.IsEmpty() && mTexture.Load() < 0)
        return;

    const int frames = std::max(1, mTemplate.frames);
    scratch.clear();
    scratch.reserve(mParticles.size() * 6);
    for (const SParticle& p : mParticles)
    {
        float f = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        float half = mTemplate.SizeAt(f) * 0.5f;
        std::uint32_t colour = ScaleAlpha(mTemplate.ColourAt(f), alpha);
        // With 4 frames, a frameRate of 10 and age 0.55 show frame 5 % 4 = 1. Without a rate, f =
        // 0.55 shows frame 2, and the min holds f = 1 on frame 3, since f * frames would give 4.
        int frame = mTemplate.frameRate > 0.0f ? static_cast<int>(p.age * mTemplate.frameRate) % frames
                                               : std::min(frames - 1, static_cast<int>(f * frames));
        float u0 = static_cast<float>(frame) / frames, u1 = static_cast<float>(frame + 1) / frames;
        // The quad's right and up edges in the x-z plane, turned by the particle's angle.
        float c = std::cos(p.angle) * half, s = std::sin(p.angle) * half;
        qelmath::Vec3<float> right{c, 0.0f, s}, up{-s, 0.0f, c};
        qelmath::Vec3<float> tl = p.position - right + up, tr = p.position + right + up;
        qelmath::Vec3<float> bl = p.position - right - up, br = p.position + right - up;
        auto vertex = [&](const qelmath::Vec3<float>& v, float u, float tv) {
            scratch.push_back({v.x, v.y, v.z, colour, u, tv});
        };
        // Two triangles with the same winding, tl-tr-bl and tr-br-bl, so culling treats both
        // halves alike.
        vertex(tl, u0, 0.0f);
        vertex(tr, u1, 0.0f);
        vertex(bl, u0, 1.0f);
        vertex(tr, u1, 0.0f);
        vertex(br, u1, 1.0f);
        vertex(bl, u0, 1.0f);
    }

    rs.BindDeclaration(rs.GetDeclarationID(L"XYZDiffuseTex1"));
    rs.BindRenderSeting(mSetingId, 1, 0, 1);
    // Has to follow the bind, which sets the blend of the render setting.
    if (mTemplate.blend != EParticleBlend::Seting)
    {
        rs.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        rs.SetRenderState(D3DRS_DESTBLEND,
                          mTemplate.blend == EParticleBlend::Additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    }
    rs.BindTexture(0, mTexture);
    rs.DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<int>(mParticles.size()) * 2, scratch.data(),
                       static_cast<int>(sizeof(qelcore::SVertex)));
    // The blend override lasts until the next bind; later draws must not inherit it.
    if (mTemplate.blend != EParticleBlend::Seting)
        rs.BindRenderSeting(mSetingId, 1, 0, 1);
}

// Call before CParticleEmiter::Render, which sets no transform itself; one call serves all
// emitters that share the world matrix.
void SetParticleWorld(qelcore::CRenderSystem& rs, const qelmath::Mat4<float>& world, bool render2D)
{
    if (render2D)
        rs.SetTransform3DWorld2D(world, 0);
    else
        rs.SetTransform(D3DTS_WORLD, world);
}

void CParticleEmiter::UnLoadTexture()
{
    // The handle is kept and mResolved stays set, so the next Render only reloads the texture and
    // does not look it up again.
    if (!mTexture.IsEmpty())
        mTexture.UnLoad();
}
} // namespace qelgame
