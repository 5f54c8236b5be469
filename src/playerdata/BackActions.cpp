/*
 * Combines one general action table with a table per region. Lookups by part or pair try the
 * general table first and then the regions, stopping at the first hit, while FindRegionAction
 * looks in the named region alone. Saving writes the general table, a region count, and then each
 * region's name and table, and ReadState must follow that order.
 */
#include "src/playerdata/BackActions.h"

#include "src/playerdata/RecordText.h"

void SBackActions::Clear()
{
    Actions.Clear();
    Regions.clear();
}

bool SBackActions::FindRegionAction(std::wstring_view region, std::wstring_view name, SAction*& out)
{
    auto it = Regions.find(region);
    // An unknown region and an unknown action both give false and leave out unchanged.
    return it != Regions.end() && it->second.FindAction(name, out);
}

bool SBackActions::FindRegionAction(std::wstring_view region, std::wstring_view name,
                                    const SAction*& out) const
{
    auto it = Regions.find(region);
    return it != Regions.end() && it->second.FindAction(name, out);
}

bool SBackActions::HasActionPart(std::wstring_view prefix, const wchar_t* part) const
{
    if (Actions.HasActionPart(prefix, part))
        return true;
    for (const auto& [region, map] : Regions)
    {
        if (map.HasActionPart(prefix, part))
            return true;
    }
    return false;
}

bool SBackActions::FindPairPart(std::wstring_view prefix, std::wstring_view name, std::wstring& out) const
{
    // Each table clears out before searching, so it ends up empty when no table has the pair.
    if (Actions.FindPairPart(prefix, name, out))
        return true;
    for (const auto& [region, map] : Regions)
    {
        if (map.FindPairPart(prefix, name, out))
            return true;
    }
    return false;
}

void SBackActions::MergeRefs(const SBackActions& other)
{
    Actions.MergeRefs(other.Actions);
    // Regions that other lacks keep their counters, and regions found just in other are not added.
    for (auto& [region, map] : Regions)
    {
        auto it = other.Regions.find(region);
        if (it != other.Regions.end())
            map.MergeRefs(it->second);
    }
}

void SBackActions::WriteState(qelcore::ByteWriter& w) const
{
    Actions.WriteState(w);
    playerdata::WriteCount(w, Regions.size());
    for (const auto& [region, map] : Regions)
    {
        playerdata::WriteTextField(w, 100, region, L"region name");
        map.WriteState(w);
    }
}

bool SBackActions::ReadState(qelcore::ByteReader& r)
{
    // Everything is emptied before reading, so a failed read doesn't bring the previous state
    // back.
    Clear();
    if (!Actions.ReadState(r))
        return false;
    // The smallest region entry is 104 bytes: the 100-byte name field and the 4-byte count of an
    // empty table.
    return playerdata::ReadEach(r, 100 + 4,
                                [&]
                                {
                                    std::wstring region;
                                    SActionMap map;
                                    if (!playerdata::ReadTextField(r, 100, region) || !map.ReadState(r))
                                        return false;
                                    // If a region name repeats, the first table stays and the
                                    // later one is discarded, though its bytes have been read.
                                    Regions.try_emplace(std::move(region), std::move(map));
                                    return true;
                                });
}
