/*
 * Plays one sound through one OpenAL source, from Start until Release gives the source back. A
 * decoded sound attaches its shared buffer and lets OpenAL loop it; a streamed one cycles a small
 * ring of its own buffers, which FillBuffer loads from the decoder and Update takes back once
 * heard. Update has to be called regularly, because it drives the fade, the refills and the
 * detection of the end. A source of 0 marks the voice as finished, and the other methods test for
 * it.
 */
#include "engine/sound/SoundVoice.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qelsound
{
CSoundVoice::CSoundVoice(std::uint32_t id, std::shared_ptr<const SSoundData> data, bool loop)
    : mId(id), mData(std::move(data)), mLoop(loop)
{
}

CSoundVoice::~CSoundVoice()
{
    Release();
}

bool CSoundVoice::Start(float start, unsigned pauseBits, std::wstring& error)
{
    mPauseBits = pauseBits;
    double offset = std::max(0.0f, start);
    if (mData->duration > 0 && offset >= mData->duration)
    {
        if (!mLoop)
        {
            error = L"the start lies beyond the end of the sound";
            return false;
        }
        // A loop wraps the start into its length: 7.5 s into a 3 s sound begins at 1.5 s.
        offset = std::fmod(offset, mData->duration);
    }

    // Clears an error left by earlier calls, so that the checks below report only what this voice
    // caused.
    alGetError();
    alGenSources(1, &mSource);
    if (alGetError() != AL_NO_ERROR)
    {
        mSource = 0;
        error = L"no source is free";
        return false;
    }
    // Placed at the listener itself, the source gets no distance loss or panning.
    alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(mSource, AL_POSITION, 0.0f, 0.0f, 0.0f);

    if (mData->desc.streamed)
    {
        mDecoder = std::make_unique<COggDecoder>();
        if (!mDecoder->Open(mData->bytes, error) || (offset > 0 && !mDecoder->SeekSeconds(offset)))
        {
            if (error.empty())
                error = L"the stream cannot be positioned";
            Release();
            return false;
        }
        alGenBuffers(kStreamBuffers, mStreamBuffers.data());
        if (alGetError() != AL_NO_ERROR)
        {
            // Zeroed so that Release does not delete names that were never made.
            mStreamBuffers.fill(0);
            error = L"no stream buffers could be made";
            Release();
            return false;
        }
        bool streamError = false;
        int queued = 0;
        // A short sound may fill fewer buffers than there are; the rest stay unqueued and are
        // deleted in Release.
        for (unsigned buffer : mStreamBuffers)
        {
            if (!FillBuffer(buffer, streamError))
                break;
            alSourceQueueBuffers(mSource, 1, &buffer);
            ++queued;
        }
        if (queued == 0)
        {
            error = L"the stream holds no samples";
            Release();
            return false;
        }
    }
    else
    {
        alSourcei(mSource, AL_BUFFER, static_cast<ALint>(mData->buffer));
        alSourcei(mSource, AL_LOOPING, mLoop ? AL_TRUE : AL_FALSE);
        alSourcef(mSource, AL_SEC_OFFSET, static_cast<float>(offset));
    }
    ApplyGain();
    alSourcePlay(mSource);
    if (mPauseBits)
        alSourcePause(mSource);
    if (alGetError() != AL_NO_ERROR)
    {
        error = L"the source refused to play";
        Release();
        return false;
    }
    return true;
}

// Loads up to kStreamFrames frames into the buffer, about 0.19 s at 44100 Hz. False means no
// samples were left and the buffer must not be queued. The last block may be shorter and still
// returns true; mStreamEnd then makes the next call return false.
bool CSoundVoice::FillBuffer(unsigned buffer, bool& streamError)
{
    if (mStreamEnd)
        return false;
    std::vector<std::int16_t> pcm;
    pcm.reserve(static_cast<std::size_t>(kStreamFrames) * mDecoder->Channels());
    bool rewound = false;
    while (static_cast<long>(pcm.size()) < kStreamFrames * mDecoder->Channels())
    {
        // Counted in frames, not values: with 6000 stereo values collected, 3000 frames are there
        // and 5192 are still wanted.
        long want = kStreamFrames - static_cast<long>(pcm.size()) / mDecoder->Channels();
        long n = mDecoder->Read(pcm, want);
        if (n > 0)
        {
            rewound = false;
            continue;
        }
        if (n < 0)
            streamError = true;
        // A loop starts over; a second empty read right after rewinding means there is nothing to loop.
        if (n == 0 && mLoop && !rewound && mDecoder->SeekSeconds(0))
        {
            rewound = true;
            continue;
        }
        mStreamEnd = true;
        break;
    }
    if (pcm.empty())
        return false;
    ALenum format = mDecoder->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 mDecoder->Rate());
    return true;
}

