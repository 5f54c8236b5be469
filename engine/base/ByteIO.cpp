/*
 * Reads and writes little-endian binary fields, building integers from single bytes so that the
 * host's byte order does not matter. The numeric readers get their bounds check from ReadBytes,
 * and floats travel as the bit pattern of a 32-bit integer. The reader keeps mPos <= mSize, so
 * mSize - mPos cannot wrap. A read past the end sets mFailed and leaves mPos in place, except that
 * ReadUtf16Line reports the end without setting it. The writer appends to one growing vector.
 */
#include "engine/base/ByteIO.h"

#include "engine/base/TextCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qelcore
{
// Null data counts as empty whatever the size, so a read of one byte or more fails before the
// pointer is used.
ByteReader::ByteReader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(data ? size : 0) {}

ByteReader::ByteReader(const std::vector<std::uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

bool ByteReader::ReadBytes(void* out, std::size_t n)
{
    // n is compared with what is left, because mPos + n could overflow for a huge n taken from a
    // damaged file.
    if (mFailed || n > mSize - mPos)
    {
        mFailed = true;
        return false;
    }
    if (n > 0)
        std::memcpy(out, mData + mPos, n);
    mPos += n;
    return true;
}

bool ByteReader::Skip(std::size_t n)
{
    if (mFailed || n > mSize - mPos)
    {
        mFailed = true;
        return false;
    }
    mPos += n;
    return true;
}

bool ByteReader::ReadU32(std::uint32_t& v)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, 4))
        return false;
    // The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
    v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

bool ByteReader::ReadI32(std::int32_t& v)
{
    std::uint32_t u;
    if (!ReadU32(u))
        return false;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool ByteReader::ReadF32(float& v)
{
    std::uint32_t u;
    if (!ReadU32(u))
        return false;
    v = std::bit_cast<float>(u);
    return true;
}

bool ByteReader::ReadU16(std::uint16_t& v)
{
    std::uint8_t b[2];
    if (!ReadBytes(b, 2))
        return false;
    v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool ByteReader::ReadFixedText(std::size_t nBytes, std::wstring& out)
{
    out.clear();
    if (mFailed || nBytes > mSize - mPos)
    {
        mFailed = true;
        return false;
    }
    const std::uint8_t* p = mData + mPos;
    std::u16string units;
    // An odd last byte belongs to no unit and is ignored: a field of 5 bytes yields at most 2
    // units.
    for (std::size_t i = 0; i + 1 < nBytes; i += 2)
    {
        const auto u = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
        if (u == 0)
            break;
        units.push_back(u);
    }
    // The whole field is consumed even when a zero unit ended the text early, so the next read
    // starts at the next field.
    mPos += nBytes;
    out = Utf16ToWide(units);
    return true;
}

bool ByteReader::ReadUtf16Line(std::size_t maxUnits, std::wstring& out, bool& sawLf)
{
    out.clear();
    sawLf = false;
    if (mFailed || mSize - mPos < 2)
        return false;
    // Only whole units count: with 7 bytes left at most 3 are taken, and the last byte stays
    // unread.
    const std::size_t limit = std::min(maxUnits, (mSize - mPos) / 2);
    const unsigned char* line = mData + mPos;
    std::size_t units = 0;
    while (units < limit)
    {
        const bool lf = line[2 * units] == 0x0A && line[2 * units + 1] == 0;
        ++units;
        if (lf)
        {
            sawLf = true;
            break;
        }
    }
    // The LF is counted in units, so it is consumed and also passed on in the text. With maxUnits
    // 0 nothing is consumed and the answer is still true, so a loop that runs until false needs at
    // least 1.
    mPos += 2 * units;
    AppendUtf16LeToWide(line, units, out);
    return true;
}

bool ByteReader::CanHold(std::int64_t count, std::size_t elemSize) const
{
    if (count < 0)
        return false;
    if (elemSize == 0)
        return true;
    // Dividing avoids the overflow count * elemSize could have: 10 bytes left hold at most 2
    // elements of 4 bytes.
    return static_cast<std::uint64_t>(count) <= Remaining() / elemSize;
}

void ByteWriter::WriteU32(std::uint32_t v)
{
    mBytes.push_back(static_cast<std::uint8_t>(v));
    mBytes.push_back(static_cast<std::uint8_t>(v >> 8));
    mBytes.push_back(static_cast<std::uint8_t>(v >> 16));
    mBytes.push_back(static_cast<std::uint8_t>(v >> 24));
}

void ByteWriter::WriteI32(std::int32_t v)
{
    WriteU32(static_cast<std::uint32_t>(v));
}
void ByteWriter::WriteF32(float v)
{
    WriteU32(std::bit_cast<std::uint32_t>(v));
}

void ByteWriter::WriteU16(std::uint16_t v)
{
    mBytes.push_back(static_cast<std::uint8_t>(v));
    mBytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::WriteBytes(const void* data, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (n > 0)
        mBytes.insert(mBytes.end(), p, p + n);
}

bool ByteWriter::WriteFixedText(std::size_t nBytes, std::wstring_view text)
{
    const std::u16string units = WideToUtf16(text);
    // One unit is kept back for the terminator: 8 bytes hold 3 units. Below 2 bytes the
    // subtraction would wrap, hence the 0.
    const std::size_t maxUnits = nBytes >= 2 ? nBytes / 2 - 1 : 0;
    const std::size_t n = Utf16CutPoint(units, maxUnits);
    for (std::size_t i = 0; i < n; ++i)
        WriteU16(units[i]);
    // These zeros are both terminator and fill: "ab" in 8 bytes is 4 bytes of text and 4 zeros.
    mBytes.insert(mBytes.end(), nBytes - n * 2, 0);
    return n == units.size();
}

void ByteWriter::WriteUtf16Line(std::wstring_view text)
{
    for (char16_t u : WideToUtf16(text))
        WriteU16(u);
    WriteU16(0x000A);
}
} // namespace qelcore
