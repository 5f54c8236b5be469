#pragma once
// A task without pieces: its name, state and the text key of its tip.

#include "engine/base/ByteIO.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SSadanieSimple
{
    std::wstring Name;
    std::int32_t State = 0; // ESadanieState
    std::wstring Text;

    static constexpr std::size_t kRecordBytes = 100 + 4 + 100;

    void Write(qelcore::ByteWriter& w) const;
    bool Read(qelcore::ByteReader& r);
};
