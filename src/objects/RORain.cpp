/*
 * Feeds a particle pool with falling streaks at a steady rate. Load reads the attributes and sizes
 * the pool from lifetime and interval; BuildPool creates it, either at once or on a later Load
 * (flags). Update advances the gust phase, turns the elapsed time into a number of EmitDrop calls
 * and then lets the pool move its drops. Without a pool, updating and drawing do nothing beyond
 * the gust phase.
 */
#include "src/objects/RORain.h"

#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr float kDefaultInterval = 0.1f;
constexpr float kDefaultLifetime = 1.0f;
constexpr float kGustRate = 0.1f;
constexpr float kEmitHeight = 512.0f;
constexpr float kDriftPerX = 0.13f;
constexpr int kMaxDrops = 20000;

// Maps 0..1 to 0..255 and clamps outside it, as a larger value would not fit the byte: 0.15 gives
// 38.25, rounded to 38.
std::uint8_t AlphaByte(float a)
{
    if (a >= 1.0f)
        return 255;
    if (a <= 0.0f)
        return 0;
    return static_cast<std::uint8_t>(std::lround(a * 255.0f));
}
} // namespace

CRORain::CRORain(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(nullptr), mGameCore(core) {}

CRORain::~CRORain()
{
    Release();
}

int CRORain::Load(TiXmlElement* element, const wchar_t*, int flags, void*)
{
    if (!element)
    {
        GAME_LOG_ERROR(L"Null xml element.");
        return 0;
    }
    // The current value is the fallback for each attribute, so a second load keeps what its
    // element does not name.
    mParams.texture = element->AttributeUtf8("Texture", mParams.texture);
    mParams.lifetime = element->AttributeFloat("T", mParams.lifetime);
    mInterval = element->AttributeFloat("dt", mInterval);
    mVzMin = element->AttributeFloat("VzMin", mVzMin);
    mVzMax = element->AttributeFloat("VzMax", mVzMax);
    mVxMin = element->AttributeFloat("VxMin", mVxMin);
    mVxMax = element->AttributeFloat("VxMax", mVxMax);
    mSize = element->AttributeFloat("Size", mSize);
    mDropAlpha = element->AttributeFloat("Alpha", mDropAlpha);
    mXmax = element->AttributeFloat("Xmax", mXmax);
    mXmin = element->AttributeFloat("Xmin", mXmin);
    // An interval not above 0 would never end the emission loop; a lifetime not above 0 gives no pool.
    if (!(mInterval > 0.0f))
    {
        // The negated test also catches NaN, which a plain "<= 0" would let through.
        GAME_LOG_ERROR(L"Rain dt %g is not above 0, using %g.", static_cast<double>(mInterval),
                       static_cast<double>(kDefaultInterval));
        mInterval = kDefaultInterval;
    }
    if (!(mParams.lifetime > 0.0f))
    {
        GAME_LOG_ERROR(L"Rain T %g is not above 0, using %g.", static_cast<double>(mParams.lifetime),
                       static_cast<double>(kDefaultLifetime));
        mParams.lifetime = kDefaultLifetime;
    }
    // Drops live T and come every dt: a tenth more room than that. A ratio beyond any use would not
    // fit an int nor memory.
    const float drops = mParams.lifetime / mInterval * 1.1f;
    // With T = 1 and dt = 0.1 this is 1 / 0.1 * 1.1, room for 11 drops.
    if (drops > static_cast<float>(kMaxDrops))
        GAME_LOG_ERROR(L"Rain T / dt gives %g drops, using %d.", static_cast<double>(drops), kMaxDrops);
    mParams.capacity = drops > static_cast<float>(kMaxDrops) ? kMaxDrops : static_cast<int>(drops);
    if (flags & 2)
        BuildPool();
    return 0;
}

void CRORain::BuildPool()
{
    // The old pool goes first, so a failed Init leaves none and not a pool with outdated
    // parameters.
    mPool.reset();
    auto pool = std::make_unique<PointsSystem>();
    if (!pool->Init(mParams))
        return;
    mPool = std::move(pool);
    mPool->SetWorldMatrix3D(GetPlacementMatrix3D());
}

int CRORain::Load(int)
{
    BuildPool();
    return 1;
}

int CRORain::UnLoad(int)
{
    return 1;
}

void CRORain::EmitDrop()
{
    const float x = mXmin + (mXmax - mXmin) * RandomFloat();
    const float vz = mVzMin + (mVzMax - mVzMin) * RandomFloat();
    const float s = std::sin(2.0f * std::numbers::pi_v<float> * mGustPhase);
    // The sine is brought to 0..1 to pick a speed between VxMin and VxMax. The last term leans
    // drops towards the middle: with the default 50..200, a drop at x = 650 loses 84.5 and gets
    // -34.5..115.5, while one at x = -650 gains as much.
    const float vx = mVxMin + (mVxMax - mVxMin) * (s + 1.0f) / 2.0f - kDriftPerX * x;
    mPool->Emit(x, 0.0f, kEmitHeight, vx, 0.0f, vz, 0.0f, 0.0f);
    SParticle* drop = mPool->LastParticle();
    if (!drop)
        return;
    drop->sizeAcross = mSize;
    drop->sizeAlong = 2.0f * mSize;
    // The alpha sits in the top byte and is fixed when the drop is born.
    drop->colour = static_cast<std::uint32_t>(AlphaByte(mObjectAlpha * mDropAlpha)) << 24;
    const float length = std::sqrt(vx * vx + vz * vz);
    // A drop without speed has no direction; dividing by its zero length would give NaN.
    if (length > 0.0f)
        drop->axis = {vx / length, 0.0f, vz / length};
}

int CRORain::Update(float dt, qelgame::CMouseCursor* cursor)
{
    mGustPhase += kGustRate * dt;
    // The phase counts whole turns, so taking off 1 does not show in the sine.
    if (mGustPhase > 1.0f)
        mGustPhase -= 1.0f;
    if (!mPool)
        return 0;
    // Time left over carries to the next update: 0.25 at an interval of 0.1 emits two drops and
    // keeps 0.05.
    mEmitTimer += dt;
    // Past a pool's worth of drops in one update an emission only reshapes the last drop: a tiny
    // interval ends there instead of looping for ages.
    for (int emitted = 0; mEmitTimer > mInterval; ++emitted)
    {
        if (emitted == mPool->GetCapacity())
        {
            // Drops the whole intervals still owed but keeps the fraction, so the backlog does not
            // return in the next update.
            mEmitTimer = std::fmod(mEmitTimer, mInterval);
            break;
        }
        mEmitTimer -= mInterval;
        EmitDrop();
    }
    mPool->Update(dt, cursor);
    return 0;
}

int CRORain::Render()
{
    if (mPool)
        mPool->Render();
    return 0;
}

int CRORain::Release()
{
    mPool.reset();
    return qelgame::CBaseGeometryObject::Release();
}

void CRORain::SetAlpha(float alpha)
{
    mObjectAlpha = alpha;
}

void CRORain::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mPool)
        mPool->SetWorldMatrix3D(GetPlacementMatrix3D());
}
