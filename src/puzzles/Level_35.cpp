/*
 * Runs the storm as a cycle held in mCurrent: -1 is a random wait, 0 to 2 is the gust now moving
 * its effect along its path. Load creates the effects, and the a_back_start action loads the paths
 * and starts the first wait. From then on UpdatePuzzle switches between waiting and running, and
 * the render hook draws the effects. UnLoad frees them.
 */
#include "src/puzzles/Level_35.h"

#include "engine/base/StringUtil.h"
#include "engine/particles/ParticleEffect.h"
#include "src/shell/SharedHelpers.h"

#include <cstdio>

namespace
{
constexpr const wchar_t* kStormEntry = L"A_metel_effect";

// A gust's speed in path segments per second.
float GustSpeed()
{
    // The range is 5 to 15, so a path of ten segments takes between two seconds and two thirds of
    // a second.
    return RandomFloat() * 10.0f + 5.0f;
}
} // namespace

CLevel_35::CLevel_35() : CLevel_35(L"Data\\Particles\\VH_B35_metel", L"Data\\Models\\Level\\Back_35.QELP") {}

CLevel_35::CLevel_35(const wchar_t* effectFile, const wchar_t* pointFile)
    : mEffectFile(effectFile), mPointFile(pointFile)
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
}

// Defined here because unique_ptr needs the complete CParticleEffect to delete it, and the header
// only declares that class.
CLevel_35::~CLevel_35() = default;

int CLevel_35::Load(int flags)
{
    for (SGust& gust : mGusts)
    {
        gust.effect.reset();
        auto effect = std::make_unique<ParticleEngine::CParticleEffect>(mGameCore);
        // An effect that fails to load leaves the pointer null, which the other methods test
        // before use.
        if (effect->LoadEffect(mEffectFile.c_str(), 0, nullptr, 11))
            gust.effect = std::move(effect);
    }
    return CBaseLevel::Load(flags);
}

int CLevel_35::UnLoad(int flags)
{
    for (SGust& gust : mGusts)
        gust.effect.reset();
    return CBaseLevel::UnLoad(flags);
}

void CLevel_35::BackStart()
{
    mCurrent = -1;
    mWaitTimer = 0.0f;
    // The first wait is at most half a second; the later ones last 0.5 to 2.5 seconds.
    mWaitTime = RandomFloat() * 0.5f;
    for (int g = 0; g < kGusts; ++g)
    {
        SGust& gust = mGusts[static_cast<std::size_t>(g)];
        wchar_t name[32];
        std::swprintf(name, 32, L"P_metel_effect_%.2d", g + 1);
        gust.path.LoadPoints(mPointFile.c_str(), name, mGameCore);
        // StepGust launches a gust only when its path reports AT_START, so the path is rewound
        // here and again after each run.
        gust.path.Reset();
        gust.path.Rewind();
        if (gust.effect)
            gust.effect->Stop(0);
    }
    SetObjectHook(kStormEntry, 1);
}

void CLevel_35::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    (void)cursor;
    if (mCurrent < 0)
    {
        mWaitTimer += dt;
        if (mWaitTimer > mWaitTime)
        {
            mWaitTimer = 0.0f;
            mWaitTime = RandomFloat() * 2.0f + 0.5f;
            const float pick = RandomFloat();
            mCurrent = pick < 0.33f ? 0 : pick < 0.66f ? 1 : 2;
        }
    }
    else if (StepGust(mGusts[static_cast<std::size_t>(mCurrent)], dt))
        mCurrent = -1;

    // Every effect gets its time step, not just the running gust's, so one that was stopped a
    // moment ago is still updated.
    for (SGust& gust : mGusts)
        if (gust.effect)
            gust.effect->Update(dt, nullptr);
}

bool CLevel_35::StepGust(SGust& gust, float dt)
{
    // Without its effect, or without a segment to run along, the gust would never end and the storm
    // would stop for good.
    if (!gust.effect || gust.path.GetPoints().size() < 2)
        return true;
    if (gust.path.GetState() == MultiPointsInterpolator::AT_START)
    {
        gust.effect->Start(1);
        gust.path.PlayForward();
        gust.path.SetSpeed(GustSpeed());
    }
    gust.path.Update(dt);
    gust.effect->SetPosition3D(gust.path.GetPosition());
    if (gust.path.GetState() != MultiPointsInterpolator::AT_END)
        return false;
    gust.path.Reset();
    gust.path.Rewind();
    gust.path.SetSpeed(GustSpeed());
    gust.effect->Stop(3);
    return true;
}

int CLevel_35::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kStormEntry) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // The gusts are drawn in place of the entry, under the scene's matrix like the entries.
    for (SGust& gust : mGusts)
        if (gust.effect)
        {
            gust.effect->SetWorldMatrix3D(mBackMatrix);
            gust.effect->Render();
        }
    return 0;
}
