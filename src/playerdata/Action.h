#pragma once
// A named action: conditional blocks and lines, a run counter and a return code. Of an action the
// profile keeps only the name and the run counter (WriteState/ReadState); the episode records hold it
// whole (ReadDat/WriteDat).

#include "engine/base/ByteIO.h"
#include "src/playerdata/ActionIf.h"
#include "src/playerdata/ActionLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SAction
{
    std::wstring Name;
    // Run counter: the interpreter decrements it on each run while it is above 1.
    std::int32_t Ref = 1;
    std::int32_t Ret = 1;
    std::vector<SActionIf> Ifs;
    std::vector<SActionLine> Lines;

    // A one-unit name line, Ref, Ret and two counts.
    static constexpr std::size_t kMinDatBytes = 2 + 4 * 4;
    // Name field and Ref.
    static constexpr std::size_t kStateBytes = 100 + 4;

    // The record holds the lines before the blocks. Sets name, Ref and Ret and appends what it reads;
    // false on the first short read.
    bool ReadDat(qelcore::ByteReader& r);
    bool WriteDat(qelcore::ByteWriter& w) const;

    void WriteState(qelcore::ByteWriter& w) const;
    bool ReadState(qelcore::ByteReader& r);
};
