/*
 * Stores a task as a fixed 204-byte record; Read takes the fields in Write's order and stops at
 * the first one that fails.
 */
#include "src/playerdata/SadanieSimple.h"

#include "src/playerdata/RecordText.h"

void SSadanieSimple::Write(qelcore::ByteWriter& w) const
{
    playerdata::WriteTextField(w, 100, Name, L"task name");
    w.WriteI32(State);
    playerdata::WriteTextField(w, 100, Text, L"task text");
}

bool SSadanieSimple::Read(qelcore::ByteReader& r)
{
    return playerdata::ReadTextField(r, 100, Name) && r.ReadI32(State) &&
           playerdata::ReadTextField(r, 100, Text);
}
