#pragma once
// The lift hall of Back_7: no puzzle. The class draws the six lift videos over their entries, keeps
// them and the lift sounds in step with the game's pause, shakes the whole scene while the scripts
// ask, and points the hint at a lift's call button while that lift's portal is still closed.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_7 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kVideos = 6;

    CLevel_7();

    int RenderObjectHook(SBackObject& entry) override;
    void PauseSounds() override;
    void UnPauseSounds() override;
    void StopAllSounds() override;
    void ShowHintOnObject(int index, qelgame::CBaseGeometryObject* object, int effectSlot) override;

    // The entry the hint shows for the entry at index: a closed lift's call button instead of its
    // portal, else the entry itself.
    int HintEntryFor(int index) const;

    int IsShaking() const { return mShake; }
    const qelmath::Vec3<float>& GetOffset() const { return mOffset; }
    const qelmath::Mat4<float>& GetBackMatrix() const { return mBackMatrix; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void ShakeStep(float dt);

    std::array<CEntryRef, kVideos> mVideos;
    int mShake = 0;
    int mStopping = 0;
    qelmath::Vec3<float> mPrevious{};
    qelmath::Vec3<float> mTarget{};
    qelmath::Vec3<float> mOffset{};
    float mPhase = 0.0f;
};
