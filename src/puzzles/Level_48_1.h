#pragma once
// The debris pile of Back_48_1: a key lies under 37 pieces of debris. A piece grabbed and flicked
// takes an impulse along the pointer's motion that a fixed-step simulation turns into a slide; the
// first pieces near it are nudged as well (ten nudges in all, never renewed). When no piece covers
// any of the key's four points the completion runs. The skip pushes the pieces near the key aside and
// leaves the completion to the scripts; a visit after the key was taken shows them pushed aside.

#include "src/puzzles/kit/DebrisItem.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CPuzzleInput;

class CLevel_48_1 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kPieces = 37;
    static constexpr float kStep = 0.03f;
    static constexpr float kFlickFactor = 300.0f;
    // Squared ground distances: the pieces pushed aside around the key, and a flick's neighbours.
    static constexpr float kKeyReach2 = 100000.0f;
    static constexpr float kNeighbourReach2 = 5000.0f;
    static constexpr int kNeighbourPushes = 10;
    static constexpr float kKeyX = -284.0f;
    static constexpr float kKeyZ = -126.0f;
    // The points of the key that must all be free.
    static constexpr std::array<std::array<float, 2>, 4> kKeyPoints = {{
        {-328.0f, -118.0f},
        {-288.0f, -124.0f},
        {-262.0f, -129.0f},
        {-320.0f, -113.0f},
    }};

    CLevel_48_1();

    // For the tests; record k is the piece numbered 37 - k.
    bool IsDone() const { return mDone; }
    bool IsSkipped() const { return mSkipped; }
    const DebrisItem& Piece(int record) const { return mPieces[static_cast<std::size_t>(record)]; }
    int NeighbourPushes() const { return mNeighbourPushes; }
    bool IsKeyCovered() const;

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void Skip();
    void Simulate(float dt);
    void Step(DebrisItem& piece);
    void Place(DebrisItem& piece, const qelmath::Vec3<float>& at);
    void Mouse(DebrisItem& piece, const CPuzzleInput& input);
    void Flick(DebrisItem& piece, const qelmath::Vec3<float>& cursor);
    static bool NearKey(const DebrisItem& piece);

    std::array<DebrisItem, kPieces> mPieces;
    bool mDone = false;
    bool mSkipped = false;
    bool mGrabLock = false;
    float mAccumulator = 0.0f;
    // Counts for the life of the scene object, which the process makes once.
    int mNeighbourPushes = 0;
};
