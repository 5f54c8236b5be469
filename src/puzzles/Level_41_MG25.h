#pragma once
// The balance scales of Back_41_MG25: seven labelled weights go into the left pan, ten stones into
// the right one, and a click on a piece in a pan puts it back. The beam swings like a damped spring
// towards ten degrees to the heavier side (level for equal masses); the pans, their contents and two
// shadow sets follow it. Solved when each pan holds 37 and the beam has come to rest level.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_41_MG25 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kWeights = 7;
    static constexpr int kStones = 10;
    static constexpr float kTarget = 37.0f;
    static constexpr float kTilt = 0.17453294f;
    // The labelled weights, in order; the number is in their names.
    static constexpr std::array<int, kWeights> kWeightMasses = {1, 2, 3, 5, 10, 15, 20};
    // The stones "01".."10" and the four that make 37 (stones 02, 04, 08 and 10), and the four weights
    // the skip puts in (2, 5, 10 and 20).
    static constexpr std::array<int, kStones> kStoneMasses = {6, 11, 4, 9, 14, 7, 3, 12, 8, 5};
    static constexpr std::array<int, 4> kAnswerStones = {1, 3, 7, 9};
    static constexpr std::array<int, 4> kSkipWeights = {1, 3, 4, 6};

    enum EPieceState
    {
        kOnTable = 0,
        kInPan = 1,
        kMoving = 3
    };

    struct SPiece
    {
        CEntryRef table, tableHit, pan, panHit, shadow;
        qelmath::Vec3<float> target{}, start{}, tablePos{}, panRest{};
        int panIndex = 0; // 0 left, 1 right
        int state = kOnTable;
        int hovered = 0;
        int taken = 0;
        float t = 0.0f;
        float mass = 0.0f;
    };
    struct SPan
    {
        CEntryRef model, stand, hit;
        qelmath::Vec3<float> rest{}, hitOffset{};
        float total = 0.0f;
    };
    struct SShadows
    {
        CEntryRef beam, left, right;
        qelmath::Vec3<float> leftRest{}, rightRest{};
        float half = 0.0f;
    };

    CLevel_41_MG25();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    const SPiece& Weight(int i) const { return mWeights[static_cast<std::size_t>(i)]; }
    const SPiece& Stone(int i) const { return mStones[static_cast<std::size_t>(i)]; }
    float Total(int pan) const { return mPans[static_cast<std::size_t>(pan)].total; }
    float Angle() const { return mAngle; }
    int IsActive() const { return mActive; }
    int IsCompletionPending() const { return mPending; }
    bool IsSolved() const;

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void Activate();
    void Complete();
    void Skip();
    void MoveTo(SPiece& piece, const qelmath::Vec3<float>& point, bool weight);
    void PutInPan(SPiece& piece, bool weight);
    void PutBack(SPiece& piece, bool weight);
    void Step(SPiece& piece, float dt);
    void UpdateBeam(float dt);
    void Input(qelgame::CMouseCursor* cursor);
    // In the pan or on its way there.
    static bool Bound(const SPiece& piece);
    void DrawPiece(SPiece& piece, bool weight);
    void Place(const CEntryRef& ref, const qelmath::Vec3<float>& p);
    void PlaceHit(const CEntryRef& ref, const qelmath::Vec3<float>& p);
    qelmath::Vec3<float> PositionOf(const CEntryRef& ref) const;
    qelmath::Vec3<float> HitPositionOf(const CEntryRef& ref) const;

    std::array<SPiece, kWeights> mWeights;
    std::array<SPiece, kStones> mStones;
    std::array<SPan, 2> mPans;
    std::array<SShadows, 2> mShadows;
    CEntryRef mBeam, mPointer;
    float mAngle = 0.0f, mTargetAngle = 0.0f, mDiff = 0.0f, mPrevDiff = 0.0f, mAccel = 0.0f, mVelocity = 0.0f;
    int mActive = 0;
    int mPending = 0;
    int mBubbles = 0;
};