bool CSoundVoice::Update(float dt, bool& streamError)
{
    if (!mSource)
        return false;
    if (mPauseBits)
        return true; // a paused voice holds its fade and its stream
    if (mStopping)
    {
        mFade -= mFadeRate * dt;
        if (mFade <= 0.0f)
        {
            Release();
            return false;
        }
        ApplyGain();
    }

    ALint state = 0;
    if (mDecoder)
    {
        ALint processed = 0;
        alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0)
        {
            // A buffer can be refilled only after it is unqueued; one that gets no more samples
            // simply stays out of the queue.
            ALuint buffer = 0;
            alSourceUnqueueBuffers(mSource, 1, &buffer);
            if (FillBuffer(buffer, streamError))
                alSourceQueueBuffers(mSource, 1, &buffer);
        }
        ALint queued = 0;
        alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(mSource, AL_SOURCE_STATE, &state);
        // A stopped source with an empty queue has played to its end.
        if (state == AL_STOPPED || state == AL_INITIAL)
        {
            if (queued == 0)
            {
                Release();
                return false;
            }
            alSourcePlay(mSource); // the queue ran dry before the refill: go on
        }
        return true;
    }
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED || state == AL_INITIAL)
    {
        Release();
        return false;
    }
    return true;
}

void CSoundVoice::SetBaseGain(float gain)
{
    mBaseGain = gain;
    ApplyGain();
}

void CSoundVoice::FadeOut(float seconds)
{
    if (!mSource)
        return;
    if (seconds <= 0.0f || mPauseBits)
    {
        Release();
        return;
    }
    // The rate is fade lost per second. At a fade of 0.5, a request of 4 s gives 0.125 and one of
    // 0.5 s gives 1.0; the steeper rate wins.
    float rate = mFade / seconds;
    // A second, longer fade request never slows a fade already running.
    if (!mStopping || rate > mFadeRate)
        mFadeRate = rate;
    mStopping = true;
}

// The source is touched only when the bits change between none and some. With kPauseByName and
// kPauseAll both set, clearing one leaves it paused.
void CSoundVoice::SetPaused(unsigned bit, bool paused)
{
    unsigned before = mPauseBits;
    mPauseBits = paused ? (mPauseBits | bit) : (mPauseBits & ~bit);
    if (!mSource || (before != 0) == (mPauseBits != 0))
        return;
    if (mPauseBits)
        alSourcePause(mSource);
    else
        alSourcePlay(mSource);
}

float CSoundVoice::SourceGain() const
{
    if (!mSource)
        return 0.0f;
    ALfloat gain = 0.0f;
    alGetSourcef(mSource, AL_GAIN, &gain);
    return gain;
}

void CSoundVoice::ApplyGain()
{
    if (mSource)
        // The fade scales the kept gain, so a loud voice still fades out linearly from its first moment.
        alSourcef(mSource, AL_GAIN, std::clamp(mBaseGain, 0.0f, 1.0f) * mFade);
}

// May be called repeatedly. The source is stopped and its buffers detached first, since OpenAL
// refuses to delete a buffer that is still attached to a source.
void CSoundVoice::Release()
{
    if (mSource)
    {
        alSourceStop(mSource);
        alSourcei(mSource, AL_BUFFER, 0);
        alDeleteSources(1, &mSource);
        mSource = 0;
    }
    if (mStreamBuffers[0])
    {
        alDeleteBuffers(kStreamBuffers, mStreamBuffers.data());
        mStreamBuffers.fill(0);
    }
    mDecoder.reset();
}
} // namespace qelsound
