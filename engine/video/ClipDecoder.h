#pragma once
// qelvideo::CClipDecoder reads one clip (an .ogv: Theora pictures, optional Vorbis sound; any container
// and codecs FFmpeg knows will do) through libavformat and libavcodec. The bytes come from a data file
// found through qelfile (Videos category; pack entries included) or from memory, never from a path
// of its own.
//
// Pictures: demuxed picture packets wait compressed; frames are decoded on demand into a short queue
// (DecodeAhead) and handed out by presentation time (AdvanceTo), which converts only the frame that
// is shown to BGRA (libswscale), top row first, at the size of the first picture.
// Sound: decoded as it is demuxed into interleaved 16-bit stereo PCM at the clip's own rate
// (libswresample), taken by the caller with TakeAudio.
//
// Failures are logged to the video log; a clip that cannot be opened or whose first picture does not
// decode fails Open. Corrupt packets later on are skipped. Nothing blocks: a read error is the end of
// the clip. Main thread only.

#include "engine/base/NameArg.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace qelvideo
{
class CClipSource;

class CClipDecoder
{
public:
    static constexpr int kAudioChannels = 2;

    CClipDecoder();
    ~CClipDecoder();
    CClipDecoder(const CClipDecoder&) = delete;
    CClipDecoder& operator=(const CClipDecoder&) = delete;

    // Opens a data file (logical name, Videos category). False (logged) when it is missing or holds
    // no decodable picture; the decoder is then closed.
    bool OpenFile(qelcore::NameArg file);
    // Opens clip bytes held in memory; name only labels log entries.
    bool OpenBytes(std::vector<std::uint8_t> bytes, qelcore::NameArg name);
    void Close();
    bool IsOpen() const { return mFormat != nullptr; }

    // The picture size of the first frame (every frame is delivered at it); 0 when closed.
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // Seconds one frame stays on screen (from the stream's frame rate; 1/25 when it gives none).
    double GetFrameDuration() const { return mFrameDuration; }
    bool HasAudio() const { return mAudio != nullptr; }
    // Sample rate of the PCM TakeAudio delivers; 0 without sound.
    int GetAudioRate() const { return mAudioRate; }

    // Back to the first frame and the first sample; everything queued is dropped. False (logged, the
    // decoder closed) when the clip cannot be read again.
    bool Rewind();

    // Decodes until count frames wait or the pictures end.
    void DecodeAhead(std::size_t count);
    std::size_t GetQueuedFrames() const { return mFrames.size(); }
    // Takes every frame whose presentation time is <= time, converting only the last of them into
    // bgra (width x height x 4 bytes) and its time into pts; the earlier ones are late and dropped
    // unconverted. False when no frame was due (bgra and pts untouched).
    bool AdvanceTo(double time, std::vector<std::uint8_t>& bgra, double& pts);
    // True once the pictures ended: the clip is read to its end and every frame was taken.
    bool IsVideoFinished();
    // End of the last frame taken: its time plus one frame duration (0 before the first).
    double GetTakenEnd() const { return mTakenEnd; }

    // false: sound packets are dropped undecoded (nobody listens). Default true.
    void SetAudioEnabled(bool enabled) { mAudioEnabled = enabled; }
    // Samples before this clip time are dropped (a play that starts late). Reset by Rewind.
    void SetAudioStart(double seconds) { mAudioStart = seconds; }
    // Demuxes until at least seconds of PCM wait or the clip is read to its end.
    void DecodeAudioAhead(double seconds);
    double GetQueuedAudioSeconds() const;
    // Appends every waiting PCM frame (interleaved stereo) to samples; answers the frames appended.
    std::size_t TakeAudio(std::vector<std::int16_t>& samples);

private:
    struct SFrame
    {
        AVFrame* frame;
        double pts;
    };

    bool OpenSource(std::unique_ptr<CClipSource> source, std::wstring_view name);
    bool OpenStreams();
    void CloseStreams();
    bool DemuxOne();
    bool DecodeOneFrame();
    void DecodeAudioPacket(AVPacket* packet);
    void ConvertAudio(AVFrame* frame);
    bool ConvertPicture(const AVFrame* frame, std::vector<std::uint8_t>& bgra);
    void ClearQueues();
    void ResetPlayState();

    std::wstring mName;
    std::unique_ptr<CClipSource> mSource;
    AVIOContext* mIo = nullptr;
    AVFormatContext* mFormat = nullptr;
    AVCodecContext* mVideo = nullptr;
    AVCodecContext* mAudio = nullptr;
    int mVideoIndex = -1;
    int mAudioIndex = -1;
    SwsContext* mSws = nullptr;
    SwrContext* mSwr = nullptr;
    AVFrame* mScratch = nullptr;
    AVPacket* mPacket = nullptr;

    int mWidth = 0;
    int mHeight = 0;
    double mFrameDuration = 1.0 / 25.0;
    double mTimeBase = 0.0;
    double mStartTime = 0.0;
    int mAudioRate = 0;

    std::deque<AVPacket*> mVideoPackets;
    std::deque<SFrame> mFrames;
    std::vector<std::int16_t> mPcm;
    bool mDemuxEnded = false;
    bool mVideoFlushed = false; // the end-of-stream packet was sent to the picture decoder
    bool mVideoDrained = false;
    double mNextPts = 0.0;
    double mTakenEnd = 0.0;
    bool mAudioEnabled = true;
    double mAudioStart = 0.0;
    std::uint64_t mAudioSamples = 0; // PCM frames produced since the start
    bool mWarnedPacket = false;
};
} // namespace qelvideo
