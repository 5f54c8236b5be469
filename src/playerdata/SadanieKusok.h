#pragma once
// One piece of a task made of pieces. The profile stores the record as a fixed 112 bytes, its text as
// 50 UTF-16 units kept exactly as they stand, so a piece read from a file is written back unchanged.

#include "engine/base/ByteIO.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct SSadanieKusok
{
    std::int32_t Num = 0;       // 1 to n
    std::int32_t Active = 0;    // 1 while still to collect
    std::int32_t PanelLine = 0; // line of the hidden-object panel, 0 when not placed
    std::array<char16_t, 50> Text{};

    static constexpr std::size_t kRecordBytes = 3 * 4 + 50 * 2;

    // The units before the first zero (all 50 when there is none).
    std::wstring GetText() const;
    // Cut to 49 units without splitting a surrogate pair, zero-terminated and zero-filled.
    void SetText(std::wstring_view text);

    void Write(qelcore::ByteWriter& w) const;
    bool Read(qelcore::ByteReader& r);
};
