/*
 * Decodes a clip through FFmpeg into BGRA pictures with times in seconds and into interleaved
 * 16-bit sound. A CClipSource supplies the bytes through the ReadPacket and SeekSource callbacks.
 * DemuxOne is the one place where packets are read: picture packets wait compressed in
 * mVideoPackets, while sound packets are decoded and converted straight into mPcm, so asking for
 * either kind may also queue the other. The caller picks pictures by clock time with AdvanceTo and
 * collects sound with DecodeAudioAhead and TakeAudio. Rewind starts the clip over, by a seek or by
 * opening the same source anew.
 */
#include "engine/video/ClipDecoder.h"

#include "engine/base/Log.h"
#include "engine/file/File.h"

// The FFmpeg headers are plain C; without this the functions would get C++ names and fail to link.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace qelvideo
{
// Where a clip's bytes come from: a data file read as FFmpeg asks for them, or a block in memory.
class CClipSource
{
public:
    virtual ~CClipSource() = default;
    // Bytes copied into buf; 0 at the end or on a read error.
    virtual int Read(std::uint8_t* buf, int size) = 0;
    // The implementations do not check pos themselves; SeekSource admits only 0 up to and
    // including Size.
    virtual bool SeekTo(std::int64_t pos) = 0;
    virtual std::int64_t Tell() const = 0;
    virtual std::int64_t Size() const = 0;
};

namespace
{
constexpr int kIoBufferBytes = 32 * 1024;

class CMemorySource final : public CClipSource
{
public:
    explicit CMemorySource(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}

    int Read(std::uint8_t* buf, int size) override
    {
        // The subtraction cannot wrap as long as mPos stays within the size, which the range check
        // in SeekSource ensures. At the end n is 0.
        std::size_t n = std::min(static_cast<std::size_t>(std::max(size, 0)), mBytes.size() - mPos);
        if (n > 0)
            std::memcpy(buf, mBytes.data() + mPos, n);
        mPos += n;
        return static_cast<int>(n);
    }
    bool SeekTo(std::int64_t pos) override
    {
        mPos = static_cast<std::size_t>(pos);
        return true;
    }
    std::int64_t Tell() const override { return static_cast<std::int64_t>(mPos); }
    std::int64_t Size() const override { return static_cast<std::int64_t>(mBytes.size()); }

private:
    std::vector<std::uint8_t> mBytes;
    std::size_t mPos = 0;
};

class CFileSource final : public CClipSource
{
public:
    bool Open(std::wstring_view file) { return mFile.OpenFS(file, 1, nullptr, 1, qelfile::CATEGORY_VIDEOS); }

    int Read(std::uint8_t* buf, int size) override
    {
        return size > 0 ? static_cast<int>(mFile.Read(buf, static_cast<std::uint32_t>(size))) : 0;
    }
    bool SeekTo(std::int64_t pos) override { return mFile.Seek(static_cast<std::uint64_t>(pos)); }
    std::int64_t Tell() const override { return static_cast<std::int64_t>(mFile.Tell()); }
    std::int64_t Size() const override { return static_cast<std::int64_t>(mFile.GetSize()); }

private:
    qelfile::CFile mFile;
};

// FFmpeg wants AVERROR_EOF, not 0, when no bytes come. A failed read therefore looks like the end
// of the clip.
int ReadPacket(void* opaque, std::uint8_t* buf, int size)
{
    int n = static_cast<CClipSource*>(opaque)->Read(buf, size);
    return n > 0 ? n : AVERROR_EOF;
}

// FFmpeg's seek callback, following the whence values of fseek with two additions: AVSEEK_SIZE
// asks for the total size without moving, and AVSEEK_FORCE is a mere hint that is masked off.
// Returns the new position or -1. For a source of 1000 bytes, SEEK_END with offset -100 moves to
// 900, while +1 is refused.
std::int64_t SeekSource(void* opaque, std::int64_t offset, int whence)
{
    auto* source = static_cast<CClipSource*>(opaque);
    if (whence & AVSEEK_SIZE)
        return source->Size();
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE)
    {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = source->Tell();
        break;
    case SEEK_END:
        base = source->Size();
        break;
    default:
        return -1;
    }
    std::int64_t pos = base + offset;
    if (pos < 0 || pos > source->Size() || !source->SeekTo(pos))
        return -1;
    return pos;
}

std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's own complaints (corrupt packets, unsupported streams) go to the video log, errors only:
// its informational chatter would drown the log. It may call from its own threads; the log is
// thread-safe.
void ForwardAvLog(void* avcl, int level, const char* fmt, va_list args)
{
    // FFmpeg's levels grow with harmlessness, so fatal errors, which have lower numbers, pass as
    // well.
    if (level > AV_LOG_ERROR)
        return;
    char line[512];
    int prefix = 1;
    va_list copy;
    va_copy(copy, args);
    av_log_format_line2(avcl, level, fmt, copy, line, sizeof line, &prefix);
    va_end(copy);
    std::size_t n = std::strlen(line);
    // FFmpeg ends its messages with a line break of its own, which is cut off here; a message of
    // nothing else is dropped.
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
        line[--n] = 0;
    if (n > 0)
        QEL_VIDEO_LOG(Warning, L"FFmpeg: %S", line);
}

// The callback is global to FFmpeg, so the first decoder made installs it for the whole process.
void InstallAvLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(ForwardAvLog); });
}

