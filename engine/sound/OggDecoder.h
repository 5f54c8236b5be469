#pragma once
// Decodes Ogg Vorbis data held in memory into interleaved signed 16-bit PCM (libvorbisfile).
// Short sounds are decoded whole once at load; a streamed sound gets one decoder per voice that the
// sound thread pulls blocks from. Only mono and stereo streams are accepted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qelsound
{
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class COggDecoder
{
public:
    COggDecoder();
    ~COggDecoder();
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    // Opens the stream over bytes, which the decoder keeps alive. False, with the reason in error,
    // when the data is not Ogg Vorbis or has other than one or two channels.
    bool Open(SharedBytes bytes, std::wstring& error);
    bool IsOpen() const { return mOpen; }

    int Channels() const { return mChannels; }
    int Rate() const { return mRate; }
    // Length in seconds; 0 when the stream does not tell.
    double Duration() const { return mDuration; }

    // Appends up to maxFrames frames to out. Answers the frames appended: 0 at the end of the
    // stream, -1 on a decoding error (what was appended before the error stays).
    long Read(std::vector<std::int16_t>& out, long maxFrames);
    // Positions the stream; false when it cannot seek there.
    bool SeekSeconds(double seconds);

    // True when the data ends inside an Ogg page, or its last page does not end the stream: a file cut
    // short, which libvorbisfile plays as far as it goes without a word.
    static bool IsCutShort(const std::vector<std::uint8_t>& bytes);

    // Decodes a whole stream: false (reason in error) when it cannot be opened or decodes to nothing.
    static bool DecodeAll(SharedBytes bytes, std::vector<std::int16_t>& pcm, int& channels, int& rate,
                          std::wstring& error);

    struct SState; // the vorbisfile handle and the read position over the bytes

private:
    std::unique_ptr<SState> mState;
    bool mOpen = false;
    int mChannels = 0;
    int mRate = 0;
    double mDuration = 0.0;
};
} // namespace qelsound
