/*
 * Runs a lamp as a cycle of four states held in mState: 0 is off, 1 rises to the on level, 2 is on
 * and 3 falls to the off level. Load reads the timings and picks the first state; Update spends
 * the elapsed time on phases, calls NextPhase at each boundary and blends mLevel between mStart
 * and mTarget. The two ramps are used only if the data gives them a length; otherwise the lamp
 * flips between 0 and 2, with an optional fade inside the new phase. RefreshAlpha sends the
 * product of mLevel and the outer mAlpha to the mesh.
 */
#include "src/objects/Lampa.h"

#include "engine/base/Result.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectSource.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>

namespace
{
// Tells an absent attribute from one set to 0. Without a maximum the range flag stays 0 and the
// minimum is the fixed ramp length.
bool Has(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name) != nullptr;
}

// A length read from the data: a negative one would make the phase loop run backwards for ever.
float Length(const TiXmlElement* e, const char* name)
{
    float v = e->AttributeFloat(name, 0.0f);
    if (v < 0.0f)
    {
        GAME_LOG_WARNING(L"Lampa: %hs = %g is negative; 0 is used.", name, static_cast<double>(v));
        v = 0.0f;
    }
    return v;
}
} // namespace

CLampa::CLampa(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CLampa::~CLampa()
{
    CLampa::Release();
}

// Release comes first because some members are written only when their attribute exists, so old
// values would survive a reload. A model that does not load still gives 0; both main times are
// then 0 and Update leaves at once.
int CLampa::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    SObjectSource source;
    if (!ReadObjectSource(GetRenderSystem(), element, file, source))
        return E_FAIL;
    if (!LoadObjectMesh(source, mMesh, flags, data, L"Load lampa model."))
        return 0;
    qelcore::CRenderSystem* render = source.render;

    // TVisible 1 means on and becomes state 2. Other values are taken as they stand, and one
    // outside 0 to 3 makes Update do nothing.
    mState = element->AttributeInt("TVisible", 0) == 1 ? 2 : element->AttributeInt("TVisible", 0);
    mTimeVis = Length(element, "TimeVis");
    mTimeUnVis = Length(element, "TimeUnVis");
    mRandTVis = element->AttributeInt("fRandTVis", 0);
    mRandTUnVis = element->AttributeInt("fRandTUnVis", 0);
    mMinAlpha = element->AttributeFloat("MinAlpha", 0.0f);
    mMaxAlpha = element->AttributeFloat("MaxAlpha", 0.0f);
    mRandAlphaV = element->AttributeInt("fRandAlphaV", 0);
    mRandAlphaUnV = element->AttributeInt("fRandAlphaUnV", 0);
    mPhaseTimer = element->AttributeFloat("TempTime", 0.0f);
    mMinTimeVis = std::max(0.0f, element->AttributeFloat("MinTimeVis", 0.0f));
    if (Has(element, "MaxTimeVis"))
    {
        // A maximum below the minimum is raised to it: minimum 0.5 with maximum 0.2 gives 0.5 for
        // both, so the range flag is 0 and the ramp length is fixed.
        mMaxTimeVis = std::max(0.0f, element->AttributeFloat("MaxTimeVis", 0.0f));
        mMaxTimeVis = std::max(mMaxTimeVis, mMinTimeVis);
        mRangeTimeVis = mMaxTimeVis > mMinTimeVis ? 1 : 0;
    }
    mMinTimeUnVis = std::max(0.0f, element->AttributeFloat("MinTimeUnVis", 0.0f));
    if (Has(element, "MaxTimeUnVis"))
    {
        mMaxTimeUnVis = std::max(0.0f, element->AttributeFloat("MaxTimeUnVis", 0.0f));
        mMaxTimeUnVis = std::max(mMaxTimeUnVis, mMinTimeUnVis);
        mRangeTimeUnVis = mMaxTimeUnVis > mMinTimeUnVis ? 1 : 0;
    }
    mTimeAddAlpha = std::max(0.0f, element->AttributeFloat("TimeAddAlpha", 0.0f));
    mTimeSubAlpha = std::max(0.0f, element->AttributeFloat("TimeSubAlpha", 0.0f));
    const std::wstring setting = element->AttributeUtf8("RenderName");
    if (!setting.empty())
        mMesh.SetRenderSeting(0, render->GetRenderSetingID(setting.c_str()));

    if (mState == 2)
    {
        mLevel = mMaxAlpha;
        mPhaseLength = mTimeVis;
    }
    else
    {
        mLevel = mMinAlpha;
        mPhaseLength = mTimeUnVis;
    }
    // Start and target both equal the level, so no blend shows before the first phase boundary.
    mStart = mTarget = mLevel;
    RefreshAlpha();
    SetLocationMatrix3D(mMesh.GetTransform());
    return 0;
}

