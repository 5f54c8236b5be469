/*
 * Routes each object-state operation of a scene to one of two places: the scene's own store, or
 * the store of a named region. The region forms get their store through the private Region helper
 * and then make the same call on it as the own forms make on mOwn. Most of the per-value methods
 * are stamped out by a macro, so both forms stay in step with the value list. Write and Read carry
 * the own store first and the regions after it.
 */
#pragma once
// The saved object states of one scene: its own store and one store per close-up region, keyed by the
// region's name. Every store operation has an own form and a region form; a region form creates the
// region's store when it is not listed, for questions as well, so asking leaves an empty store behind.

#include "engine/base/ByteIO.h"
#include "src/playerdata/BaseSaveInfo.h"
#include "src/playerdata/Utf16Less.h"

#include <map>
#include <string>
#include <string_view>

// Holds no lookup rules of its own: matching by name or altName, creation and removal of entries
// are left to SBaseSaveInfo. Regions live in a map, so a store's address holds while other regions
// come and go.
class SBackSaveInfo
{
public:
    // The region's store, inserted empty when missing.
    bool GetRegionSaveInfo(const std::wstring& region, SBaseSaveInfo*& out);
    // Looks the region up without creating it, so this is the way to ask whether a store exists.
    bool HasRegionSaveInfo(std::wstring_view region) const { return mRegions.find(region) != mRegions.end(); }
    // Drops the region with all its object states; an unlisted region is ignored. A pointer
    // obtained from GetRegionSaveInfo for this region is dangling afterwards.
    void RemoveRegionSaveInfo(std::wstring_view region)
    {
        if (auto it = mRegions.find(region); it != mRegions.end())
            mRegions.erase(it);
    }

    // Not const, because Region may have to insert the store; in a new store the answer is false.
    bool HasRegionObjectState(const std::wstring& region, const wchar_t* name, const wchar_t* altName)
    {
        return Region(region).HasObjectState(name, altName);
    }
    bool HasObjectState(const wchar_t* name, const wchar_t* altName) const
    {
        return mOwn.HasObjectState(name, altName);
    }
    // True means an entry of that name was overwritten, false that a copy was appended; false is
    // therefore no failure.
    bool SetRegionObjectState(const std::wstring& region, const SSaveInfoEntry& entry)
    {
        return Region(region).SetObjectState(entry);
    }
    bool SetObjectState(const SSaveInfoEntry& entry) { return mOwn.SetObjectState(entry); }
    // The caller puts the wanted name into entry.Name first; without a match entry keeps what it
    // had.
    bool GetRegionObjectState(const std::wstring& region, SSaveInfoEntry& entry)
    {
        return Region(region).GetObjectState(entry);
    }
    bool GetObjectState(SSaveInfoEntry& entry) const { return mOwn.GetObjectState(entry); }
    // Removes one object's entry; the region's store stays listed even when that was its last
    // entry.
    bool RemoveRegionObjectState(const std::wstring& region, const wchar_t* name, const wchar_t* altName)
    {
        return Region(region).RemoveObjectState(name, altName);
    }
    bool RemoveObjectState(const wchar_t* name, const wchar_t* altName)
    {
        return mOwn.RemoveObjectState(name, altName);
    }

// Produces six methods for one value V of type T: Set, Get and Unset, each in a region form and an
// own form. Only the own Get is const, since the region Get may insert a store. Even the region
// Unset inserts an empty store when the region is unlisted.
#define MERROW_DECLARE_VALUE_OPS(V, T)                                                                       \
    bool SetRegionObject##V(const std::wstring& region, const wchar_t* name, const wchar_t* altName,         \
                            T value)                                                                         \
    {                                                                                                        \
        return Region(region).SetObject##V(name, altName, value);                                            \
    }                                                                                                        \
    bool SetObject##V(const wchar_t* name, const wchar_t* altName, T value)                                  \
    {                                                                                                        \
        return mOwn.SetObject##V(name, altName, value);                                                      \
    }                                                                                                        \
    bool GetRegionObject##V(const std::wstring& region, const wchar_t* name, const wchar_t* altName, T& out) \
    {                                                                                                        \
        return Region(region).GetObject##V(name, altName, out);                                              \
    }                                                                                                        \
    bool GetObject##V(const wchar_t* name, const wchar_t* altName, T& out) const                             \
    {                                                                                                        \
        return mOwn.GetObject##V(name, altName, out);                                                        \
    }                                                                                                        \
    void UnsetRegionObject##V(const std::wstring& region, const wchar_t* name, const wchar_t* altName)       \
    {                                                                                                        \
        Region(region).UnsetObject##V(name, altName);                                                        \
    }                                                                                                        \
    void UnsetObject##V(const wchar_t* name, const wchar_t* altName)                                         \
    {                                                                                                        \
        mOwn.UnsetObject##V(name, altName);                                                                  \
    }
    // Applies the macro to the shared value list, the same list from which SBaseSaveInfo builds
    // the methods called here, so a value added there appears in both classes.
    MERROW_SAVE_INFO_VALUES(MERROW_DECLARE_VALUE_OPS)
#undef MERROW_DECLARE_VALUE_OPS

    // The own block, then the region count and per region its name (60 bytes) and block.
    void Write(qelcore::ByteWriter& w) const;
    // Replaces both; a region whose block is cut short is dropped, a repeated region name keeps the first.
    bool Read(qelcore::ByteReader& r);

    const SBaseSaveInfo& GetOwn() const
    {
        return mOwn;
    }
    // Changes made through this reference act directly on the scene's own store.
    SBaseSaveInfo& GetOwn()
    {
        return mOwn;
    }
    // Read-only, for walking the regions in key order without inserting any.
    const std::map<std::wstring, SBaseSaveInfo, Utf16Less>& GetRegions() const
    {
        return mRegions;
    }

private:
    // The one place where region stores come into being: operator[] inserts an empty store for an
    // unknown name. It needs a real std::wstring as key, which is why the region forms take one
    // instead of a view.
    SBaseSaveInfo& Region(const std::wstring& region)
    {
        return mRegions[region];
    }

    // Sorted by Utf16Less, which also fixes the order in which Write puts out the regions.
    std::map<std::wstring, SBaseSaveInfo, Utf16Less> mRegions;
    // The states that belong to the scene itself, outside its regions.
    SBaseSaveInfo mOwn;
};
