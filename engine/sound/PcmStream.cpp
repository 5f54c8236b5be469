/*
 * Plays PCM blocks pushed in by a caller through one OpenAL source and its buffer queue. Queue
 * copies samples into a buffer and appends it; played buffers are taken back later, their length
 * is added to the played time, and they are used again. Playback runs only while Play was
 * requested, no pause bit is set and something is queued. Public calls take the device mutex,
 * while the helpers and SetChannelGain take none and rely on their caller holding it.
 */
#include "engine/sound/PcmStream.h"

#include "engine/sound/AlDevice.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/sound/SoundVoice.h"

#include <AL/al.h>
#include <algorithm>

namespace qelsound
{
CPcmStream::CPcmStream(qelgame::CGameSoundSystem* owner, CAlDevice* device, int channel, float channelGain)
    : mOwner(owner), mDevice(device), mChannel(channel), mChannelGain(channelGain)
{
    alGetError();
    alGenSources(1, &mSource);
    // Without a source the stream stays usable but silent: Ready is false, so Queue refuses
    // blocks.
    if (alGetError() != AL_NO_ERROR)
    {
        mSource = 0;
        return;
    }
    // The position is relative to the listener and stays at its default of zero, so moving the
    // listener does not change the sound.
    alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
    ApplyGain();
}

CPcmStream::~CPcmStream()
{
    std::lock_guard lock(CAlDevice::Mutex());
    // A null owner means Detach has already run, so there is nothing left to unregister or delete.
    if (mOwner)
    {
        mOwner->ForgetStream(this);
        Detach();
    }
}

bool CPcmStream::Ready() const
{
    return mOwner && mSource && mDevice->MakeCurrent();
}

// Releases the OpenAL objects and cuts the stream off from its owner. From then on Ready is false,
// and the remaining calls find nothing to act on.
void CPcmStream::Detach()
{
    if (mOwner && mDevice->MakeCurrent())
    {
        if (mSource)
        {
            alSourceStop(mSource);
            // Buffers still attached to a source cannot be deleted, so the queue is emptied first.
            alSourcei(mSource, AL_BUFFER, 0);
            alDeleteSources(1, &mSource);
        }
        for (const SBlock& b : mQueued)
            alDeleteBuffers(1, &b.buffer);
        if (!mFree.empty())
            alDeleteBuffers(static_cast<ALsizei>(mFree.size()), mFree.data());
    }
    mSource = 0;
    mQueued.clear();
    mFree.clear();
    mOwner = nullptr;
}

// OpenAL hands buffers back in the order they were queued, so the front of mQueued always matches
// the buffer just unqueued.
void CPcmStream::Reclaim()
{
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !mQueued.empty())
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        mPlayedDone += mQueued.front().seconds;
        mQueued.pop_front();
        mFree.push_back(buffer);
    }
}

// Also restarts a source that ran dry: OpenAL stops it when the queue ends, and a newly queued
// block does not start it again by itself.
void CPcmStream::Kick()
{
    if (!mWantPlay || mPauseBits || mQueued.empty())
        return;
    ALint state = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(mSource);
}

bool CPcmStream::Queue(const std::int16_t* samples, std::size_t frames, int channels, int rate)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!Ready() || (channels != 1 && channels != 2) || rate <= 0 || !samples)
        return false;
    if (mFormatChannels && (channels != mFormatChannels || rate != mFormatRate))
        return false; // one queue holds one format
    if (frames == 0)
        return true;
    // Must come before Kick: starting a stopped source plays its queue from the head, so finished
    // blocks left there would be heard again.
    Reclaim();
    ALuint buffer = 0;
    if (!mFree.empty())
    {
        buffer = mFree.back();
        mFree.pop_back();
    }
    else
    {
        // Drops any older error so that the check below concerns this call alone.
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            return false;
    }
    alGetError();
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples,
                 static_cast<ALsizei>(frames * static_cast<std::size_t>(channels) * sizeof(std::int16_t)),
                 rate);
    alSourceQueueBuffers(mSource, 1, &buffer);
    if (alGetError() != AL_NO_ERROR)
    {
        mFree.push_back(buffer);
        return false;
    }
    mFormatChannels = channels;
    mFormatRate = rate;
    // Length in seconds, for example 4410 frames at 44100 Hz give 0.1.
    mQueued.push_back({buffer, static_cast<double>(frames) / rate});
    Kick();
    return true;
}