float CLampa::OnLevel() const
{
    return mRandAlphaV ? mMinAlpha + (mMaxAlpha - mMinAlpha) * RandomFloat() : mMaxAlpha;
}

float CLampa::OffLevel() const
{
    return mRandAlphaUnV ? mMinAlpha + (mMaxAlpha - mMinAlpha) * RandomFloat() : mMinAlpha;
}

// The random flag scales the full time by a new random factor for each on phase; without it, all
// on phases last mTimeVis.
float CLampa::OnLength() const
{
    return mRandTVis ? RandomFloat() * mTimeVis : mTimeVis;
}

float CLampa::OffLength() const
{
    return mRandTUnVis ? RandomFloat() * mTimeUnVis : mTimeUnVis;
}

// Leaves the finished phase and sets state, level, target and length of the next. Update must
// subtract the old length from the timer before the call, because mPhaseLength is overwritten
// here.
void CLampa::NextPhase()
{
    switch (mState)
    {
    case 0:
        if (mMinTimeVis != 0.0f || mRangeTimeVis)
        {
            mState = 1;
            mStart = mLevel;
            mTarget = OnLevel();
            mPhaseLength =
                mRangeTimeVis ? mMinTimeVis + (mMaxTimeVis - mMinTimeVis) * RandomFloat() : mMinTimeVis;
        }
        else
        {
            // Without a ramp the on phase starts directly. mStart has to take the old level before
            // mLevel is overwritten, since the fade blends from it.
            mState = 2;
            mPhaseLength = OnLength();
            mStart = mLevel;
            mLevel = mTarget = OnLevel();
            if (mTimeAddAlpha > 0.0f)
            {
                // The fade cannot outlast its phase: a fade of 2 in a phase of 0.5 takes 0.5. A
                // phase of length 0 gives a fade of 0, which Update skips.
                mFadeInLength = std::min(mTimeAddAlpha, mPhaseLength);
                mFadeInClock = 0.0f;
            }
        }
        break;
    case 1:
        // The ramp lands exactly on its target, as a step may cross the boundary before the blend
        // gets there.
        mLevel = mTarget;
        mPhaseLength = OnLength();
        mState = 2;
        break;
    case 2:
        // The off side mirrors the on side, with its own times, level and fade.
        if (mMinTimeUnVis != 0.0f || mRangeTimeUnVis)
        {
            mState = 3;
            mStart = mLevel;
            mTarget = OffLevel();
            mPhaseLength = mRangeTimeUnVis ? mMinTimeUnVis + (mMaxTimeUnVis - mMinTimeUnVis) * RandomFloat()
                                           : mMinTimeUnVis;
        }
        else
        {
            mState = 0;
            mStart = mLevel;
            mPhaseLength = OffLength();
            mLevel = mTarget = OffLevel();
            if (mTimeSubAlpha > 0.0f)
            {
                mFadeOutLength = std::min(mTimeSubAlpha, mPhaseLength);
                mFadeOutClock = 0.0f;
            }
        }
        break;
    default:
        // Reached from state 3, the end of the falling ramp; Update lets no state outside 0 to 3
        // through.
        mLevel = mTarget;
        mPhaseLength = OffLength();
        mState = 0;
        break;
    }
}

