#pragma once
// The magnet of Back_14_MG: the player picks the magnet up by a click, carries it over the scene and
// fishes out a nail that lies where the hand cannot reach: carried over the nail's place, the nail
// jumps onto the magnet (from 100 units below it) and stays on it; once it sits there, the win action
// runs. The magnet is kept inside the screen. While the cursor is over the nail's spot the scripts may
// react. Nothing is saved.

#include "src/puzzles/kit/ConstrainedDrag.h"
#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

class CLevel_14_MG : public TScriptedScene<CBaseLevel>
{
public:
    enum EPhase
    {
        kIdle = 0,
        kPlaying = 1,
        kSkipFlight = 2,
        kSolved = 3,
    };
    // The effect's place from the catch point.
    static constexpr float kEffectOffsetX = 300.0f;
    // The nail is caught this far below the magnet and slides up onto it.
    static constexpr float kCatchDrop = 100.0f;

    CLevel_14_MG();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int GetPhase() const { return mPhase; }
    bool IsCarried() const { return mDrag.IsDragging(); }
    bool IsCaught() const { return mCaught; }
    bool IsNailDrawn() const { return mDrawn; }
    float SlideT() const { return mT; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    using Point = qelmath::Vec3<float>;

    void BackStart();
    void MagnetStep(float dt, qelgame::CMouseCursor* cursor);
    void PlaceMagnet(const Point& at);
    Point MagnetPosition() const;
    void Catch(const Point& at);
    void NailFollows(const Point& at, float dt);
    void ForgetNail();

    CEntryRef mMagnet;
    CEntryRef mMagnetHit;
    CEntryRef mNail;
    CEntryRef mNailHit;
    CEntryRef mEffect;
    CEntryRef mSpot;
    CConstrainedDrag mDrag;
    int mPhase = kIdle;
    bool mFinal = false;
    bool mCaught = false;
    bool mDrawn = false;
    bool mSliding = false;
    bool mEffectRunning = false;
    float mT = 0.0f;
    Point mCatchAt{0.0f, 0.0f, 0.0f};
    Point mFlightFrom{0.0f, 0.0f, 0.0f};
    Point mFlightTo{0.0f, 0.0f, 0.0f};
    float mFlight = 0.0f;
};