// Returns an opened decoder that the caller must free, or null. On a failed open,
// avcodec_free_context also sets ctx to null, so the final return covers both outcomes.
AVCodecContext* OpenCodec(AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx)
        return nullptr;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0)
        avcodec_free_context(&ctx);
    return ctx;
}

double Seconds(std::int64_t ts, double timeBase)
{
    return static_cast<double>(ts) * timeBase;
}
} // namespace

CClipDecoder::CClipDecoder()
{
    InstallAvLog();
}

CClipDecoder::~CClipDecoder()
{
    Close();
}

bool CClipDecoder::OpenFile(qelcore::NameArg file)
{
    Close();
    auto source = std::make_unique<CFileSource>();
    if (!source->Open(file))
    {
        QEL_VIDEO_LOG(Error, L"Clip file not found: \"%s\".", std::wstring(file).c_str());
        return false;
    }
    return OpenSource(std::move(source), file);
}

bool CClipDecoder::OpenBytes(std::vector<std::uint8_t> bytes, qelcore::NameArg name)
{
    Close();
    return OpenSource(std::make_unique<CMemorySource>(std::move(bytes)), name);
}

// Takes over the source and opens it completely or not at all: each failure ends in Close. The
// first picture is decoded here because its size becomes the size of all pictures delivered later.
// It stays at the front of mFrames, so AdvanceTo still hands it out.
bool CClipDecoder::OpenSource(std::unique_ptr<CClipSource> source, std::wstring_view name)
{
    mName = name;
    mSource = std::move(source);
    if (!OpenStreams())
    {
        Close();
        return false;
    }
    DecodeAhead(1);
    if (mFrames.empty())
    {
        QEL_VIDEO_LOG(Error, L"Clip \"%s\": no picture decodes.", mName.c_str());
        Close();
        return false;
    }
    mWidth = mFrames.front().frame->width;
    mHeight = mFrames.front().frame->height;
    if (mWidth <= 0 || mHeight <= 0)
    {
        QEL_VIDEO_LOG(Error, L"Clip \"%s\": picture of no size.", mName.c_str());
        Close();
        return false;
    }
    return true;
}

