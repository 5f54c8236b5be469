#pragma once
// The action table of one scene: the scene's own actions and one table per close-up region. Copies are
// deep; clearing frees the region tables.

#include "engine/base/ByteIO.h"
#include "src/playerdata/ActionMap.h"
#include "src/playerdata/Utf16Less.h"

#include <map>
#include <string>
#include <string_view>

struct SBackActions
{
    SActionMap Actions;
    std::map<std::wstring, SActionMap, Utf16Less> Regions;

    void Clear();

    bool FindAction(std::wstring_view name, SAction*& out) { return Actions.FindAction(name, out); }
    bool FindAction(std::wstring_view name, const SAction*& out) const
    {
        return Actions.FindAction(name, out);
    }
    // False when the region has no table.
    bool FindRegionAction(std::wstring_view region, std::wstring_view name, SAction*& out);
    bool FindRegionAction(std::wstring_view region, std::wstring_view name, const SAction*& out) const;

    // The own table first, then the region tables in name order; the first true answer wins.
    bool HasActionPart(std::wstring_view prefix, const wchar_t* part) const;
    bool FindPairPart(std::wstring_view prefix, std::wstring_view name, std::wstring& out) const;

    // Run counters of the actions, scene and region, that other also has.
    void MergeRefs(const SBackActions& other);

    void WriteState(qelcore::ByteWriter& w) const;
    // Replaces the table; a region whose list is cut short is dropped.
    bool ReadState(qelcore::ByteReader& r);
};
