/*
 * Compares action lines field by field under a mask and converts a line to and from its binary
 * record. Match walks a table that ties each mask bit to a comparison function, so a new
 * comparable field needs a bit and a row, not a new branch. The record is purely positional, so
 * ReadDat and WriteDat must list the fields in the same order.
 */
#include "src/playerdata/ActionLine.h"

#include "src/playerdata/RecordText.h"

namespace
{
using L = SActionLine;

// One row per mask bit, in test order: the member it selects.
struct SMatchRow
{
    std::uint32_t bit;
    bool (*equal)(const L&, const L&);
};

// Taking the member pointer as a template argument gives texts, codes and numbers the same
// function signature, so one table can hold them all.
template <auto M> bool Same(const L& a, const L& b)
{
    return a.*M == b.*M;
}

constexpr SMatchRow kMatchRows[] = {
    {MATCH_VERB, Same<&L::verb>},         {MATCH_OBJECT, Same<&L::object>}, {MATCH_PAR1, Same<&L::par1>},
    {MATCH_PAR2, Same<&L::par2>},         {MATCH_PAR3, Same<&L::par3>},     {MATCH_PAR4, Same<&L::par4>},
    {MATCH_PAR_I1, Same<&L::par_i1>},     {MATCH_PAR_I2, Same<&L::par_i2>}, {MATCH_PAR_I3, Same<&L::par_i3>},
    {MATCH_PAR_I4, Same<&L::par_i4>},     {MATCH_PAR_F1, Same<&L::par_f1>}, {MATCH_PAR_F2, Same<&L::par_f2>},
    {MATCH_PAR_F3, Same<&L::par_f3>},     {MATCH_TIME, Same<&L::time>},     {MATCH_TIME2, Same<&L::time2>},
    {MATCH_KEY_TIPS, Same<&L::key_tips>},
};

// Leaves code unchanged when the read fails.
template <typename E> bool ReadCode(qelcore::ByteReader& r, E& code)
{
    std::uint32_t v = 0;
    if (!r.ReadU32(v))
        return false;
    code = static_cast<E>(v);
    return true;
}
} // namespace

// A mask of 0x5 compares just verb and par1; a mask of 0 selects no row and so matches any query.
bool SActionLine::Match(const SActionLine& query, std::uint32_t mask) const
{
    for (const auto& row : kMatchRows)
    {
        if ((mask & row.bit) && !row.equal(*this, query))
            return false;
    }
    return true;
}

// The && chain stops at the first failure, leaving the later fields with their old values.
bool SActionLine::ReadDat(qelcore::ByteReader& r)
{
    using playerdata::ReadDatLine;
    return ReadCode(r, verb) && ReadCode(r, object) && ReadDatLine(r, par1) && ReadDatLine(r, par2) &&
           ReadDatLine(r, par3) && ReadDatLine(r, par4) && r.ReadI32(par_i1) && r.ReadI32(par_i2) &&
           r.ReadI32(par_i3) && r.ReadI32(par_i4) && r.ReadF32(par_f1) && r.ReadF32(par_f2) &&
           r.ReadF32(par_f3) && r.ReadF32(delay) && r.ReadF32(time) && r.ReadF32(time2) &&
           ReadDatLine(r, key_tips);
}

bool SActionLine::WriteDat(qelcore::ByteWriter& w) const
{
    using playerdata::WriteDatLine;
    w.WriteU32(static_cast<std::uint32_t>(verb));
    w.WriteU32(static_cast<std::uint32_t>(object));
    if (!WriteDatLine(w, par1) || !WriteDatLine(w, par2) || !WriteDatLine(w, par3) || !WriteDatLine(w, par4))
        return false;
    for (std::int32_t v : {par_i1, par_i2, par_i3, par_i4})
        w.WriteI32(v);
    // delay sits between par_f3 and time in the record, although Match has no bit for it.
    for (float v : {par_f1, par_f2, par_f3, delay, time, time2})
        w.WriteF32(v);
    return WriteDatLine(w, key_tips);
}