// Builds everything FFmpeg needs on top of mSource, which must be set and stand at its first byte.
// On failure it leaves the members half filled, and the caller has to run Close. Used for the
// first opening and again by Rewind.
bool CClipDecoder::OpenStreams()
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer)
        return false;
    // From here on the buffer belongs to mIo, which is why only a failure of this call frees it
    // directly. The 0 makes the context read-only, and mSource is passed as a raw pointer that
    // must outlive mIo.
    mIo = avio_alloc_context(buffer, kIoBufferBytes, 0, mSource.get(), ReadPacket, nullptr, SeekSource);
    if (!mIo)
    {
        av_free(buffer);
        return false;
    }
    mFormat = avformat_alloc_context();
    if (!mFormat)
        return false;
    mFormat->pb = mIo;
    // Tells FFmpeg that the I/O context is ours, so avformat_close_input leaves it alone and
    // CloseStreams frees it.
    mFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    int ret = avformat_open_input(&mFormat, nullptr, nullptr, nullptr);
    if (ret < 0)
    {
        // avformat_open_input frees the context on failure.
        QEL_VIDEO_LOG(Error, L"Clip \"%s\" cannot be opened: %S.", mName.c_str(), AvError(ret).c_str());
        return false;
    }
    ret = avformat_find_stream_info(mFormat, nullptr);
    if (ret < 0)
    {
        QEL_VIDEO_LOG(Error, L"Clip \"%s\": unreadable streams: %S.", mName.c_str(), AvError(ret).c_str());
        return false;
    }

    mVideoIndex = av_find_best_stream(mFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (mVideoIndex < 0)
    {
        QEL_VIDEO_LOG(Error, L"Clip \"%s\" has no picture stream.", mName.c_str());
        return false;
    }
    AVStream* video = mFormat->streams[mVideoIndex];
    mVideo = OpenCodec(video);
    if (!mVideo)
    {
        QEL_VIDEO_LOG(Error, L"Clip \"%s\": no decoder for its pictures.", mName.c_str());
        return false;
    }
    mTimeBase = av_q2d(video->time_base);
    // Some containers start their stamps above zero; subtracting the first one lets the clip's
    // clock begin at 0.
    mStartTime = video->start_time != AV_NOPTS_VALUE ? Seconds(video->start_time, mTimeBase) : 0.0;
    AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    // The inverse of the frame rate: 30000/1001 pictures per second give about 0.0334 s. Without a
    // usable rate, 0.04 s is assumed.
    mFrameDuration = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25.0;

    // Passing the picture stream makes FFmpeg prefer sound that belongs to the same program.
    // Missing or undecodable sound does not fail the opening.
    mAudioIndex = av_find_best_stream(mFormat, AVMEDIA_TYPE_AUDIO, -1, mVideoIndex, nullptr, 0);
    if (mAudioIndex >= 0)
    {
        mAudio = OpenCodec(mFormat->streams[mAudioIndex]);
        if (mAudio && mAudio->sample_rate > 0)
            mAudioRate = mAudio->sample_rate;
        else
        {
            QEL_VIDEO_LOG(Warning, L"Clip \"%s\": its sound cannot be decoded; the clip plays silent.",
                          mName.c_str());
            avcodec_free_context(&mAudio);
            mAudioIndex = -1;
        }
    }
    // Lets the demuxer drop packets of streams nobody reads, such as subtitles or further
    // languages.
    for (unsigned i = 0; i < mFormat->nb_streams; ++i)
        if (static_cast<int>(i) != mVideoIndex && static_cast<int>(i) != mAudioIndex)
            mFormat->streams[i]->discard = AVDISCARD_ALL;

    mScratch = av_frame_alloc();
    mPacket = av_packet_alloc();
    return mScratch && mPacket;
}

// Frees the FFmpeg side but keeps mSource and the picture size, which Rewind needs to open the
// same clip again. The format context goes before mIo, because it reads through it. The free
// functions accept null, so a half-opened clip can be passed in too.
void CClipDecoder::CloseStreams()
{
    ClearQueues();
    sws_freeContext(mSws);
    mSws = nullptr;
    swr_free(&mSwr);
    av_frame_free(&mScratch);
    av_packet_free(&mPacket);
    avcodec_free_context(&mVideo);
    avcodec_free_context(&mAudio);
    avformat_close_input(&mFormat);
    if (mIo)
    {
        // FFmpeg may have replaced the buffer allocated in OpenStreams, so the one mIo holds now
        // is freed, not a remembered pointer.
        av_freep(&mIo->buffer);
        avio_context_free(&mIo);
    }
    mVideoIndex = -1;
    mAudioIndex = -1;
    mAudioRate = 0;
    ResetPlayState();
}

void CClipDecoder::Close()
{
    CloseStreams();
    // Comes after CloseStreams, since mIo holds a raw pointer to the source.
    mSource.reset();
    mWidth = 0;
    mHeight = 0;
}

