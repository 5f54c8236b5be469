#pragma once
// The saved object states of one scene or one close-up region, in insertion order. Objects are addressed
// by two names (the model name and the hit-model name), either of which may be null; the first entry
// named like either one is the object's.

#include "engine/base/ByteIO.h"
#include "src/playerdata/SaveInfoEntry.h"

#include <cstddef>
#include <string_view>
#include <vector>

class SBaseSaveInfo
{
public:
    // The entry of the object; with create, a new one is appended when there is none, named name when
    // it is given and not empty, else altName. False when nothing is found or created.
    bool FindObjectState(const wchar_t* name, const wchar_t* altName, SSaveInfoEntry*& out, bool create);
    bool HasObjectState(const wchar_t* name, const wchar_t* altName) const;
    // The entry named exactly like entry takes its name and values (true); else a copy is appended (false).
    bool SetObjectState(const SSaveInfoEntry& entry);
    // Copies the entry named exactly like entry into it; false when there is none.
    bool GetObjectState(SSaveInfoEntry& entry) const;
    bool RemoveObjectState(const wchar_t* name, const wchar_t* altName);

    // Per value: Set stores it, creating the entry (false only without a usable name); Get answers true
    // whenever the object has an entry and writes out only when that value is stored, so callers preset
    // out; Unset forgets it and removes an entry left with nothing stored.
#define MERROW_DECLARE_VALUE_OPS(V, T)                                                                       \
    bool SetObject##V(const wchar_t* name, const wchar_t* altName, T value)                                  \
    {                                                                                                        \
        return SetValue<ESaveValue::V>(name, altName, value);                                                \
    }                                                                                                        \
    bool GetObject##V(const wchar_t* name, const wchar_t* altName, T& out) const                             \
    {                                                                                                        \
        return GetValue<ESaveValue::V>(name, altName, out);                                                  \
    }                                                                                                        \
    void UnsetObject##V(const wchar_t* name, const wchar_t* altName)                                         \
    {                                                                                                        \
        UnsetValue<ESaveValue::V>(name, altName);                                                            \
    }
    MERROW_SAVE_INFO_VALUES(MERROW_DECLARE_VALUE_OPS)
#undef MERROW_DECLARE_VALUE_OPS

    template <ESaveValue V> bool SetValue(const wchar_t* name, const wchar_t* altName, SaveValueType<V> value)
    {
        SSaveInfoEntry* entry = nullptr;
        if (!FindObjectState(name, altName, entry, true))
            return false;
        entry->Set<V>(value);
        return true;
    }
    template <ESaveValue V>
    bool GetValue(const wchar_t* name, const wchar_t* altName, SaveValueType<V>& out) const
    {
        const SSaveInfoEntry* entry = Find(name, altName);
        if (!entry)
            return false;
        entry->Get<V>(out);
        return true;
    }
    template <ESaveValue V> void UnsetValue(const wchar_t* name, const wchar_t* altName)
    {
        SSaveInfoEntry* entry = nullptr;
        if (!FindObjectState(name, altName, entry, false))
            return;
        entry->Unset<V>();
        if (entry->SetMask == 0)
            mEntries.erase(mEntries.begin() + (entry - mEntries.data()));
    }

    // The block of the profile file: a count and 128-byte records.
    void Write(qelcore::ByteWriter& w) const;
    // Replaces the entries; records read before a short read stay.
    // A Float or Position that is not finite becomes 0, with a warning naming source and the object.
    bool Read(qelcore::ByteReader& r, std::wstring_view source = L"profile");

    const std::vector<SSaveInfoEntry>& GetEntries() const
    {
        return mEntries;
    }
    bool Empty() const
    {
        return mEntries.empty();
    }

    static constexpr std::size_t kRecordBytes = 128;

private:
    const SSaveInfoEntry* Find(const wchar_t* name, const wchar_t* altName) const;

    std::vector<SSaveInfoEntry> mEntries;
};
