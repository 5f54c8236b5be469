/*
 * Keeps object states in a plain vector and searches it from the front, so insertion order decides
 * which entry answers when several could match. Lookups by two names share Find, while
 * SetObjectState and GetObjectState compare the one exact name inside the entry. Entry pointers
 * handed out point into the vector and last only until entries are added or removed. Write and
 * Read use fixed records, and reading replaces non-finite numbers before an entry is stored.
 */
#include "src/playerdata/BaseSaveInfo.h"

#include "engine/base/Log.h"
#include "src/playerdata/RecordText.h"

#include <cmath>

// Position beats name priority: with entries B, A and the call Find(A, B), the result is B,
// matched through altName at index 0. A null name is never compared.
const SSaveInfoEntry* SBaseSaveInfo::Find(const wchar_t* name, const wchar_t* altName) const
{
    for (const auto& entry : mEntries)
    {
        if ((name && entry.Name == name) || (altName && entry.Name == altName))
            return &entry;
    }
    return nullptr;
}

bool SBaseSaveInfo::FindObjectState(const wchar_t* name, const wchar_t* altName, SSaveInfoEntry*& out,
                                    bool create)
{
    if (const SSaveInfoEntry* found = Find(name, altName))
    {
        // The cast only removes the constness that Find added; this method is not const, so the
        // entries are modifiable.
        out = const_cast<SSaveInfoEntry*>(found);
        return true;
    }
    if (!create)
        return false;
    // An empty string counts as no name here, so a new entry always gets a non-empty one.
    const wchar_t* newName = (name && *name) ? name : (altName && *altName) ? altName : nullptr;
    if (!newName)
        return false;
    // Appending may reallocate the vector, which invalidates entry pointers obtained earlier.
    SSaveInfoEntry& entry = mEntries.emplace_back();
    entry.Name = newName;
    out = &entry;
    return true;
}

bool SBaseSaveInfo::HasObjectState(const wchar_t* name, const wchar_t* altName) const
{
    return Find(name, altName) != nullptr;
}

bool SBaseSaveInfo::SetObjectState(const SSaveInfoEntry& entry)
{
    for (auto& e : mEntries)
    {
        if (e.Name == entry.Name)
        {
            e = entry;
            return true;
        }
    }
    mEntries.push_back(entry);
    return false;
}

bool SBaseSaveInfo::GetObjectState(SSaveInfoEntry& entry) const
{
    for (const auto& e : mEntries)
    {
        if (e.Name == entry.Name)
        {
            entry = e;
            return true;
        }
    }
    return false;
}

bool SBaseSaveInfo::RemoveObjectState(const wchar_t* name, const wchar_t* altName)
{
    const SSaveInfoEntry* found = Find(name, altName);
    if (!found)
        return false;
    // The distance from data() is the entry's index. Erasing closes the gap and keeps the order of
    // the rest, on which Find depends.
    mEntries.erase(mEntries.begin() + (found - mEntries.data()));
    return true;
}

void SBaseSaveInfo::Write(qelcore::ByteWriter& w) const
{
    playerdata::WriteCount(w, mEntries.size());
    for (const auto& e : mEntries)
    {
        // The 100-byte name and seven 4-byte values make 100 + 28 = 128 bytes, which is
        // kRecordBytes.
        playerdata::WriteTextField(w, 100, e.Name, L"object name");
        w.WriteU32(e.SetMask);
        w.WriteU32(e.Bits);
        w.WriteI32(e.Int);
        w.WriteF32(e.Float);
        w.WriteF32(e.Position.x);
        w.WriteF32(e.Position.y);
        w.WriteF32(e.Position.z);
    }
}

namespace
{
// A saved value that is not finite would reach the scene as it is; the object keeps its other values.
void MendNumbers(SSaveInfoEntry& e, std::wstring_view source)
{
    const struct
    {
        float* value;
        const wchar_t* name;
    } fields[] = {{&e.Float, L"Float"},
                  {&e.Position.x, L"Position x"},
                  {&e.Position.y, L"Position y"},
                  {&e.Position.z, L"Position z"}};
    // SetMask is left as it is, so a mended value still counts as stored if it did before.
    for (const auto& f : fields)
    {
        if (std::isfinite(*f.value))
            continue;
        // The warning comes before the overwrite so that it shows the original value; the view is
        // copied because c_str needs a terminated string.
        QEL_LOG_WARNING(L"Profile %s: %s %g of the saved object %s is not finite; 0 is used",
                        std::wstring(source).c_str(), f.name, double(*f.value), e.Name.c_str());
        *f.value = 0.0f;
    }
}
} // namespace

bool SBaseSaveInfo::Read(qelcore::ByteReader& r, std::wstring_view source)
{
    mEntries.clear();
    return playerdata::ReadEach(r, kRecordBytes,
                                [&]
                                {
                                    SSaveInfoEntry e;
                                    // The order has to mirror Write field by field, since nothing
                                    // in the record marks which value comes next.
                                    if (!playerdata::ReadTextField(r, 100, e.Name) || !r.ReadU32(e.SetMask) ||
                                        !r.ReadU32(e.Bits) || !r.ReadI32(e.Int) || !r.ReadF32(e.Float) ||
                                        !r.ReadF32(e.Position.x) || !r.ReadF32(e.Position.y) ||
                                        !r.ReadF32(e.Position.z))
                                        return false;
                                    // Runs after the whole record is read, when the name for the
                                    // warning is known.
                                    MendNumbers(e, source);
                                    mEntries.push_back(std::move(e));
                                    return true;
                                });
}
