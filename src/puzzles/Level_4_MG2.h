#pragma once
// The lightning of Back_4_MG2: once the scripts start it, three bolts flicker at random behind the
// flying fluff's model, the background flashes while any bolt is lit and two shard effects show
// throughout. The scene's puzzle is its scripts'; the class only adds the effect and the skip.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_4_MG2 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kBolts = 3;

    CLevel_4_MG2();

    int RenderObjectHook(SBackObject& entry) override;

    // > 0 lit (counting down), < 0 a dark pause (counting up), 0 a new flicker is drawn next.
    float GetBoltTimer(int bolt) const { return mTimers[static_cast<std::size_t>(bolt)]; }
    int IsLit() const { return mLit; }
    int IsActive() const { return mActive; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();

    std::array<float, kBolts> mTimers{};
    std::array<CEntryRef, kBolts> mBoltModels;
    std::array<CEntryRef, 2> mShards;
    CEntryRef mFlash;
    int mLit = 0;
    int mActive = 0;
};
