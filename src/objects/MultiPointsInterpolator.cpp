/*
 * Walks a position along a list of points by linear interpolation. mSegment is the index of the
 * segment's first point and mFraction the part of it already covered. Loading, Reset and Rewind
 * leave the path at its start, and Update moves nothing until PlayForward is called. New points
 * also put the speed back to 1, so SetSpeed belongs after them.
 */
#include "src/objects/MultiPointsInterpolator.h"

#include "engine/objects/PointObject3D.h"
#include "src/shell/GameLog.h"

#include <memory>

MultiPointsInterpolator::MultiPointsInterpolator()
{
    Reset();
}

bool MultiPointsInterpolator::LoadPoints(const wchar_t* file, const wchar_t* name, qelgame::CGameCore* core)
{
    auto model = std::make_unique<qelgame::CPointObject3D>(core);
    if (!model->LoadModel(file, name, 9, nullptr))
    {
        GAME_LOG_ERROR(L"Loading %s from %s", name ? name : L"", file ? file : L"");
        return false;
    }
    std::vector<qelmath::Vec3<float>> points;
    for (int i = 0; i < model->GetCountPoint(); ++i)
        points.push_back(model->GetPoint(i, true));
    SetPoints(std::move(points));
    return true;
}

void MultiPointsInterpolator::SetPoints(std::vector<qelmath::Vec3<float>> points)
{
    mPoints = std::move(points);
    Reset();
}

int MultiPointsInterpolator::Reset()
{
    mSpeed = 1.0f;
    // Stays -1 for an empty path; Rewind sets it to 0 when there are points.
    mSegment = -1;
    return Rewind();
}

int MultiPointsInterpolator::Rewind()
{
    mFraction = 0.0f;
    mState = AT_START;
    if (!mPoints.empty())
    {
        mSegment = 0;
        mPosition = mPoints[0];
    }
    return static_cast<int>(mPoints.size());
}

void MultiPointsInterpolator::PlayForward()
{
    // Play continues from the current segment and fraction; Rewind is what goes back to the first
    // point.
    mState = FORWARD;
    if (!mPoints.empty() && mPoints.size() < 2)
    {
        mState = AT_END;
        mFraction = 0.0f;
        mPosition = mPoints[0];
    }
}

void MultiPointsInterpolator::Update(float dt)
{
    if (mPoints.empty() || mState != FORWARD)
        return;
    const int count = static_cast<int>(mPoints.size());
    if (count < 2 || mSegment < 0 || mSegment + 1 >= count)
    {
        mState = AT_END;
        mFraction = 0.0f;
        mPosition = mPoints[static_cast<std::size_t>(count - 1)];
        return;
    }
    mFraction += dt * mSpeed;
    const qelmath::Vec3<float>& a = mPoints[static_cast<std::size_t>(mSegment)];
    const qelmath::Vec3<float>& b = mPoints[static_cast<std::size_t>(mSegment + 1)];
    // Beyond 1 the position overshoots the segment's end for this one update.
    mPosition = a * (1.0f - mFraction) + b * mFraction;
    if (mFraction >= 1.0f)
    {
        // The remainder carries over: 0.75 plus a step of 0.5 gives 1.25, and the next segment
        // starts from 0.25. One update passes at most one segment.
        mFraction -= 1.0f;
        if (mSegment + 2 < count)
            ++mSegment;
        else
        {
            mState = AT_END;
            mFraction = 0.0f;
            mPosition = b;
        }
    }
}
