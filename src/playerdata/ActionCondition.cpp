/*
 * Reads and writes one condition as two codes, four text lines and an integer, in the same fixed
 * order both ways.
 */
#include "src/playerdata/ActionCondition.h"

#include "src/playerdata/RecordText.h"

bool SActionCondition::ReadDat(qelcore::ByteReader& r)
{
    std::uint32_t k = 0, o = 0;
    if (!r.ReadU32(k) || !r.ReadU32(o))
        return false;
    // A number without an enumerator is kept as it is, so WriteDat gives back the same value.
    kind = static_cast<EConditionName>(k);
    object = static_cast<EConditionType>(o);
    using playerdata::ReadDatLine;
    return ReadDatLine(r, par1) && ReadDatLine(r, par2) && ReadDatLine(r, par3) && ReadDatLine(r, par4) &&
           r.ReadI32(par_i1);
}

bool SActionCondition::WriteDat(qelcore::ByteWriter& w) const
{
    using playerdata::WriteDatLine;
    w.WriteU32(static_cast<std::uint32_t>(kind));
    w.WriteU32(static_cast<std::uint32_t>(object));
    // On failure the codes and any earlier texts are already in w.
    if (!WriteDatLine(w, par1) || !WriteDatLine(w, par2) || !WriteDatLine(w, par3) || !WriteDatLine(w, par4))
        return false;
    w.WriteI32(par_i1);
    return true;
}
