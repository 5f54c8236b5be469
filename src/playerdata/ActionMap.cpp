/*
 * Keeps actions in a map ordered by name, and searches those names both exactly and by their
 * underscore-separated words. ReadDat adds whole actions from a record, while ReadState rebuilds
 * the map with names and run counters alone; MergeRefs can then carry such counters over to a map
 * that holds the full actions. Both readers go through Insert, so the first action of a name wins.
 */
#include "src/playerdata/ActionMap.h"

#include "engine/base/StringUtil.h"
#include "src/playerdata/RecordText.h"

#include <vector>

namespace
{
bool StartsWithAsciiNoCase(std::wstring_view name, std::wstring_view prefix)
{
    return name.size() >= prefix.size() && qelcore::StrICmpAscii(name.substr(0, prefix.size()), prefix) == 0;
}

// Pieces between runs of '_': leading and inner runs give no empty pieces, a trailing run gives one empty
// last piece (the splitter the pair names were written for).
std::vector<std::wstring_view> SplitAtUnderscores(std::wstring_view text)
{
    // For example, "_a__b" gives "a" and "b", while "a_b_" gives "a", "b" and an empty piece. The
    // pieces are views, so the text must outlive them.
    std::vector<std::wstring_view> pieces;
    std::size_t i = text.find_first_not_of(L'_');
    while (i != std::wstring_view::npos)
    {
        const std::size_t end = text.find(L'_', i);
        pieces.push_back(text.substr(i, end == std::wstring_view::npos ? std::wstring_view::npos : end - i));
        if (end == std::wstring_view::npos)
            break;
        i = text.find_first_not_of(L'_', end);
        if (i == std::wstring_view::npos)
            pieces.emplace_back();
    }
    return pieces;
}

// With "act_door_key", from 3 and part "key", the match is at 9, has '_' at 8 and ends at the
// name's length 12, so it counts. The '_' in front may itself belong to the prefix.
bool HoldsPart(std::wstring_view name, std::size_t from, std::wstring_view part)
{
    const std::size_t at = name.find(part, from);
    // at is 0 just when the search starts at 0, and the test keeps name[at - 1] inside the text.
    if (at == std::wstring_view::npos || at == 0 || name[at - 1] != L'_')
        return false;
    const std::size_t after = at + part.size();
    return after == name.size() || name[after] == L'_';
}
} // namespace

bool SActionMap::Insert(const std::wstring& name, SAction action)
{
    return mActions.try_emplace(name, std::move(action)).second;
}

bool SActionMap::FindAction(std::wstring_view name, SAction*& out)
{
    auto it = mActions.find(name);
    if (it == mActions.end())
        return false;
    // The pointer stays valid while other actions are inserted, since std::map doesn't move its
    // nodes; erasing this action or clearing the map ends it.
    out = &it->second;
    return true;
}

bool SActionMap::FindAction(std::wstring_view name, const SAction*& out) const
{
    auto it = mActions.find(name);
    if (it == mActions.end())
        return false;
    out = &it->second;
    return true;
}

bool SActionMap::HasActionPart(std::wstring_view prefix, const wchar_t* part) const
{
    for (const auto& [name, action] : mActions)
    {
        if (!StartsWithAsciiNoCase(name, prefix))
            continue;
        if (!part || HoldsPart(name, prefix.size(), part))
            return true;
    }
    return false;
}

// With prefix "use" and name "door", "use_key_door" splits into "key" and "door" and gives "key".
// The prefix must come without its trailing '_', because the separator is searched for after it.
// name must not view out's own text, which is cleared first.
bool SActionMap::FindPairPart(std::wstring_view prefix, std::wstring_view name, std::wstring& out) const
{
    out.clear();
    for (const auto& [key, action] : mActions)
    {
        // Taking substr of a view keeps the pieces pointing into the stored key; substr of the
        // wstring would make a temporary that dies before they are used.
        const std::wstring_view actionName = key;
        if (!StartsWithAsciiNoCase(actionName, prefix))
            continue;
        const std::size_t sep = actionName.find(L'_', prefix.size());
        if (sep == std::wstring_view::npos)
            continue;
        const auto pieces = SplitAtUnderscores(actionName.substr(sep + 1));
        // "use_key_" also has two pieces, the last one empty, so the return value and not an empty
        // out tells whether a pair was found.
        if (pieces.size() != 2)
            continue;
        if (pieces[0] == name)
        {
            out = pieces[1];
            return true;
        }
        if (pieces[1] == name)
        {
            out = pieces[0];
            return true;
        }
    }
    return false;
}

void SActionMap::MergeRefs(const SActionMap& other)
{
    for (auto& [name, action] : mActions)
    {
        auto it = other.mActions.find(name);
        // Just the counter is copied; Ret, the lines and the blocks stay this map's own.
        if (it != other.mActions.end())
            action.Ref = it->second.Ref;
    }
}

bool SActionMap::ReadDat(qelcore::ByteReader& r)
{
    return playerdata::ReadEach(r, SAction::kMinDatBytes,
                                [&]
                                {
                                    SAction action;
                                    if (!action.ReadDat(r))
                                        return false;
                                    // An action with no lines or blocks and Ret 1 is dropped, but
                                    // one with Ret 0 is kept. A dropped action still returns true
                                    // so that reading goes on, and its name stays free for a later
                                    // one.
                                    if (!action.Lines.empty() || !action.Ifs.empty() || action.Ret == 0)
                                    {
                                        // The name is copied first because moving action into
                                        // Insert's parameter could empty action.Name while Insert
                                        // still refers to it.
                                        const std::wstring name = action.Name;
                                        Insert(name, std::move(action));
                                    }
                                    return true;
                                });
}

bool SActionMap::WriteDat(qelcore::ByteWriter& w) const
{
    return playerdata::WriteEach(w, mActions,
                                 [&](const Map::value_type& entry) { return entry.second.WriteDat(w); });
}

void SActionMap::WriteState(qelcore::ByteWriter& w) const
{
    playerdata::WriteCount(w, mActions.size());
    for (const auto& [key, action] : mActions)
    {
        // The key is stored beside the action's own name because Insert doesn't require the two to
        // be equal.
        playerdata::WriteTextField(w, 100, key, L"action name");
        action.WriteState(w);
    }
}

bool SActionMap::ReadState(qelcore::ByteReader& r)
{
    // The old actions are gone even when the read then fails.
    mActions.clear();
    return playerdata::ReadEach(r, 100 + SAction::kStateBytes,
                                [&]
                                {
                                    std::wstring key;
                                    SAction action;
                                    if (!playerdata::ReadTextField(r, 100, key) || !action.ReadState(r))
                                        return false;
                                    Insert(key, std::move(action));
                                    return true;
                                });
}
