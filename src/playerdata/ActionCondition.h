#pragma once
// One condition of a conditional block: a kind tested on an object, with four texts and an integer.

#include "engine/base/ByteIO.h"
#include "src/playerdata/ActionCodes.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SActionCondition
{
    EConditionName kind = EConditionName::Unknown;
    EConditionType object = EConditionType::Unknown;
    std::wstring par1, par2, par3, par4;
    std::int32_t par_i1 = 0;

    // Two codes, four one-unit lines, one integer.
    static constexpr std::size_t kMinDatBytes = 8 + 4 * 2 + 4;

    // Overwrites every field; false on the first item that cannot be read completely.
    bool ReadDat(qelcore::ByteReader& r);
    // False when a text cannot be stored as a record line.
    bool WriteDat(qelcore::ByteWriter& w) const;
};