// The queues hold raw FFmpeg pointers that they own, so the elements are freed one by one before
// clearing.
void CClipDecoder::ClearQueues()
{
    for (AVPacket* p : mVideoPackets)
        av_packet_free(&p);
    mVideoPackets.clear();
    for (SFrame& f : mFrames)
        av_frame_free(&f.frame);
    mFrames.clear();
    mPcm.clear();
}

// Sets only flags, times and counters. It goes together with ClearQueues, as queued pictures would
// otherwise carry times from the earlier play.
void CClipDecoder::ResetPlayState()
{
    mDemuxEnded = false;
    mVideoFlushed = false;
    mVideoDrained = false;
    mNextPts = 0.0;
    mTakenEnd = 0.0;
    mAudioStart = 0.0;
    mAudioSamples = 0;
}

// Back to the first picture with empty queues and all play state reset. A seek is tried first; if
// the container refuses it, the streams are closed and reopened from byte 0. If that fails too,
// the decoder ends up closed.
bool CClipDecoder::Rewind()
{
    if (!IsOpen())
        return false;
    ClearQueues();
    ResetPlayState();
    // The resampler may hold back samples of the old position; ConvertAudio makes a new one when
    // the next sound frame arrives.
    swr_free(&mSwr);
    AVStream* video = mFormat->streams[mVideoIndex];
    std::int64_t start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
    if (av_seek_frame(mFormat, mVideoIndex, start, AVSEEK_FLAG_BACKWARD) >= 0)
    {
        // Flushing discards pictures of the old position and lets a decoder that has already been
        // sent its end accept packets again.
        avcodec_flush_buffers(mVideo);
        if (mAudio)
            avcodec_flush_buffers(mAudio);
        return true;
    }
    // The container cannot seek: read it again from its first byte.
    CloseStreams();
    if (mSource->SeekTo(0) && OpenStreams())
        return true;
    QEL_VIDEO_LOG(Error, L"Clip \"%s\" cannot be read again.", mName.c_str());
    Close();
    return false;
}

// Reads one packet and routes it by stream. True means that a packet was read, not that it was of
// the wanted kind, so callers loop on their own condition. Once it has met the end or an error it
// stays false until ResetPlayState.
bool CClipDecoder::DemuxOne()
{
    if (mDemuxEnded || !mFormat)
        return false;
    int ret = av_read_frame(mFormat, mPacket);
    if (ret < 0)
    {
        // The end, or a read error: either way nothing more comes.
        if (ret != AVERROR_EOF)
            QEL_VIDEO_LOG(Warning, L"Clip \"%s\": reading stopped: %S.", mName.c_str(), AvError(ret).c_str());
        mDemuxEnded = true;
        return false;
    }
    if (mPacket->stream_index == mVideoIndex)
    {
        AVPacket* kept = av_packet_alloc();
        if (kept)
        {
            // Moves the data out instead of copying it and leaves mPacket blank for the next read.
            av_packet_move_ref(kept, mPacket);
            mVideoPackets.push_back(kept);
        }
    }
    else if (mPacket->stream_index == mAudioIndex && mAudioEnabled)
        DecodeAudioPacket(mPacket);
    av_packet_unref(mPacket);
    return true;
}