int CLampa::Update(float dt, qelgame::CMouseCursor*)
{
    // With both main times 0 the lamp does not cycle and keeps its starting level.
    if ((mTimeVis == 0.0f && mTimeUnVis == 0.0f) || mState < 0 || mState > 3)
        return 0;
    mPhaseTimer += dt;
    mFadeInClock += dt;
    mFadeOutClock += dt;
    // Random lengths may all come out 0, and lengths far below the timer do not shrink it: a whole
    // cycle of four phases that used no time ends the walk, else the loop would never leave.
    int idlePhases = 0;
    // One step may cross several boundaries, and unused time carries over: a timer of 2.5 with
    // lengths 2 and then 1 enters the second phase at 0.5.
    while (mPhaseLength <= mPhaseTimer && idlePhases < 4)
    {
        const float before = mPhaseTimer;
        mPhaseTimer -= mPhaseLength;
        idlePhases = mPhaseTimer < before ? 0 : idlePhases + 1;
        NextPhase();
        RefreshAlpha();
    }
    if (idlePhases >= 4)
        mPhaseTimer = 0.0f;
    auto lerp = [](float a, float b, float t) { return a * (1.0f - t) + b * t; };
    // Fades run on their own clocks, ramps on the phase timer. A fade from 0.2 to 1.0 over 0.5
    // stands at 0.6 after 0.25, and past its end t is held at 1. A ramp of length 0 takes t as 1,
    // which avoids a division by 0.
    if (mState == 0 && mFadeOutLength > 0.0f)
        mLevel = lerp(mStart, mTarget, std::min(1.0f, mFadeOutClock / mFadeOutLength));
    else if (mState == 2 && mFadeInLength > 0.0f)
        mLevel = lerp(mStart, mTarget, std::min(1.0f, mFadeInClock / mFadeInLength));
    else if (mState == 1 || mState == 3)
        mLevel =
            lerp(mStart, mTarget, mPhaseLength > 0.0f ? std::min(1.0f, mPhaseTimer / mPhaseLength) : 1.0f);
    RefreshAlpha();
    return 0;
}

void CLampa::RefreshAlpha()
{
    mMesh.SetAlphaAll(mAlpha * mLevel);
}

int CLampa::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render)
        return 0;
    if (m2D)
        render->SetTransform3DWorld2D(GetTempMatrix3D(), 1);
    else
        render->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    render->RenderMesh(mMesh, 0, 1);
    return 0;
}

// m2D selects the transform call in Render. Release clears it, so a 2D lamp needs this call after
// Load, not before.
void CLampa::SetRender2D(int render2D)
{
    qelgame::CBaseGeometryObject::SetRender2D(render2D);
    mMesh.SetAllSmooth(render2D != 0);
    m2D = render2D != 0 ? 1 : 0;
}

// The outer alpha multiplies the lamp's level, so fading the whole object does not disturb the
// cycle.
void CLampa::SetAlpha(float alpha)
{
    mAlpha = alpha;
    RefreshAlpha();
}

int CLampa::Load(int flags)
{
    return mMesh.IsEmpty() ? 1 : mMesh.Load(flags);
}

int CLampa::UnLoad(int flags)
{
    return mMesh.IsEmpty() ? 1 : mMesh.UnLoad(flags);
}

void CLampa::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    if (!mMesh.IsEmpty())
        SetLocationMatrix3D(mMesh.GetTransform());
}

// Restores the defaults that Load relies on, including an outer alpha of 1; an alpha set before
// Load is therefore lost.
int CLampa::Release()
{
    mMesh.Release();
    m2D = 0;
    mTimeVis = mTimeUnVis = mMinAlpha = mMaxAlpha = 0.0f;
    mRandTVis = mRandTUnVis = mRandAlphaV = mRandAlphaUnV = 0;
    mTimeAddAlpha = mTimeSubAlpha = 0.0f;
    mFadeInClock = mFadeOutClock = mFadeInLength = mFadeOutLength = 0.0f;
    mMinTimeVis = mMaxTimeVis = mMinTimeUnVis = mMaxTimeUnVis = 0.0f;
    mRangeTimeVis = mRangeTimeUnVis = 0;
    mStart = mTarget = 0.0f;
    mState = 0;
    mPhaseLength = mPhaseTimer = mLevel = 0.0f;
    mAlpha = 1.0f;
    return qelgame::CBaseGeometryObject::Release();
}
