/*
 * Feeds generated 16-bit samples to a clip stream made by the sound system and follows its clock
 * through play, pause, running dry, stop and release. Played time adds up over successive blocks
 * and returns to zero only on Stop, so the later expected values build on the earlier ones. The
 * stream answers to both its owner's pause and the system's PauseAll, and it may outlive the
 * system's Release.
 */
#include "engine/sound/PcmStream.h"

#include "SoundTestSupport.h"

#include <cmath>
#include <vector>

using qelgame::CGameSoundSystem;

namespace merrow::test
{
namespace
{
constexpr int kRate = 22050;

// Mono samples at kRate, so Tone(0.1) holds 2205 of them. The peak of 8000 stays well inside the
// 16-bit range.
std::vector<std::int16_t> Tone(double seconds)
{
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
    return pcm;
}
} // namespace

TEST_F(SoundTest, ClipStreamPlaysWhatIsQueuedAndKeepsItsClock)
{
    CGameSoundSystem sound;
    ASSERT_GE(sound.Init(4), 0);
    std::unique_ptr<qelsound::CPcmStream> stream = sound.CreatePcmStream(1);
    ASSERT_NE(stream, nullptr);
    sound.SetVolume(1, 0.5f);
    stream->SetVolume(0.8f);
    // Stream volume 0.8 times channel volume 0.5.
    EXPECT_NEAR(stream->GetSourceGain(), 0.4f, 1e-5);

    const std::vector<std::int16_t> block = Tone(0.1);
    EXPECT_FALSE(stream->Queue(block.data(), block.size() / 3, 3, kRate));
    EXPECT_FALSE(stream->Queue(block.data(), block.size(), 1, 0));
    ASSERT_TRUE(stream->Queue(block.data(), block.size(), 1, kRate));
    // The second argument counts frames, not samples or bytes. With one channel this is 1102
    // frames, or 0.05 s, on top of the 0.1 s before it.
    ASSERT_TRUE(stream->Queue(block.data(), block.size() / 2, 1, kRate));
    EXPECT_FALSE(stream->Queue(block.data(), block.size() / 2, 2, kRate)); // one format per queue
    EXPECT_FALSE(stream->Queue(block.data(), block.size(), 1, 44100));
    EXPECT_NEAR(stream->QueuedSeconds(), 0.15, 1e-3);
    EXPECT_DOUBLE_EQ(stream->PlayedSeconds(), 0.0);

    stream->Play();
    EXPECT_TRUE(stream->IsPlaying());
    Sleep(60);
    sound.PauseAll();
    const double held = stream->PlayedSeconds();
    EXPECT_GT(held, 0.0);
    Sleep(100);
    EXPECT_NEAR(stream->PlayedSeconds(), held, 1e-6) << "the clock holds while paused";
    sound.ResumeAll();
    Sleep(250);
    EXPECT_NEAR(stream->PlayedSeconds(), 0.15, 1e-3);
    EXPECT_NEAR(stream->QueuedSeconds(), 0.0, 1e-3);

    // Having run dry it goes on by itself when more comes.
    ASSERT_TRUE(stream->Queue(block.data(), block.size(), 1, kRate));
    Sleep(200);
    // The 0.15 s already played plus this 0.1 s block, with no second call to Play.
    EXPECT_NEAR(stream->PlayedSeconds(), 0.25, 1e-3);

    // The owner's pause outlives a ResumeAll.
    ASSERT_TRUE(stream->Queue(block.data(), block.size(), 1, kRate));
    stream->Pause();
    sound.PauseAll();
    sound.ResumeAll();
    EXPECT_FALSE(stream->IsPlaying());
    Sleep(60);
    EXPECT_NEAR(stream->PlayedSeconds(), 0.25, 1e-3);

    // A block is still waiting behind the owner's pause; Stop discards it along with the clock and
    // the fixed format.
    stream->Stop();
    EXPECT_DOUBLE_EQ(stream->PlayedSeconds(), 0.0);
    EXPECT_DOUBLE_EQ(stream->QueuedSeconds(), 0.0);
    EXPECT_TRUE(stream->Queue(block.data(), block.size() / 2, 2, kRate)); // a new format after Stop

    // Released first, the sound system leaves the stream inert, not dangling.
    sound.Release();
    EXPECT_FALSE(stream->Queue(block.data(), block.size(), 1, kRate));
    stream->Play();
    EXPECT_DOUBLE_EQ(stream->QueuedSeconds(), 0.0);
    EXPECT_FLOAT_EQ(stream->GetSourceGain(), -1.0f);
}
} // namespace merrow::test