// Adds at most one picture to mFrames, feeding the decoder until it yields one. Several packets
// may go in before the first picture comes out, since decoders hold pictures back to reorder them.
// False means the end, or that no frame could be allocated; only the end sets mVideoDrained.
bool CClipDecoder::DecodeOneFrame()
{
    if (!mVideo || mVideoDrained)
        return false;
    for (;;)
    {
        int ret = avcodec_receive_frame(mVideo, mScratch);
        if (ret == 0)
        {
            std::int64_t ts = mScratch->best_effort_timestamp;
            // With a time base of 1/90000 and a start of 1.0 s, stamp 93600 gives 1.04 - 1.0 =
            // 0.04 s. A picture without a stamp gets the time at which the previous one ends.
            double pts = ts != AV_NOPTS_VALUE ? Seconds(ts, mTimeBase) - mStartTime : mNextPts;
            // Pictures are shown in order; a stamp that goes back would stall the clock's choice.
            if (!mFrames.empty())
                pts = std::max(pts, mFrames.back().pts);
            mNextPts = pts + mFrameDuration;
            AVFrame* frame = av_frame_alloc();
            if (!frame)
            {
                av_frame_unref(mScratch);
                return false;
            }
            av_frame_move_ref(frame, mScratch);
            mFrames.push_back({frame, pts});
            return true;
        }
        if (ret != AVERROR(EAGAIN))
        {
            if (ret != AVERROR_EOF)
                QEL_VIDEO_LOG(Warning, L"Clip \"%s\": pictures end early: %S.", mName.c_str(),
                              AvError(ret).c_str());
            mVideoDrained = true;
            return false;
        }
        // The decoder wants input.
        if (mVideoPackets.empty())
        {
            if (DemuxOne())
                continue;
            if (mVideoFlushed)
            {
                mVideoDrained = true; // a decoder that keeps asking after the flush has nothing left
                return false;
            }
            // A null packet tells the decoder that no more input follows, so it gives out the
            // pictures it still holds. It is sent once, and the loop then goes on receiving.
            avcodec_send_packet(mVideo, nullptr);
            mVideoFlushed = true;
            continue;
        }
        AVPacket* packet = mVideoPackets.front();
        mVideoPackets.pop_front();
        ret = avcodec_send_packet(mVideo, packet);
        av_packet_free(&packet);
        if (ret < 0 && ret != AVERROR(EAGAIN) && !mWarnedPacket)
        {
            // Logged once only, as a damaged clip could otherwise fill the log with a line per
            // packet.
            mWarnedPacket = true;
            QEL_VIDEO_LOG(Warning, L"Clip \"%s\": a corrupt picture packet is skipped: %S.", mName.c_str(),
                          AvError(ret).c_str());
        }
    }
}

void CClipDecoder::DecodeAhead(std::size_t count)
{
    while (mFrames.size() < count && DecodeOneFrame())
    {
    }
}

// Hands out the latest picture due at time and drops the earlier ones unconverted, so a late
// caller catches up without paying for their conversion. With pictures at 0.00, 0.04, 0.08 and
// 0.12, a time of 0.09 delivers 0.08 and leaves 0.12 queued. False when none is due; bgra and pts
// then keep their contents.
bool CClipDecoder::AdvanceTo(double time, std::vector<std::uint8_t>& bgra, double& pts)
{
    AVFrame* due = nullptr;
    double duePts = 0.0;
    for (;;)
    {
        if (mFrames.empty())
            DecodeAhead(1);
        if (mFrames.empty() || mFrames.front().pts > time)
            break;
        av_frame_free(&due);
        due = mFrames.front().frame;
        duePts = mFrames.front().pts;
        mFrames.pop_front();
    }
    if (!due)
        return false;
    mTakenEnd = duePts + mFrameDuration;
    bool converted = ConvertPicture(due, bgra);
    av_frame_free(&due);
    if (converted)
        pts = duePts;
    return converted;
}

// Has to try decoding one more picture, because an empty queue alone may only mean that nothing
// was decoded ahead. A clip that is not open counts as finished.
bool CClipDecoder::IsVideoFinished()
{
    if (!IsOpen())
        return true;
    DecodeAhead(1);
    return mFrames.empty() && mVideoDrained;
}

