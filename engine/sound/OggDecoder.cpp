/*
 * Feeds libvorbisfile from a shared byte buffer through read, seek and tell callbacks, and turns
 * its output into 16-bit samples. Open must succeed before Read or SeekSeconds do anything; until
 * then they answer 0 and false. The handle and the read position live together in one heap state,
 * which is also the pointer the callbacks receive. DecodeAll runs a temporary decoder to the end,
 * while IsCutShort walks the raw pages without decoding.
 */
#include "engine/sound/OggDecoder.h"

#include "engine/base/ByteIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace qelsound
{
struct COggDecoder::SState
{
    OggVorbis_File file{};
    SharedBytes bytes;
    std::size_t pos = 0;
};

namespace
{
// Copies whole items only, as fread does: with size 4, nmemb 3 and 10 bytes left, 8 bytes are
// copied and 2 is returned. At the end of the bytes it returns 0, which vorbisfile takes as end of
// file.
size_t ReadCb(void* ptr, size_t size, size_t nmemb, void* source)
{
    auto* s = static_cast<COggDecoder::SState*>(source);
    if (size == 0)
        return 0;
    std::size_t want = size * nmemb;
    std::size_t left = s->bytes->size() - s->pos;
    std::size_t n = std::min(want, left) / size * size;
    std::memcpy(ptr, s->bytes->data() + s->pos, n);
    s->pos += n;
    return n / size;
}

// A target outside the data answers -1 and leaves the position as it was. The position just past
// the last byte is allowed, because vorbisfile seeks to the end to measure the stream. Keeping pos
// within the size also keeps the subtraction in ReadCb from wrapping.
int SeekCb(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<COggDecoder::SState*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(s->pos);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(s->bytes->size());
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes->size()))
        return -1;
    s->pos = static_cast<std::size_t>(target);
    return 0;
}

long TellCb(void* source)
{
    return static_cast<long>(static_cast<COggDecoder::SState*>(source)->pos);
}

// The close callback is null because there is no file to close: the shared pointer in the state
// frees the bytes.
constexpr ov_callbacks kCallbacks{ReadCb, SeekCb, nullptr, TellCb};
} // namespace

COggDecoder::COggDecoder() = default;

COggDecoder::~COggDecoder()
{
    // Must run before mState is freed, since the handle lives inside it.
    if (mOpen)
        ov_clear(&mState->file);
}

bool COggDecoder::Open(SharedBytes bytes, std::wstring& error)
{
    if (mOpen)
    {
        // The old handle is cleared while its state still exists; the make_unique below destroys
        // that state.
        ov_clear(&mState->file);
        mOpen = false;
    }
    if (!bytes || bytes->empty())
    {
        error = L"the file is empty";
        return false;
    }
    mState = std::make_unique<SState>();
    mState->bytes = std::move(bytes);
    // On failure vorbisfile has already cleaned up the handle, so mOpen stays false and ov_clear
    // is not called here.
    if (ov_open_callbacks(mState.get(), &mState->file, nullptr, 0, kCallbacks) < 0)
    {
        error = L"not an Ogg Vorbis stream";
        return false;
    }
    mOpen = true;
    vorbis_info* info = ov_info(&mState->file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0)
    {
        error = L"only mono and stereo streams are played";
        ov_clear(&mState->file);
        mOpen = false;
        return false;
    }
    mChannels = info->channels;
    mRate = static_cast<int>(info->rate);
    double t = ov_time_total(&mState->file, -1);
    // ov_time_total answers a negative code when the length is unknown; that becomes 0.
    mDuration = t > 0 ? t : 0.0;
    return true;
}

