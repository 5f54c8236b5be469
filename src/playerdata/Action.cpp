/*
 * Converts an action to and from two layouts: the whole record, and the saved state made of just
 * its name and run counter. Fields are told apart by position alone, so each writer and its reader
 * must change together.
 */
#include "src/playerdata/Action.h"

#include "src/playerdata/RecordText.h"

using playerdata::ReadDatList;
using playerdata::WriteEach;

bool SAction::ReadDat(qelcore::ByteReader& r)
{
    if (!playerdata::ReadDatLine(r, Name) || !r.ReadI32(Ref) || !r.ReadI32(Ret))
        return false;
    const bool linesRead = ReadDatList(r, Lines);
    return linesRead && ReadDatList(r, Ifs);
}

bool SAction::WriteDat(qelcore::ByteWriter& w) const
{
    if (!playerdata::WriteDatLine(w, Name))
        return false;
    w.WriteI32(Ref);
    w.WriteI32(Ret);
    // Lines go before Ifs, the reverse of their declaration, because ReadDat takes them in this
    // order.
    return WriteEach(w, Lines, [&](const SActionLine& line) { return line.WriteDat(w); }) &&
           WriteEach(w, Ifs, [&](const SActionIf& block) { return block.WriteDat(w); });
}

void SAction::WriteState(qelcore::ByteWriter& w) const
{
    playerdata::WriteTextField(w, 100, Name, L"action name");
    w.WriteI32(Ref);
}

// Leaves Ret, Lines and Ifs as they were, so a fresh action ends with Ret 1 and no lines.
bool SAction::ReadState(qelcore::ByteReader& r)
{
    return playerdata::ReadTextField(r, 100, Name) && r.ReadI32(Ref);
}
