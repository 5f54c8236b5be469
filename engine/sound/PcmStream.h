#pragma once
// A voice fed with 16-bit PCM from outside the sound module: the audio track of a clip. The feeder
// queues blocks as it decodes them and reads the stream's clock to keep its pictures in step. The
// stream plays on one of the sound system's volume channels (or on none), pauses with PauseAll and
// goes silent, never dangling, when the sound system is released first. Created by
// CGameSoundSystem::CreatePcmStream; the caller owns it. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace qelgame
{
class CGameSoundSystem;
}

namespace qelsound
{
class CAlDevice;

class CPcmStream
{
public:
    ~CPcmStream();
    CPcmStream(const CPcmStream&) = delete;
    CPcmStream& operator=(const CPcmStream&) = delete;

    // Appends frames of interleaved samples (channels 1 or 2, rate in Hz). Every block until the next
    // Stop must have the layout and rate of the first. False when the block is refused or the sound
    // system is gone.
    bool Queue(const std::int16_t* samples, std::size_t frames, int channels, int rate);
    // Seconds queued and not yet heard.
    double QueuedSeconds();
    // Seconds heard since the last Stop (or creation): the clock of the fed audio.
    double PlayedSeconds();

    // Play starts (or goes on after a Pause); a stream that ran dry goes on by itself when more is
    // queued. Stop drops everything queued and sets the clock back to 0.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return mWantPlay && !mPauseBits; }

    // The stream's own volume 0..1; the source's gain is this times its channel's volume.
    void SetVolume(float v);
    float GetSourceGain();

private:
    friend class qelgame::CGameSoundSystem;
    CPcmStream(qelgame::CGameSoundSystem* owner, CAlDevice* device, int channel, float channelGain);

    struct SBlock
    {
        unsigned buffer;
        double seconds;
    };

    bool Ready() const;
    void Reclaim();
    void ApplyGain();
    void Kick();
    // Called by the sound system (lock held).
    void SetChannelGain(float gain);
    void SetPaused(unsigned bit, bool paused);
    void Detach();

    qelgame::CGameSoundSystem* mOwner;
    CAlDevice* mDevice;
    int mChannel;
    unsigned mSource = 0;
    std::deque<SBlock> mQueued;
    std::vector<unsigned> mFree;
    double mPlayedDone = 0.0;
    int mFormatChannels = 0; // layout and rate of the queue; 0 until the first block
    int mFormatRate = 0;
    float mVolume = 1.0f;
    float mChannelGain = 1.0f;
    bool mWantPlay = false;
    unsigned mPauseBits = 0;
};
} // namespace qelsound
