#pragma once
// One playing instance of a named sound: an OpenAL source fed either by the sound's decoded buffer or,
// for a streamed sound, by a decoder of its own over the shared compressed bytes. Owned and driven by
// CGameSoundSystem, always with the OpenAL lock held and its context current.

#include "engine/sound/OggDecoder.h"
#include "engine/sound/SoundList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace qelsound
{
// What a sound list entry turned into once loaded.
struct SSoundData
{
    SSoundListEntry desc;
    unsigned buffer = 0; // OpenAL buffer of a decoded sound
    SharedBytes bytes;   // compressed data of a streamed sound
    double duration = 0.0;
    bool playable = false; // false when the file was missing or broken: the entry stays silent
};

// Reasons a voice is held paused; each is set and cleared on its own, so nested pauses of different
// callers do not undo each other.
enum EPauseBits : unsigned
{
    kPauseByName = 1,
    kPauseAll = 2,
    kPauseOwner = 4,
};

class CSoundVoice
{
public:
    CSoundVoice(std::uint32_t id, std::shared_ptr<const SSoundData> data, bool loop);
    ~CSoundVoice();
    CSoundVoice(const CSoundVoice&) = delete;
    CSoundVoice& operator=(const CSoundVoice&) = delete;

    // Starts at start seconds into the sound (wrapped for a loop). False, with the reason in error,
    // when there is nothing to play there or no source could be made; the voice is then finished.
    bool Start(float start, unsigned pauseBits, std::wstring& error);

    // Advances a fade-out by dt seconds and refills a stream. False once the voice has ended; its
    // source is then released. streamError is set when a stream broke off.
    bool Update(float dt, bool& streamError);

    // Product of every volume factor but the fade; the source gets it times the fade, kept in 0..1.
    void SetBaseGain(float gain);
    // Fades out linearly over seconds and ends; 0 or a paused voice ends at once.
    void FadeOut(float seconds);
    void SetPaused(unsigned bit, bool paused);
    // The volume its caller (a manager) asked for; one factor of the base gain.
    float CallerVolume() const { return mCallerVolume; }
    void SetCallerVolume(float v) { mCallerVolume = v; }

    std::uint32_t Id() const { return mId; }
    const std::wstring& Name() const { return mData->desc.name; }
    int Channel() const { return mData->desc.channel; }
    const SSoundData& Data() const { return *mData; }
    bool IsPaused() const { return mPauseBits != 0; }
    unsigned PauseBits() const { return mPauseBits; }
    bool IsStopping() const { return mStopping; }
    bool IsFinished() const { return mSource == 0; }
    float SourceGain() const;

private:
    bool FillBuffer(unsigned buffer, bool& streamError);
    void ApplyGain();
    void Release();

    static constexpr int kStreamBuffers = 4;
    static constexpr long kStreamFrames = 8192;

    std::uint32_t mId;
    std::shared_ptr<const SSoundData> mData;
    bool mLoop;
    unsigned mSource = 0;
    std::array<unsigned, kStreamBuffers> mStreamBuffers{};
    std::unique_ptr<COggDecoder> mDecoder;
    bool mStreamEnd = false;
    float mCallerVolume = 1.0f;
    float mBaseGain = 1.0f;
    float mFade = 1.0f;
    float mFadeRate = 0.0f;
    bool mStopping = false;
    unsigned mPauseBits = 0;
};
} // namespace qelsound
