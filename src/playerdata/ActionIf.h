#pragma once
// A conditional block of an action: the lines run when every condition holds, and the block's return
// code.

#include "engine/base/ByteIO.h"
#include "src/playerdata/ActionCondition.h"
#include "src/playerdata/ActionLine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SActionIf
{
    std::vector<SActionCondition> Conditions;
    std::vector<SActionLine> Lines;
    std::int32_t Ret = 0;

    // Ret and two counts.
    static constexpr std::size_t kMinDatBytes = 3 * 4;

    // Reads Ret and appends the conditions and lines of the record; false on the first short read.
    bool ReadDat(qelcore::ByteReader& r);
    bool WriteDat(qelcore::ByteWriter& w) const;
};
