/*
 * Saves and reloads a scene's own store followed by its named region stores, using the same block
 * format of SBaseSaveInfo for both.
 */
#include "src/playerdata/BackSaveInfo.h"

#include "src/playerdata/RecordText.h"

bool SBackSaveInfo::GetRegionSaveInfo(const std::wstring& region, SBaseSaveInfo*& out)
{
    out = &Region(region);
    return true;
}

void SBackSaveInfo::Write(qelcore::ByteWriter& w) const
{
    mOwn.Write(w);
    playerdata::WriteCount(w, mRegions.size());
    // Stores left empty by a mere question are written too, each as a 60-byte name and a zero
    // count, 64 bytes.
    for (const auto& [region, store] : mRegions)
    {
        playerdata::WriteTextField(w, 60, region, L"region name");
        store.Write(w);
    }
}

bool SBackSaveInfo::Read(qelcore::ByteReader& r, std::wstring_view source)
{
    mRegions.clear();
    if (!mOwn.Read(r, source))
        return false;
    return playerdata::ReadEach(r, 60 + 4,
                                [&]
                                {
                                    // Name and store are filled as locals and inserted only when
                                    // both are complete, so no half-read region gets in.
                                    std::wstring region;
                                    SBaseSaveInfo store;
                                    if (!playerdata::ReadTextField(r, 60, region) || !store.Read(r, source))
                                        return false;
                                    mRegions.try_emplace(std::move(region), std::move(store));
                                    return true;
                                });
}
