#pragma once
// The action table of an episode: its own actions and one scene table per scene. Copies are deep, so a
// copy shares nothing with its source; clearing frees the scene tables.

#include "engine/base/ByteIO.h"
#include "src/playerdata/ActionMap.h"
#include "src/playerdata/BackActions.h"
#include "src/playerdata/Utf16Less.h"

#include <map>
#include <string>
#include <string_view>

struct SEpisodActions
{
    SActionMap Actions;
    std::map<std::wstring, SBackActions, Utf16Less> Backs;

    void Clear();

    bool FindAction(std::wstring_view name, SAction*& out) { return Actions.FindAction(name, out); }
    bool FindAction(std::wstring_view name, const SAction*& out) const
    {
        return Actions.FindAction(name, out);
    }
    // False when the scene has no table.
    bool FindBackAction(std::wstring_view back, std::wstring_view name, SAction*& out);
    bool FindBackAction(std::wstring_view back, std::wstring_view name, const SAction*& out) const;
    bool FindRegionAction(std::wstring_view back, std::wstring_view region, std::wstring_view name,
                          SAction*& out);
    bool FindRegionAction(std::wstring_view back, std::wstring_view region, std::wstring_view name,
                          const SAction*& out) const;

    // The own table first, then every scene table in name order, each as SBackActions does.
    bool HasActionPart(std::wstring_view prefix, const wchar_t* part) const;
    bool FindPairPart(std::wstring_view prefix, std::wstring_view name, std::wstring& out) const;

    // Takes the run counter of every action (episode, scene and region) that other also has; the
    // definitions stay, and nothing is added or removed.
    void MergeRefs(const SEpisodActions& other);

    void WriteState(qelcore::ByteWriter& w) const;
    // Replaces the table; a scene whose record is cut short is dropped.
    bool ReadState(qelcore::ByteReader& r);
};
