/*
 * Stores a task as name, state, added flag, piece count, pieces and text, and reads it in the same
 * order. The text follows a list of varying length, so it can be found only after every piece has
 * been read: two pieces make a record of 212 + 2 * 112 = 436 bytes.
 */
#include "src/playerdata/SadanieComplex.h"

#include "src/playerdata/RecordText.h"

void SSadanieComplex::Write(qelcore::ByteWriter& w) const
{
    playerdata::WriteTextField(w, 100, Name, L"task name");
    w.WriteI32(State);
    w.WriteI32(Added);
    playerdata::WriteCount(w, Kusoks.size());
    for (const auto& k : Kusoks)
        k.Write(w);
    playerdata::WriteTextField(w, 100, Text, L"task text");
}

bool SSadanieComplex::Read(qelcore::ByteReader& r)
{
    // Pieces are appended below, so old ones must go first. A failed read leaves the task partly
    // overwritten.
    Kusoks.clear();
    if (!playerdata::ReadTextField(r, 100, Name) || !r.ReadI32(State) || !r.ReadI32(Added))
        return false;
    // With 200 bytes left, a count of 2 fails before any piece is read, since it needs 224.
    const bool piecesRead = playerdata::ReadEach(r, SSadanieKusok::kRecordBytes,
                                                 [&]
                                                 {
                                                     SSadanieKusok k;
                                                     if (!k.Read(r))
                                                         return false;
                                                     Kusoks.push_back(k);
                                                     return true;
                                                 });
    return piecesRead && playerdata::ReadTextField(r, 100, Text);
}
