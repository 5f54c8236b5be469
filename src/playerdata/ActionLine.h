#pragma once
// One line of an action: a verb applied to a kind of object, with up to four texts, four integers,
// three floats and an optional random delay. The binary episode record of a line is ReadDat/WriteDat.

#include "engine/base/ByteIO.h"
#include "src/playerdata/ActionCodes.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SActionLine
{
    EActionName verb = EActionName::Unknown;
    EActionType object = EActionType::Unknown;
    std::wstring par1, par2, par3, par4;
    std::int32_t par_i1 = 0, par_i2 = 0, par_i3 = 0, par_i4 = 0;
    float par_f1 = 0.0f, par_f2 = 0.0f, par_f3 = 0.0f;
    // Delay of the current run, drawn by the interpreter between time and time + time2.
    float delay = 0.0f;
    float time = 0.0f;
    // Width of the random part of the delay (not its upper bound).
    float time2 = 0.0f;
    std::wstring key_tips;

    // Both codes unknown, every text empty, every number 0.
    void Reset() { *this = SActionLine{}; }

    // True when every field chosen by mask (bits below) equals the query's; delay is never compared and
    // a NaN equals nothing.
    bool Match(const SActionLine& query, std::uint32_t mask) const;

    // The smallest binary record: two codes, five one-unit lines, ten numbers.
    static constexpr std::size_t kMinDatBytes = 8 + 5 * 2 + 10 * 4;

    // Overwrites every field; false on the first item that cannot be read completely.
    bool ReadDat(qelcore::ByteReader& r);
    // False when a text cannot be stored as a record line (see WriteDatLine); the record is then unusable.
    bool WriteDat(qelcore::ByteWriter& w) const;
};

// The fields Match compares, in the order it tests them.
enum EActionLineMatch : std::uint32_t
{
    MATCH_VERB = 0x1,
    MATCH_OBJECT = 0x2,
    MATCH_PAR1 = 0x4,
    MATCH_PAR2 = 0x8,
    MATCH_PAR3 = 0x10,
    MATCH_PAR4 = 0x20,
    MATCH_PAR_I1 = 0x40,
    MATCH_PAR_I2 = 0x80,
    MATCH_PAR_I3 = 0x100,
    MATCH_PAR_I4 = 0x200,
    MATCH_PAR_F1 = 0x400,
    MATCH_PAR_F2 = 0x800,
    MATCH_PAR_F3 = 0x1000,
    MATCH_TIME = 0x2000,
    MATCH_TIME2 = 0x4000,
    MATCH_KEY_TIPS = 0x8000
};
