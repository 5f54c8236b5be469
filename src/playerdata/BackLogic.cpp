/*
 * Stores a scene's two counters and two region maps as bytes and reads them back in the same fixed
 * order, End, Beg, RegionEnd, RegionBeg, so Write and Read must change together.
 */
#include "src/playerdata/BackLogic.h"

#include "src/playerdata/RecordText.h"

namespace
{
using RegionMap = std::map<std::wstring, std::int32_t, Utf16Less>;

void WriteRegions(qelcore::ByteWriter& w, const RegionMap& regions)
{
    playerdata::WriteCount(w, regions.size());
    for (const auto& [region, value] : regions)
    {
        playerdata::WriteTextField(w, 100, region, L"region name");
        w.WriteI32(value);
    }
}

bool ReadRegions(qelcore::ByteReader& r, RegionMap& regions)
{
    regions.clear();
    // One record is the 100-byte name field plus a 4-byte value, 104 bytes.
    return playerdata::ReadEach(r, 100 + 4,
                                [&]
                                {
                                    std::wstring region;
                                    std::int32_t value = 0;
                                    if (!playerdata::ReadTextField(r, 100, region) || !r.ReadI32(value))
                                        return false;
                                    regions.try_emplace(std::move(region), value);
                                    return true;
                                });
}
} // namespace

void SBackLogic::Write(qelcore::ByteWriter& w) const
{
    w.WriteI32(End);
    w.WriteI32(Beg);
    WriteRegions(w, RegionEnd);
    WriteRegions(w, RegionBeg);
}

bool SBackLogic::Read(qelcore::ByteReader& r)
{
    // Both maps are emptied up front because the chain below stops at the first short read;
    // without this, RegionBeg could keep counters from before.
    RegionEnd.clear();
    RegionBeg.clear();
    return r.ReadI32(End) && r.ReadI32(Beg) && ReadRegions(r, RegionEnd) && ReadRegions(r, RegionBeg);
}
