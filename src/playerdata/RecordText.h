#pragma once
// Shared pieces of the player-data records: fixed UTF-16 text fields of the profile file, the text lines
// of the binary episode records, and list counts that are checked before anything is read.

#include "engine/base/ByteIO.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace playerdata
{
// A fixed field of nBytes: the text cut to nBytes/2-1 units, a zero unit, zero fill. Cutting loses the
// name for good (it is never found again under the cut form), so it is logged with what the field holds.
void WriteTextField(qelcore::ByteWriter& w, std::size_t nBytes, std::wstring_view text, const wchar_t* what);
// The units before the first zero unit or the field end.
bool ReadTextField(qelcore::ByteReader& r, std::size_t nBytes, std::wstring& out);

// A list count: negative counts read as 0. False when it cannot be read or when count elements of at
// least minElemBytes each cannot fit in what is left, so a corrupt count never drives a long loop.
bool ReadCount(qelcore::ByteReader& r, std::size_t minElemBytes, std::int32_t& count);

// A count, then that many elements through readOne() -> bool; false at the first failure.
template <typename ReadOne> bool ReadEach(qelcore::ByteReader& r, std::size_t minElemBytes, ReadOne readOne)
{
    std::int32_t count = 0;
    if (!ReadCount(r, minElemBytes, count))
        return false;
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (!readOne())
            return false;
    }
    return true;
}

inline void WriteCount(qelcore::ByteWriter& w, std::size_t count)
{
    w.WriteI32(static_cast<std::int32_t>(count));
}

// The count of a container, then each element through writeOne(element) -> bool; false at the first
// failure.
// A list of records that read themselves (T::ReadDat) and declare their smallest size (T::kMinDatBytes).
template <typename T> bool ReadDatList(qelcore::ByteReader& r, std::vector<T>& out)
{
    return ReadEach(r, T::kMinDatBytes,
                    [&]
                    {
                        T item;
                        if (!item.ReadDat(r))
                            return false;
                        out.push_back(std::move(item));
                        return true;
                    });
}

template <typename Container, typename WriteOne>
bool WriteEach(qelcore::ByteWriter& w, const Container& items, WriteOne writeOne)
{
    WriteCount(w, items.size());
    for (const auto& item : items)
    {
        if (!writeOne(item))
            return false;
    }
    return true;
}

// The longest text line of an episode record: a read takes at most this many units, the line feed
// included.
inline constexpr std::size_t kDatLineMaxUnits = 259;
// UTF-16LE units up to a line feed. The line feed is dropped; a line that fills the cap without one fails
// (the record is not what it claims to be); a last line without a line feed keeps every unit.
bool ReadDatLine(qelcore::ByteReader& r, std::wstring& out);
// The text and a line feed. False (nothing written) when the text holds a line feed or needs more than
// kDatLineMaxUnits - 1 units: it could not be read back.
bool WriteDatLine(qelcore::ByteWriter& w, std::wstring_view text);
} // namespace playerdata
