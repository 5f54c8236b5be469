#pragma once
// A position carried along the points of a point model, at a steady number of path segments per
// second, from the first point to the last. A plain helper that scene code drives (it carries
// effects along paths); not a scene object.

#include "engine/math/Vec.h"

#include <vector>

namespace qelgame
{
class CGameCore;
}

class MultiPointsInterpolator
{
public:
    enum EState
    {
        AT_START = 0,
        AT_END = 1,
        FORWARD = 2,
    };

    MultiPointsInterpolator();

    // The points of the named point model, in index order; false (logged) keeps the old path.
    bool LoadPoints(const wchar_t* file, const wchar_t* name, qelgame::CGameCore* core);
    // Back to the first point at speed 1; answers the number of points.
    int Reset();
    // Back to the first point, keeping the speed; answers the number of points.
    int Rewind();
    void SetSpeed(float segmentsPerSecond) { mSpeed = segmentsPerSecond; }
    // A path of fewer than two points has no segment: it ends at once at its only point.
    void PlayForward();
    void Update(float dt);

    const qelmath::Vec3<float>& GetPosition() const { return mPosition; }
    int GetState() const { return mState; }
    int GetSegment() const { return mSegment; }
    float GetFraction() const { return mFraction; }
    const std::vector<qelmath::Vec3<float>>& GetPoints() const { return mPoints; }
    void SetPoints(std::vector<qelmath::Vec3<float>> points);

private:
    std::vector<qelmath::Vec3<float>> mPoints;
    qelmath::Vec3<float> mPosition{0, 0, 0};
    int mState = AT_START;
    float mFraction = 0.0f;
    float mSpeed = 1.0f;
    int mSegment = -1;
};
