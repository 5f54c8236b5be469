#pragma once
// The rope-pulling puzzle of level Back_5: five ropes pulled in one fixed order. A rope pulled in turn
// stays down; a wrong pull first goes down, then every rope rises together and the order starts
// again; the fifth right pull runs the win action. The scene's scripts start it; the skip pulls every
// rope down over half a second and wins.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_5 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kRopes = 5;
    // Rope indexes (0 for "_01") in the order they must be pulled.
    static constexpr std::array<int, kRopes> kOrder = {2, 0, 4, 1, 3};
    // How far a pulled rope hangs below its place.
    static constexpr float kDrop = 49.0f;

    struct SRope
    {
        CEntryRef model;
        CEntryRef trigger;
        int down = 0;
        int pulling = 0;
        float hover = 0.0f;
        qelmath::Vec3<float> up{0.0f, 0.0f, 0.0f};
        qelmath::Vec3<float> downAt{0.0f, 0.0f, 0.0f};
        // Where the skip's pull starts from.
        qelmath::Vec3<float> skipFrom{0.0f, 0.0f, 0.0f};
    };

    CLevel_5();

    int RenderObjectHook(SBackObject& entry) override;

    int IsRunning() const { return mRunning; }
    int IsSkipping() const { return mSkipping; }
    int GetStep() const { return mStep; }
    int IsResetting() const { return mResetting; }
    int IsMoving() const { return mMoving; }
    const SRope& GetRope(int index) const { return mRopes[static_cast<std::size_t>(index)]; }
    // The rope's drawn model now (null when missing).
    qelgame::CStaticObject3D* RopeModel(int index) const;

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void Skip();
    bool IsComplete(const SRope& rope) const;
    void Place(SRope& rope, const qelmath::Vec3<float>& at);
    void UpdateSkip(float dt);
    void UpdatePulls(float dt);
    void UpdateInput(float dt, qelgame::CMouseCursor* cursor);
    void UpdateReset(float dt);

    std::array<SRope, kRopes> mRopes;
    int mRunning = 0;
    int mSkipping = 0;
    int mStep = -1;
    int mCorrect = 0;
    int mLast = -1;
    int mResetting = 0;
    int mMoving = 0;
    int mSoundPending = 0;
    int mRaisedSound = 0;
    // Won by the order or the skip: a later skip changes nothing.
    int mWon = 0;
    float mT = 0.0f;
};
