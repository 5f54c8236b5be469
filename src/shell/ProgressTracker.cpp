/*
 * Estimates how far a load has come from the times of an earlier one. Open picks the reference
 * times and restarts the clock; from then on NextPercent turns the time of a load point into a
 * share of the stored total and also records it. Save writes the recorded times where the next
 * Open looks first, so Open has to come before the load points and Save after them.
 */
#include "src/shell/ProgressTracker.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/ByteIO.h"
#include "engine/file/UserFolders.h"
#include "src/shell/GameLog.h"
#include "src/shell/ShellGlobals.h"

#include <cmath>
#include <optional>

namespace
{
// Nothing when the file does not open.
std::optional<std::vector<float>> ReadTimes(const std::wstring& path)
{
    std::optional<std::vector<std::uint8_t>> bytes =
        qelcore::platform::ReadFileBytes(qelcore::platform::ToRealPath(path));
    if (!bytes)
        return std::nullopt;
    std::vector<float> times;
    qelcore::ByteReader reader(*bytes);
    float t = 0.0f;
    while (reader.ReadF32(t))
        times.push_back(t);
    return times;
}

// Times that cannot give a percentage (a total of zero, a negative or non-finite time) make the file
// worthless.
bool Usable(const std::vector<float>& times)
{
    // The negated comparison also refuses a NaN total, which a test for <= 0 would let through.
    if (times.empty() || !(times.back() > 0.0f))
        return false;
    for (float t : times)
    {
        if (!std::isfinite(t) || t < 0.0f)
            return false;
    }
    return true;
}
} // namespace

std::wstring CProgressTracker::UserFilePath()
{
    return mUserDataFolder + L"\\progressInfo";
}

std::wstring CProgressTracker::DataFilePath()
{
    return mAppFolder + L"\\Data\\progressInfo";
}

void CProgressTracker::Open()
{
    // The game's copy only stands in for a user copy that does not open, not for one that holds nothing.
    std::wstring path = UserFilePath();
    std::optional<std::vector<float>> stored = ReadTimes(path);
    if (!stored)
    {
        path = DataFilePath();
        stored = ReadTimes(path);
    }
    mStored = stored.value_or(std::vector<float>{});
    mHasFile = Usable(mStored) ? 1 : 0;
    if (!mHasFile && stored)
        GAME_LOG_WARNING(L"%s holds no usable load times (%d of them); the load is timed anew", path.c_str(),
                         int(mStored.size()));
    if (!mHasFile)
        mStored.clear();
    mRecorded.clear();
    mTimer.Zero();
    mStartTime = mTimer.GetAbsoluteTime();
    // One step before zero, so a first point at t = 0 is still accepted.
    mLastAccepted = -0.01;
    mTotal = mHasFile ? mStored.back() : 5.0f;
    mIndex = 0;
}

float CProgressTracker::NextPercent()
{
    return NextPercentAt(mTimer.GetAbsoluteTime() - mStartTime);
}

float CProgressTracker::NextPercentAt(double t)
{
    mUsed = 1;
    // Recorded even if the point comes too soon and the answer is -100: stored times are matched
    // to points by position, so a gap would shift the later ones.
    mRecorded.push_back(static_cast<float>(t));
    float f = 0.99f;
    // Stored times 0.5, 1 and 2 make the first point 0.5 / 2, or 25 percent; with no file, 5
    // seconds give 1 - 1 / 2, or 50.
    if (mHasFile)
    {
        const int stored = static_cast<int>(mStored.size());
        // mIndex grows by one per call, so equality logs this once per load; further points keep
        // 0.99.
        if (mIndex == stored)
            GAME_LOG_WARNING(L"more load progress points detected!");
        else if (mIndex < stored)
            f = mStored[mIndex] / mTotal;
    }
    else
        f = static_cast<float>(1.0 - 1.0 / (t / 5.0 + 1.0));
    if (t - mLastAccepted >= 0.01)
        mLastAccepted = t;
    else
        f = -1.0f;
    ++mIndex;
    return f * 100.0f;
}

void CProgressTracker::Save()
{
    if (!mUsed)
        return;
    qelcore::ByteWriter writer;
    for (float t : mRecorded)
        writer.WriteF32(t);
    const std::wstring path = UserFilePath();
    if (!qelcore::platform::WriteFileAtomic(qelcore::platform::ToRealPath(path), writer.Bytes()))
        GAME_LOG_WARNING(L"can't open file %s for save load progress", path.c_str());
}
