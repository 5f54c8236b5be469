/*
 * Opens a two-second test clip, asks the decoder for the picture due at a given time and collects
 * the sound decoded along the way. The clip has 50 frames of 0.04 s, and its picture tells which
 * half-second quarter it belongs to. AdvanceTo moves forward only and Rewind starts over, while
 * the decoded sound waits in a queue until TakeAudio empties it. The last tests feed the decoder
 * unusable or damaged data.
 */
#include "engine/video/ClipDecoder.h"

#include "engine/base/TextCodec.h"
#include "tests/engine/video/VideoTestSupport.h"

#include <gtest/gtest.h>

using qelvideo::CClipDecoder;

namespace merrow::test
{
using ClipDecoderTest = VideoTest;

TEST_F(ClipDecoderTest, FixtureDecodesEveryFrameAndItsSound)
{
    CClipDecoder dec;
    ASSERT_TRUE(dec.OpenFile(L"CLIP.OGV")); // found through the Videos category, any case
    EXPECT_EQ(dec.GetWidth(), kClipWidth);
    EXPECT_EQ(dec.GetHeight(), kClipHeight);
    EXPECT_NEAR(dec.GetFrameDuration(), 0.04, 1e-9);
    ASSERT_TRUE(dec.HasAudio());
    EXPECT_EQ(dec.GetAudioRate(), 22050);

    // Stepping the time by one frame shows every frame once.
    std::vector<std::uint8_t> bgra;
    std::vector<double> times;
    double pts = -1.0;
    // The extra 0.001 s keeps rounding from placing a step just before its frame. Sixty steps run
    // past the 50 frames, and the surplus ones must answer false.
    for (int n = 0; n < 60; ++n)
        if (dec.AdvanceTo(n * 0.04 + 0.001, bgra, pts))
            times.push_back(pts);
    ASSERT_EQ(times.size(), 50u);
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 0.04 * static_cast<double>(i), 1e-6) << i;
    EXPECT_TRUE(dec.IsVideoFinished());
    // The end of the last frame taken, not its start: 49 x 0.04 + 0.04 = 2.0.
    EXPECT_NEAR(dec.GetTakenEnd(), 2.0, 1e-6);
    EXPECT_EQ(bgra.size(), static_cast<std::size_t>(kClipWidth * kClipHeight * 4));

    // Reading to the end demuxed all the sound: two seconds of stereo PCM, and not silence.
    std::vector<std::int16_t> pcm;
    std::size_t frames = dec.TakeAudio(pcm);
    EXPECT_NEAR(static_cast<double>(frames) / 22050.0, 2.0, 0.05);
    // TakeAudio counts frames, while the vector holds interleaved samples, two for each stereo
    // frame.
    ASSERT_EQ(pcm.size(), frames * 2);
    int peak = 0;
    for (std::int16_t s : pcm)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 2000);
}

TEST_F(ClipDecoderTest, AdvanceShowsTheLatestDueFrameAndDropsTheLateOnes)
{
    CClipDecoder dec;
    ASSERT_TRUE(dec.OpenBytes(ClipBytes(), L"clip"));
    std::vector<std::uint8_t> bgra;
    double pts = -1.0;

    ASSERT_TRUE(dec.AdvanceTo(0.0, bgra, pts));
    EXPECT_EQ(pts, 0.0);
    EXPECT_TRUE(ShowsQuarter(bgra, 0));
    // Nothing new is due before the next frame's time; the picture is left alone.
    std::vector<std::uint8_t> untouched;
    EXPECT_FALSE(dec.AdvanceTo(0.039, untouched, pts));
    EXPECT_TRUE(untouched.empty());

    // A jump over many frames lands on the last one due.
    struct
    {
        double time, pts;
        int quarter;
    } const steps[] = {{0.75, 0.72, 1}, {1.30, 1.28, 2}, {1.99, 1.96, 3}};
    // The frame due is the time divided by 0.04, rounded down: 0.75 gives frame 18 at 0.72 s, 1.30
    // gives frame 32 at 1.28 s, and 1.99 gives frame 49, the last, at 1.96 s.
    for (const auto& s : steps)
    {
        ASSERT_TRUE(dec.AdvanceTo(s.time, bgra, pts)) << s.time;
        EXPECT_NEAR(pts, s.pts, 1e-6);
        EXPECT_TRUE(ShowsQuarter(bgra, s.quarter)) << s.time;
    }
    EXPECT_TRUE(dec.IsVideoFinished());
}

