#pragma once
// The snow storm of scene Back_35: at random moments a gust of snow, a particle effect, sweeps along
// one of three fixed point paths; never two at once. No puzzle. The twin scene Back_35_1
// (CLevel_35_1) differs only in its effect and point files.

#include "src/objects/MultiPointsInterpolator.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <memory>
#include <string>

namespace ParticleEngine
{
class CParticleEffect;
}

class CLevel_35 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kGusts = 3;

    struct SGust
    {
        MultiPointsInterpolator path;
        std::unique_ptr<ParticleEngine::CParticleEffect> effect;
    };

    CLevel_35();
    ~CLevel_35() override;

    using TScriptedScene<CBaseLevel>::Load;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int RenderObjectHook(SBackObject& entry) override;

    // For the tests: the gust running (-1 none) and the wait before the next.
    int GetCurrent() const { return mCurrent; }
    float GetWaitTime() const { return mWaitTime; }
    const SGust& GetGust(int g) const { return mGusts[static_cast<std::size_t>(g)]; }

protected:
    // The twin's data files.
    CLevel_35(const wchar_t* effectFile, const wchar_t* pointFile);
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;
    SGust& Gust(int g) { return mGusts[static_cast<std::size_t>(g)]; }

private:
    void BackStart();
    // True when the gust has ended (at once for a gust that cannot run).
    bool StepGust(SGust& gust, float dt);

    std::wstring mEffectFile;
    std::wstring mPointFile;
    std::array<SGust, kGusts> mGusts;
    int mCurrent = -1;
    float mWaitTimer = 0.0f;
    float mWaitTime = 0.0f;
};
