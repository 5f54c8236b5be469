/*
 * Checks how CProgressTracker turns load points into percentages. Open looks for the times of an
 * earlier run, first in the user folder and then in the game's Data folder. With usable times each
 * call to NextPercentAt gives the next stored point's share of the last one; without them the
 * percentage is estimated from the elapsed time. Save writes this run's times to the user folder,
 * where the next Open finds them.
 */
#include "src/shell/ProgressTracker.h"

#include "engine/base/ByteIO.h"
#include "engine/base/TextCodec.h"
#include "src/shell/ShellGlobals.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace
{
class ProgressTrackerTest : public ::testing::Test
{
protected:
    ProgressTrackerTest()
    {
        // The folders must exist beforehand, since an output stream creates no directories and
        // WriteTimes would write nothing.
        std::filesystem::create_directories(mDir / "user");
        std::filesystem::create_directories(mDir / "game" / "Data");
        mUserDataFolder = qelcore::Utf8ToWide((mDir / "user").string());
        mAppFolder = qelcore::Utf8ToWide((mDir / "game").string());
    }
    // Writes the times as consecutive 4-byte floats. One to three extra bytes leave an incomplete
    // float at the end.
    void WriteTimes(const std::filesystem::path& p, const std::vector<float>& times, int extraBytes = 0)
    {
        qelcore::ByteWriter w;
        for (float t : times)
            w.WriteF32(t);
        for (int i = 0; i < extraBytes; ++i)
            w.WriteBytes("\x7f", 1);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(w.Bytes().data()), std::streamsize(w.Bytes().size()));
    }
    std::vector<float> ReadTimes(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        qelcore::ByteReader r(bytes);
        std::vector<float> out;
        float f;
        while (r.ReadF32(f))
            out.push_back(f);
        return out;
    }

    merrow::test::TempDir mDir;
    CProgressTracker mTracker;
};

TEST_F(ProgressTrackerTest, FirstRunEstimatesFromTheTime)
{
    mTracker.Open();
    EXPECT_FALSE(mTracker.HasFile());
    // The expected values fit 100 * t / (t + 5): 5 / 10 gives 50 and 15 / 20 gives 75.
    EXPECT_NEAR(mTracker.NextPercentAt(5.0), 50.0f, 1e-3);
    EXPECT_NEAR(mTracker.NextPercentAt(15.0), 75.0f, 1e-3);
    EXPECT_LT(mTracker.NextPercentAt(15.005), 0.0f); // under 0.01 s after the previous point
    EXPECT_NEAR(mTracker.NextPercentAt(15.02), 75.0f, 0.1);
}

TEST_F(ProgressTrackerTest, StoredTimesGiveEachPointItsShare)
{
    WriteTimes(mDir / "game" / "Data" / "progressInfo", {1.0f, 2.0f, 4.0f});
    mTracker.Open();
    ASSERT_TRUE(mTracker.HasFile());
    // The number of the call picks the stored time, not the seconds passed in: 1 / 4 gives 25,
    // then 2 / 4 gives 50 and 4 / 4 gives 100.
    EXPECT_FLOAT_EQ(mTracker.NextPercentAt(0.5), 25.0f);
    EXPECT_FLOAT_EQ(mTracker.NextPercentAt(1.0), 50.0f);
    EXPECT_FLOAT_EQ(mTracker.NextPercentAt(1.5), 100.0f);
    EXPECT_FLOAT_EQ(mTracker.NextPercentAt(2.0), 99.0f); // more points than stored
    EXPECT_FLOAT_EQ(mTracker.NextPercentAt(2.5), 99.0f);

    // The user's own copy wins over the game's.
    WriteTimes(mDir / "user" / "progressInfo", {3.0f, 6.0f}, 3); // a torn last float is ignored
    CProgressTracker second;
    second.Open();
    // 3 / 6 gives 50; the game's copy would have given 25.
    EXPECT_FLOAT_EQ(second.NextPercentAt(0.1), 50.0f);
}

TEST_F(ProgressTrackerTest, UnusableTotalsCountAsNoFile)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last time is the total that the others are divided by, so zero, negative, NaN and
    // infinity rule the file out there. A NaN before a good total does so too, and so does an
    // empty file.
    const std::vector<std::vector<float>> bad = {{1.0f, 0.0f}, {1.0f, -2.0f}, {1.0f, nan},
                                                 {1.0f, inf},  {nan, 2.0f},   {}};
    // A user copy that opens is the one read, however little it holds: the game's copy is not asked.
    WriteTimes(mDir / "game" / "Data" / "progressInfo", {1.0f, 2.0f, 4.0f});
    for (const auto& times : bad)
    {
        WriteTimes(mDir / "user" / "progressInfo", times);
        CProgressTracker tracker;
        tracker.Open();
        EXPECT_FALSE(tracker.HasFile());
        float p = tracker.NextPercentAt(5.0);
        EXPECT_TRUE(std::isfinite(p));
        // 50 is the estimate for 5 s; the game's copy would have given 25 for its first point.
        EXPECT_NEAR(p, 50.0f, 1e-3);
    }
}

TEST_F(ProgressTrackerTest, SavedTimesAreReadBackByTheNextRun)
{
    mTracker.Open();
    mTracker.NextPercentAt(0.5);
    mTracker.NextPercentAt(1.25);
    mTracker.NextPercentAt(3.0);
    mTracker.Save();
    // The file holds the raw seconds in the order of the calls, not percentages.
    EXPECT_EQ(ReadTimes(mDir / "user" / "progressInfo"), (std::vector<float>{0.5f, 1.25f, 3.0f}));
    EXPECT_FALSE(std::filesystem::exists(mDir / "game" / "Data" / "progressInfo"));

    CProgressTracker next;
    next.Open();
    ASSERT_TRUE(next.HasFile());
    // The first saved point is 0.5 s of 3 s, about 16.7 %, whatever time this run passes in.
    EXPECT_NEAR(next.NextPercentAt(0.1), 100.0f * 0.5f / 3.0f, 1e-3);

    // Nothing asked: nothing written.
    std::filesystem::remove(mDir / "user" / "progressInfo");
    CProgressTracker unused;
    unused.Open();
    unused.Save();
    EXPECT_FALSE(std::filesystem::exists(mDir / "user" / "progressInfo"));
}
} // namespace
