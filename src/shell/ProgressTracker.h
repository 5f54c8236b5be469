#pragma once
// Turns load steps into percentages. The step times of the previous run (the file "progressInfo":
// little-endian floats, seconds from the start to each load point) give each point its share of the
// whole; without them the estimate approaches 100 % over time. The times of this run are saved for
// the next one.

#include "engine/base/Timer.h"

#include <string>
#include <vector>

class CProgressTracker
{
public:
    // Reads the stored times (user data folder first, then the game's Data folder) and starts the clock.
    void Open();
    // Percent (0..99) for the next load point; negative when it comes less than 0.01 s after the
    // previous accepted one (no new value).
    float NextPercent();
    // The same at t seconds after Open.
    float NextPercentAt(double t);
    // Writes this run's times to the user data folder, when a percent was asked for.
    void Save();

    bool HasFile() const { return mHasFile != 0; }
    const std::vector<float>& GetRecordedTimes() const { return mRecorded; }

    static std::wstring UserFilePath();
    static std::wstring DataFilePath();

private:
    qelcore::CTimer mTimer;
    std::vector<float> mStored;
    std::vector<float> mRecorded;
    int mHasFile = 0;
    int mUsed = 0;
    int mIndex = 0;
    float mTotal = 5.0f;
    double mStartTime = 0.0;
    double mLastAccepted = -0.01;
};