bool CClipDecoder::ConvertPicture(const AVFrame* frame, std::vector<std::uint8_t>& bgra)
{
    // The context is reused while size and format stay the same and rebuilt when they change.
    // Output always has the size of the clip's first picture, so one that changes size midway is
    // scaled to fit the caller's buffer.
    mSws = sws_getCachedContext(mSws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                mWidth > 0 ? mWidth : frame->width, mHeight > 0 ? mHeight : frame->height,
                                AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!mSws)
    {
        QEL_VIDEO_LOG(Error, L"Clip \"%s\": its pictures cannot be converted.", mName.c_str());
        return false;
    }
    int w = mWidth > 0 ? mWidth : frame->width;
    int h = mHeight > 0 ? mHeight : frame->height;
    bgra.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::uint8_t* dst[4] = {bgra.data(), nullptr, nullptr, nullptr};
    // Rows are packed without padding, four bytes per pixel: a 640 pixel wide picture has a stride
    // of 2560.
    int dstStride[4] = {w * 4, 0, 0, 0};
    sws_scale(mSws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    return true;
}

void CClipDecoder::DecodeAudioPacket(AVPacket* packet)
{
    if (avcodec_send_packet(mAudio, packet) < 0)
        return; // a corrupt sound packet is a moment of silence
    // One packet may hold several frames. mScratch is shared with DecodeOneFrame, which reaches
    // this point only after its own receive returned no picture, so nothing is overwritten.
    while (avcodec_receive_frame(mAudio, mScratch) == 0)
    {
        ConvertAudio(mScratch);
        av_frame_unref(mScratch);
    }
}

void CClipDecoder::ConvertAudio(AVFrame* frame)
{
    if (frame->nb_samples <= 0)
        return;
    // Made from the first frame rather than at opening, because the real sample format and layout
    // are certain only then.
    if (!mSwr)
    {
        AVChannelLayout in{};
        // A frame that gives only a channel count gets the usual layout for that count, as the
        // resampler needs to know which channel is which.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&in, std::max(1, frame->ch_layout.nb_channels));
        else
            av_channel_layout_copy(&in, &frame->ch_layout);
        AVChannelLayout out{};
        av_channel_layout_default(&out, kAudioChannels);
        int ret =
            swr_alloc_set_opts2(&mSwr, &out, AV_SAMPLE_FMT_S16, mAudioRate, &in,
                                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        if (ret < 0 || swr_init(mSwr) < 0)
        {
            swr_free(&mSwr);
            QEL_VIDEO_LOG(Warning, L"Clip \"%s\": its sound cannot be converted; it plays silent.",
                          mName.c_str());
            mAudioEnabled = false;
            return;
        }
    }
    // An upper estimate that includes samples held back in the resampler; mPcm is grown to it and
    // then cut to what really came.
    int capacity = swr_get_out_samples(mSwr, frame->nb_samples);
    if (capacity <= 0)
        return;
    std::size_t old = mPcm.size();
    mPcm.resize(old + static_cast<std::size_t>(capacity) * kAudioChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(mPcm.data() + old);
    int got = swr_convert(mSwr, &out, capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                          frame->nb_samples);
    if (got <= 0)
    {
        mPcm.resize(old);
        return;
    }
    mPcm.resize(old + static_cast<std::size_t>(got) * kAudioChannels);

    // A play from a later start drops the samples before it.
    auto first = static_cast<std::uint64_t>(std::ceil(mAudioStart * mAudioRate));
    if (mAudioSamples < first)
    {
        auto drop = static_cast<std::size_t>(std::min<std::uint64_t>(first - mAudioSamples, got));
        mPcm.erase(mPcm.begin() + static_cast<std::ptrdiff_t>(old),
                   mPcm.begin() + static_cast<std::ptrdiff_t>(old + drop * kAudioChannels));
    }
    // Dropped frames count too, since this is the position in the clip's sound and not the amount
    // queued.
    mAudioSamples += static_cast<std::uint64_t>(got);
}

// Reads on until enough sound is queued or the clip ends. Picture packets met on the way are kept
// compressed for DecodeOneFrame.
void CClipDecoder::DecodeAudioAhead(double seconds)
{
    if (!mAudio || !mAudioEnabled)
        return;
    while (GetQueuedAudioSeconds() < seconds && DemuxOne())
    {
    }
}

double CClipDecoder::GetQueuedAudioSeconds() const
{
    if (mAudioRate <= 0)
        return 0.0;
    // Values divided by channels give frames: with two channels, 96000 values at 48000 Hz are 1 s.
    return static_cast<double>(mPcm.size() / kAudioChannels) / mAudioRate;
}

// Appends to samples without clearing it and returns only the number of frames added by this call,
// not the number of values.
std::size_t CClipDecoder::TakeAudio(std::vector<std::int16_t>& samples)
{
    std::size_t frames = mPcm.size() / kAudioChannels;
    samples.insert(samples.end(), mPcm.begin(), mPcm.end());
    mPcm.clear();
    return frames;
}
} // namespace qelvideo
