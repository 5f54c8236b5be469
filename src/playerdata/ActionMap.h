#pragma once
// An action table keyed by action name, in UTF-16 code-unit order of the names. Names are unique: a
// second action of a name already present is dropped and the first stays.

#include "engine/base/ByteIO.h"
#include "src/playerdata/Action.h"
#include "src/playerdata/Utf16Less.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

class SActionMap
{
public:
    using Map = std::map<std::wstring, SAction, Utf16Less>;

    // Inserts under name unless it is present; true when inserted.
    bool Insert(const std::wstring& name, SAction action);
    // Exact name lookup; out points at the stored action (the interpreter changes its run counter).
    bool FindAction(std::wstring_view name, SAction*& out);
    bool FindAction(std::wstring_view name, const SAction*& out) const;

    // Is there an action whose name starts with prefix (ASCII case ignored) and, when part is given,
    // holds part as a whole "_"-separated word after the prefix (only its first occurrence counts)?
    bool HasActionPart(std::wstring_view prefix, const wchar_t* part) const;
    // The partner of name in the first action "<prefix>_<a>_<b>" whose pieces pair name with another
    // piece (a gives b, b gives a). out is empty when there is none.
    bool FindPairPart(std::wstring_view prefix, std::wstring_view name, std::wstring& out) const;

    // Every action that other also has takes other's run counter; nothing is added or removed.
    void MergeRefs(const SActionMap& other);

    // Adds the actions of the record (the map is not emptied first), keeping only actions with a line,
    // a block or a Ret of 0. False when the record is cut short.
    bool ReadDat(qelcore::ByteReader& r);
    bool WriteDat(qelcore::ByteWriter& w) const;

    // The saved state: per action its key, name and run counter.
    void WriteState(qelcore::ByteWriter& w) const;
    // Replaces the map with actions that carry only a name and a run counter (Ret 1).
    bool ReadState(qelcore::ByteReader& r);

    Map& GetMap() { return mActions; }
    const Map& GetMap() const { return mActions; }
    std::size_t Size() const { return mActions.size(); }
    bool Empty() const { return mActions.empty(); }
    void Clear() { mActions.clear(); }

private:
    Map mActions;
};
