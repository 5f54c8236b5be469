#pragma once
// The counters of one scene in the task state: what remains to be done, whether its first-visit start
// actions are still to run, and the same two per close-up region.

#include "engine/base/ByteIO.h"
#include "src/playerdata/Utf16Less.h"

#include <cstdint>
#include <map>
#include <string>

struct SBackLogic
{
    std::int32_t End = 0; // finished at 0 or below
    std::int32_t Beg = 0; // 1 until the start actions have run
    std::map<std::wstring, std::int32_t, Utf16Less> RegionEnd;
    std::map<std::wstring, std::int32_t, Utf16Less> RegionBeg;
    // The episode file that defined the scene; not saved.
    std::wstring SourceFile;

    void Write(qelcore::ByteWriter& w) const;
    // Replaces both region maps (a repeated region keeps its first value); SourceFile is left alone.
    bool Read(qelcore::ByteReader& r);
};
