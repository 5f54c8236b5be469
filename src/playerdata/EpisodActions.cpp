/*
 * Answers questions about an episode's actions by going down one level at a time: the episode's
 * own table, then the scene tables, which in turn look after their regions. The Find methods
 * address exactly one table, whereas HasActionPart and FindPairPart search through all of them.
 * MergeRefs, WriteState and ReadState walk the same tree to carry run counters and saved state.
 */
#include "src/playerdata/EpisodActions.h"

#include "src/playerdata/RecordText.h"

void SEpisodActions::Clear()
{
    Actions.Clear();
    Backs.clear();
}

// Looks only at the scene's own actions; there is no fallback to its regions or to the episode's
// table.
bool SEpisodActions::FindBackAction(std::wstring_view back, std::wstring_view name, SAction*& out)
{
    auto it = Backs.find(back);
    return it != Backs.end() && it->second.FindAction(name, out);
}

bool SEpisodActions::FindBackAction(std::wstring_view back, std::wstring_view name, const SAction*& out) const
{
    auto it = Backs.find(back);
    return it != Backs.end() && it->second.FindAction(name, out);
}

// Both the scene and the region must have a table; a missing one gives false, and none is created.
bool SEpisodActions::FindRegionAction(std::wstring_view back, std::wstring_view region,
                                      std::wstring_view name, SAction*& out)
{
    auto it = Backs.find(back);
    return it != Backs.end() && it->second.FindRegionAction(region, name, out);
}

bool SEpisodActions::FindRegionAction(std::wstring_view back, std::wstring_view region,
                                      std::wstring_view name, const SAction*& out) const
{
    auto it = Backs.find(back);
    return it != Backs.end() && it->second.FindRegionAction(region, name, out);
}

bool SEpisodActions::HasActionPart(std::wstring_view prefix, const wchar_t* part) const
{
    if (Actions.HasActionPart(prefix, part))
        return true;
    for (const auto& [back, table] : Backs)
    {
        if (table.HasActionPart(prefix, part))
            return true;
    }
    return false;
}

// The search order matters here, because the first pair found decides what out receives.
bool SEpisodActions::FindPairPart(std::wstring_view prefix, std::wstring_view name, std::wstring& out) const
{
    if (Actions.FindPairPart(prefix, name, out))
        return true;
    for (const auto& [back, table] : Backs)
    {
        if (table.FindPairPart(prefix, name, out))
            return true;
    }
    return false;
}

void SEpisodActions::MergeRefs(const SEpisodActions& other)
{
    Actions.MergeRefs(other.Actions);
    // Walks this table and only looks things up in other, so scenes known to other alone are not
    // added and scenes missing there keep their counters.
    for (auto& [back, table] : Backs)
    {
        auto it = other.Backs.find(back);
        if (it != other.Backs.end())
            table.MergeRefs(it->second);
    }
}

void SEpisodActions::WriteState(qelcore::ByteWriter& w) const
{
    Actions.WriteState(w);
    playerdata::WriteCount(w, Backs.size());
    for (const auto& [back, table] : Backs)
    {
        // The name comes before the table because ReadState needs it as the key.
        playerdata::WriteTextField(w, 100, back, L"scene name");
        table.WriteState(w);
    }
}

bool SEpisodActions::ReadState(qelcore::ByteReader& r)
{
    // Clearing first means that a failure in the episode's own actions leaves no old scene tables
    // behind.
    Clear();
    if (!Actions.ReadState(r))
        return false;
    // The size given per scene is 100 + 4 + 4 = 108 bytes, the name field and 8 more.
    return playerdata::ReadEach(r, 100 + 4 + 4,
                                [&]
                                {
                                    std::wstring back;
                                    SBackActions table;
                                    if (!playerdata::ReadTextField(r, 100, back) || !table.ReadState(r))
                                        return false;
                                    // A scene name that occurs twice keeps its first table.
                                    Backs.try_emplace(std::move(back), std::move(table));
                                    return true;
                                });
}
