#pragma once
// Little-endian field-by-field reading and writing of binary records. Every read reports success; a
// short read fails and the reader stays failed. Nothing is read by copying structs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelcore
{
class ByteReader
{
public:
    ByteReader(const std::uint8_t* data, std::size_t size);
    explicit ByteReader(const std::vector<std::uint8_t>& bytes);
    // The reader keeps a pointer to the bytes: a temporary would dangle.
    explicit ByteReader(std::vector<std::uint8_t>&&) = delete;

    bool ReadI32(std::int32_t& v);
    bool ReadU32(std::uint32_t& v);
    bool ReadF32(float& v);
    bool ReadU16(std::uint16_t& v);
    bool ReadBytes(void* out, std::size_t n);
    bool Skip(std::size_t n);
    // A fixed UTF-16LE field of nBytes: the units before the first zero unit or the field end.
    bool ReadFixedText(std::size_t nBytes, std::wstring& out);
    // 2-byte units up to and including LF (0x000A) or maxUnits units; sawLf tells which ended it.
    // False only at the end of the data before the first unit. The caller decides what to drop.
    bool ReadUtf16Line(std::size_t maxUnits, std::wstring& out, bool& sawLf);

    std::size_t Remaining() const { return mFailed ? 0 : mSize - mPos; }
    std::size_t Position() const { return mPos; }
    bool Failed() const { return mFailed; }
    // True when a count of elements of elemSize bytes each can still be present.
    bool CanHold(std::int64_t count, std::size_t elemSize) const;

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
    bool mFailed = false;
};

class ByteWriter
{
public:
    void WriteI32(std::int32_t v);
    void WriteU32(std::uint32_t v);
    void WriteF32(float v);
    void WriteU16(std::uint16_t v);
    void WriteBytes(const void* data, std::size_t n);
    // Cut to nBytes/2-1 units without splitting a surrogate pair, one zero unit, zero fill.
    // Answers false when the text had to be cut.
    bool WriteFixedText(std::size_t nBytes, std::wstring_view text);
    // UTF-16LE units of text followed by LF.
    void WriteUtf16Line(std::wstring_view text);

    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
    std::vector<std::uint8_t>& Bytes() { return mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
};
} // namespace qelcore
