/*
 * Stores a conditional block as its return code, then its conditions, then its lines, each list
 * handing its elements to their own ReadDat or WriteDat.
 */
#include "src/playerdata/ActionIf.h"

#include "src/playerdata/RecordText.h"

using playerdata::ReadDatList;
using playerdata::WriteEach;

bool SActionIf::ReadDat(qelcore::ByteReader& r)
{
    if (!r.ReadI32(Ret))
        return false;
    // If the conditions fail, Lines is left untouched.
    const bool conditionsRead = ReadDatList(r, Conditions);
    return conditionsRead && ReadDatList(r, Lines);
}

bool SActionIf::WriteDat(qelcore::ByteWriter& w) const
{
    w.WriteI32(Ret);
    return WriteEach(w, Conditions, [&](const SActionCondition& c) { return c.WriteDat(w); }) &&
           WriteEach(w, Lines, [&](const SActionLine& line) { return line.WriteDat(w); });
}