// Grows out to the largest possible size, decodes straight into the new tail, then trims it to the
// frames received. Earlier contents of out are kept, so repeated calls build one continuous
// buffer.
long COggDecoder::Read(std::vector<std::int16_t>& out, long maxFrames)
{
    if (!mOpen || maxFrames <= 0)
        return 0;
    const std::size_t frameBytes = static_cast<std::size_t>(mChannels) * 2;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(maxFrames) * mChannels);
    char* dst = reinterpret_cast<char*>(out.data() + start);
    std::size_t want = static_cast<std::size_t>(maxFrames) * frameBytes;
    std::size_t got = 0;
    bool failed = false;
    // One ov_read gives at most a packet's worth of samples, usually far less than asked for, so
    // it is repeated until the request is filled or the stream ends.
    while (got < want)
    {
        int section = 0;
        // The request is capped at 1 MiB so that it fits an int. The arguments 0, 2, 1 ask for
        // little-endian, 16-bit, signed samples.
        long n = ov_read(&mState->file, dst + got,
                         static_cast<int>(std::min<std::size_t>(want - got, 1 << 20)), 0, 2, 1, &section);
        if (n == OV_HOLE)
            continue; // a gap in the data; decoding resumes after it
        if (n < 0)
        {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        // A chained stream that changes its layout cannot go on into the same buffers.
        vorbis_info* info = ov_info(&mState->file, section);
        if (!info || info->channels != mChannels)
        {
            failed = true;
            break;
        }
        // Counted only after the layout check, so a block with another channel count is cut off by
        // the resize below.
        got += static_cast<std::size_t>(n);
    }
    std::size_t frames = got / frameBytes;
    out.resize(start + frames * mChannels);
    // An error after some good frames is answered with their count; -1 is kept for a call that
    // gained nothing.
    if (failed && frames == 0)
        return -1;
    return static_cast<long>(frames);
}

bool COggDecoder::SeekSeconds(double seconds)
{
    if (!mOpen)
        return false;
    // The start is reached by a raw byte seek, with no search for a time position.
    if (seconds <= 0)
        return ov_raw_seek(&mState->file, 0) == 0;
    return ov_time_seek(&mState->file, seconds) == 0;
}

bool COggDecoder::IsCutShort(const std::vector<std::uint8_t>& bytes)
{
    // Page by page: "OggS", version, header type, granule position (8), serial (4), sequence (4),
    // CRC (4), segment count, the segment table, then the body. A file that ends inside a page, or
    // whose last page does not end its stream (header type bit 4), was cut.
    qelcore::ByteReader r(bytes);
    std::uint8_t lastType = 0;
    bool anyPage = false;
    while (r.Remaining() > 0)
    {
        std::uint8_t head[27];
        if (!r.ReadBytes(head, sizeof head) || std::memcmp(head, "OggS", 4) != 0)
            return true;
        std::uint8_t lacing[255];
        const std::size_t segments = head[26];
        // The segment count is one byte, so at most 255 entries are read and lacing cannot
        // overflow.
        if (!r.ReadBytes(lacing, segments))
            return true;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += lacing[i];
        // The body length is the sum of the segment table: entries 255, 255 and 10 make 520 bytes
        // to skip.
        if (!r.Skip(body))
            return true;
        lastType = head[5];
        anyPage = true;
    }
    // Empty data has no page and counts as cut short.
    return !anyPage || (lastType & 0x04) == 0;
}

// channels and rate are written only on success. pcm is left alone when opening fails and is
// replaced otherwise.
bool COggDecoder::DecodeAll(SharedBytes bytes, std::vector<std::int16_t>& pcm, int& channels, int& rate,
                            std::wstring& error)
{
    COggDecoder dec;
    if (!dec.Open(std::move(bytes), error))
        return false;
    pcm.clear();
    for (;;)
    {
        long n = dec.Read(pcm, 16384);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (pcm.empty())
            {
                error = L"the stream cannot be decoded";
                return false;
            }
            break; // keep what decoded before the damage
        }
    }
    if (pcm.empty())
    {
        error = L"the stream holds no samples";
        return false;
    }
    channels = dec.Channels();
    rate = dec.Rate();
    return true;
}
} // namespace qelsound