double CPcmStream::QueuedSeconds()
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!Ready())
        return 0.0;
    // The offset read below counts from the head of the queue, so played blocks must leave first.
    // With three blocks of 0.5 s and playback 0.2 s into the second, 1.0 - 0.2 = 0.8 s remain, and
    // PlayedSeconds answers 0.5 + 0.2 = 0.7.
    Reclaim();
    double total = 0.0;
    for (const SBlock& b : mQueued)
        total += b.seconds;
    ALfloat offset = 0.0f;
    alGetSourcef(mSource, AL_SEC_OFFSET, &offset);
    return std::max(0.0, total - offset);
}

double CPcmStream::PlayedSeconds()
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!Ready())
        return mPlayedDone;
    Reclaim();
    ALfloat offset = 0.0f;
    alGetSourcef(mSource, AL_SEC_OFFSET, &offset);
    return mPlayedDone + offset;
}

void CPcmStream::Play()
{
    std::lock_guard lock(CAlDevice::Mutex());
    // Remembered even with an empty queue, so the first block queued later starts the sound.
    mWantPlay = true;
    if (!Ready())
        return;
    SetPaused(kPauseOwner, false);
    // SetPaused starts the source only when the last pause bit goes; this covers a stream that was
    // not paused.
    Kick();
}

void CPcmStream::Pause()
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (Ready())
        SetPaused(kPauseOwner, true);
}

void CPcmStream::Stop()
{
    std::lock_guard lock(CAlDevice::Mutex());
    mWantPlay = false;
    // Only the owner's pause is lifted; other pause bits outlive a stop.
    mPauseBits &= ~kPauseOwner;
    mPlayedDone = 0.0;
    if (!Ready())
        return;
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0); // unqueues everything of a stopped source
    for (const SBlock& b : mQueued)
        mFree.push_back(b.buffer);
    mQueued.clear();
    // With the queue empty, the next block may bring a new format.
    mFormatChannels = 0;
    mFormatRate = 0;
}

void CPcmStream::SetVolume(float v)
{
    std::lock_guard lock(CAlDevice::Mutex());
    mVolume = std::max(0.0f, v);
    if (Ready())
        ApplyGain();
}

float CPcmStream::GetSourceGain()
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!Ready())
        return -1.0f;
    ALfloat gain = 0.0f;
    alGetSourcef(mSource, AL_GAIN, &gain);
    return gain;
}

void CPcmStream::SetChannelGain(float gain)
{
    mChannelGain = gain;
    ApplyGain();
}

void CPcmStream::ApplyGain()
{
    // The product is clamped, not the factors: volume 2 on a channel at 0.25 gives 0.5.
    if (mSource)
        alSourcef(mSource, AL_GAIN, std::clamp(mVolume * mChannelGain, 0.0f, 1.0f));
}

// Each pause reason has its own bit, and the source is touched only when the set changes between
// empty and not empty. With two reasons set, clearing one leaves it paused; clearing the second
// lets Kick resume from the paused position.
void CPcmStream::SetPaused(unsigned bit, bool paused)
{
    unsigned before = mPauseBits;
    mPauseBits = paused ? (mPauseBits | bit) : (mPauseBits & ~bit);
    if (!mSource || (before != 0) == (mPauseBits != 0))
        return;
    ALint state = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (mPauseBits)
    {
        if (state == AL_PLAYING)
            alSourcePause(mSource);
    }
    else
        Kick();
}
} // namespace qelsound
