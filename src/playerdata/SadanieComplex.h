#pragma once
// A task made of pieces: its name, state, whether it was added open with its pieces, the pieces and the
// text key of its tip.

#include "engine/base/ByteIO.h"
#include "src/playerdata/SadanieKusok.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SSadanieComplex
{
    std::wstring Name;
    std::int32_t State = 0; // ESadanieState
    std::int32_t Added = 0;
    std::vector<SSadanieKusok> Kusoks;
    std::wstring Text;

    static constexpr std::size_t kMinRecordBytes = 100 + 3 * 4 + 100;

    void Write(qelcore::ByteWriter& w) const;
    bool Read(qelcore::ByteReader& r);
};