TEST_F(ClipDecoderTest, RewindStartsAgainFromTheFirstFrame)
{
    CClipDecoder dec;
    ASSERT_TRUE(dec.OpenFile(L"clip.ogv"));
    std::vector<std::uint8_t> bgra;
    double pts = -1.0;
    for (int pass = 0; pass < 3; ++pass)
    {
        // On later passes this time lies before the 5.0 reached earlier, so it works only if
        // Rewind also resets the decoder's position.
        ASSERT_TRUE(dec.AdvanceTo(0.25, bgra, pts)) << pass;
        EXPECT_NEAR(pts, 0.24, 1e-6);
        EXPECT_TRUE(ShowsQuarter(bgra, 0));
        ASSERT_TRUE(dec.AdvanceTo(5.0, bgra, pts));
        EXPECT_NEAR(pts, 1.96, 1e-6);
        EXPECT_TRUE(dec.IsVideoFinished());
        std::vector<std::int16_t> pcm;
        // The queue is emptied on each pass, so a full two seconds here means that the sound was
        // decoded anew after Rewind.
        EXPECT_NEAR(static_cast<double>(dec.TakeAudio(pcm)) / 22050.0, 2.0, 0.1) << pass;
        ASSERT_TRUE(dec.Rewind());
    }
}

TEST_F(ClipDecoderTest, AudioStartDropsEarlierSamplesAndDisabledAudioQueuesNothing)
{
    CClipDecoder dec;
    ASSERT_TRUE(dec.OpenFile(L"clip.ogv"));
    dec.SetAudioStart(1.5);
    // Ten seconds is past the clip's end, so all the sound is decoded without asking for a
    // picture. What lies before 1.5 s is dropped, which leaves 0.5 s.
    dec.DecodeAudioAhead(10.0);
    std::vector<std::int16_t> pcm;
    EXPECT_NEAR(static_cast<double>(dec.TakeAudio(pcm)) / 22050.0, 0.5, 0.05);

    ASSERT_TRUE(dec.Rewind());
    dec.SetAudioEnabled(false);
    dec.DecodeAudioAhead(10.0);
    std::vector<std::uint8_t> bgra;
    double pts = 0.0;
    // Pictures must still come when sound is disabled, even after a request to decode it ahead.
    ASSERT_TRUE(dec.AdvanceTo(5.0, bgra, pts));
    EXPECT_EQ(dec.TakeAudio(pcm), 0u);
}

TEST_F(ClipDecoderTest, BadClipsFailToOpenWithALogEntry)
{
    std::vector<std::uint8_t> clip = ClipBytes();
    // Makes sure that the 200-byte cut below stays inside the clip.
    ASSERT_GT(clip.size(), 4000u);
    std::vector<std::uint8_t> noise(4096);
    std::uint32_t seed = 12345;
    // A fixed seed gives the same noise on each run, so a failure can be repeated. The unsigned
    // product wraps by definition, and the shift keeps the top byte.
    for (auto& b : noise)
        b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);

    struct
    {
        const wchar_t* name;
        std::vector<std::uint8_t> bytes;
    } const cases[] = {
        {L"empty.ogv", {}},
        {L"noise.ogv", noise},
        {L"headers-only.ogv", std::vector<std::uint8_t>(clip.begin(), clip.begin() + 200)},
    };
    for (const auto& c : cases)
    {
        CClipDecoder dec;
        EXPECT_FALSE(dec.OpenBytes(c.bytes, c.name)) << c.name;
        EXPECT_FALSE(dec.IsOpen());
        // The log grows from case to case, so each case needs a name of its own for this search to
        // prove anything.
        EXPECT_NE(VideoLog().find(qelcore::WideToUtf8(c.name)), std::string::npos) << c.name;
    }

    CClipDecoder dec;
    EXPECT_FALSE(dec.OpenFile(L"no-such-clip.ogv"));
    EXPECT_NE(VideoLog().find("no-such-clip.ogv"), std::string::npos);
}

TEST_F(ClipDecoderTest, DamagedPagesDecodeToTheEndWithoutHanging)
{
    std::vector<std::uint8_t> clip = ClipBytes();
    // Past the headers: pictures and sound of the second second.
    for (std::size_t i = clip.size() * 3 / 4; i < clip.size() * 3 / 4 + 1000 && i < clip.size(); ++i)
        clip[i] = static_cast<std::uint8_t>(i * 7);
    CClipDecoder dec;
    ASSERT_TRUE(dec.OpenBytes(clip, L"damaged")) << VideoLog();
    std::vector<std::uint8_t> bgra;
    double pts = 0.0;
    int shown = 0;
    // Eighty steps reach 3.16 s, well past the two-second end, so the video must finish even when
    // frames are lost.
    for (int n = 0; n < 80; ++n)
        shown += dec.AdvanceTo(n * 0.04 + 0.001, bgra, pts) ? 1 : 0;
    EXPECT_TRUE(dec.IsVideoFinished());
    EXPECT_GT(shown, 10);
    // Damage may cost frames but must not produce more than the clip's 50.
    EXPECT_LE(shown, 50);
}
} // namespace merrow::test
