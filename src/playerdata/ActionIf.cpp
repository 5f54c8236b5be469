#include "src/playerdata/ActionIf.h"

#include "src/playerdata/RecordText.h"

using playerdata::ReadEach;
using playerdata::WriteEach;

bool SActionIf::ReadDat(qelcore::ByteReader& r)
{
    if (!r.ReadI32(Ret))
        return false;
    const bool conditionsRead = ReadEach(r, SActionCondition::kMinDatBytes,
                                         [&]
                                         {
                                             SActionCondition c;
                                             if (!c.ReadDat(r))
                                                 return false;
                                             Conditions.push_back(std::move(c));
                                             return true;
                                         });
    return conditionsRead && ReadEach(r, SActionLine::kMinDatBytes,
                                      [&]
                                      {
                                          SActionLine line;
                                          if (!line.ReadDat(r))
                                              return false;
                                          Lines.push_back(std::move(line));
                                          return true;
                                      });
}

bool SActionIf::WriteDat(qelcore::ByteWriter& w) const
{
    w.WriteI32(Ret);
    return WriteEach(w, Conditions, [&](const SActionCondition& c) { return c.WriteDat(w); }) &&
           WriteEach(w, Lines, [&](const SActionLine& line) { return line.WriteDat(w); });
}
