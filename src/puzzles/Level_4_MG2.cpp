/*
 * Flickers three bolts by chance and draws them with one scene object. The state is one timer per
 * bolt, whose sign says lit or dark and whose size says for how long. The update moves the timers
 * only once the start action has set mActive, and the render hook then draws what the last update
 * left.
 */
#include "src/puzzles/Level_4_MG2.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr const wchar_t* kFluff = L"A_PuhLetaet_03";
// The timers run six times faster than the game.
constexpr float kRate = 6.0f;
// Timer values: a flash lasts 0.1 to 1/6 of them, a dark pause 0.3 to 0.5.
constexpr float kShortestFlash = 0.1f;
constexpr float kShortestPause = -0.3f;
} // namespace

CLevel_4_MG2::CLevel_4_MG2()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { RunSceneAction(L"a_final_L4MG2"); });
    mActions.Add(L"B4_MG2_start_molnii", [this] { mActive = 1; });
}

void CLevel_4_MG2::BackStart()
{
    mTimers.fill(0.0f);
    mLit = 0;
    mActive = 0;
    SetObjectHook(kFluff, 1);
    for (int i = 0; i < kBolts; ++i)
    {
        wchar_t name[32];
        std::swprintf(name, 32, L"A_Molniya_%.2d", i + 1);
        mBoltModels[static_cast<std::size_t>(i)].Bind(*this, name);
    }
    mFlash.Bind(*this, L"A_Fon");
    mShards[0].Bind(*this, L"A_effectOskolki1");
    mShards[1].Bind(*this, L"A_effectOskolki2");
}

void CLevel_4_MG2::UpdatePuzzle(float dt, qelgame::CMouseCursor*)
{
    if (!mActive)
        return;
    // The longest flash, 1/6, is therefore over in 1/36 of a second.
    const float step = kRate * dt;
    mLit = 0;
    for (float& t : mTimers)
    {
        // The three cases are alternatives: a bolt that reaches 0 stays dark this frame.
        if (t > 0.0f)
        {
            t -= step;
            if (t <= 0.0f)
                t = 0.0f;
        }
        else if (t < 0.0f)
        {
            t += step;
            if (t >= 0.0f)
                t = 0.0f;
        }
        else
        {
            // One draw picks both the state and its length. d = 0.45 gives a flash of 0.15; d =
            // 0.06 would give 0.02 and is raised to 0.1. d = -0.1 becomes a pause of -0.3, while
            // -0.4 stays. A d of 0 falls to the pause side, so no draw leaves the timer at 0.
            const float d = RandomFloat() - 0.5f;
            if (d > 0.0f)
                t = std::max(d / 3.0f, kShortestFlash);
            else
                t = d > kShortestPause ? kShortestPause : d;
        }
        if (t > 0.0f)
            mLit = 1;
    }
}

int CLevel_4_MG2::RenderObjectHook(SBackObject& entry)
{
    // All of this is drawn before the base call below handles the entry itself, which keeps the
    // lightning behind it.
    if (mActive && qelcore::StrICmpAscii(entry.NameModel, kFluff) == 0)
    {
        if (mLit)
            if (auto* flash = mFlash.Get<qelgame::CStaticObject3D>(*this))
                flash->Render();
        for (int i = 0; i < kBolts; ++i)
            if (mTimers[static_cast<std::size_t>(i)] > 0.0f)
                if (auto* bolt =
                        mBoltModels[static_cast<std::size_t>(i)].Get<qelgame::CStaticObject3D>(*this))
                    bolt->Render();
        for (const CEntryRef& shard : mShards)
            if (auto* effect = shard.Get<ParticleEngine::CParticleEffect>(*this))
                effect->Render();
    }
    return CBaseLevel::RenderObjectHook(entry);
}
