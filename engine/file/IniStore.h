#pragma once
// A UTF-8 INI file with the behaviour of the Windows private-profile calls the game was written
// against. Reads come from memory. A Set that changes the text writes the whole file (atomically) at
// once, or, for a store made with EWrites::OnFlush, at Flush or destruction: one write for a batch of
// settings, none when nothing changed. Only the changed lines differ: every other section, key,
// comment, blank line and their order stay as they were. Section and key names compare without regard to
// ASCII case; the first matching key of the first matching section wins. Lines are "[section]", "key=value"
// (blanks around both trimmed) and ";" comments; any other line is kept and ignored. Numbers use the C
// locale. An empty path makes a store that answers every read with its default and writes nothing.

#include "engine/base/NameArg.h"

#include <string>
#include <string_view>
#include <vector>

namespace qelfile
{
class CIniStore
{
public:
    enum class EWrites
    {
        Immediate, // each Set that changes something writes the file
        OnFlush,   // changes are written by Flush, or when the store is destroyed
    };

    // path: a real UTF-8 path ('\' also separates). A missing file is created empty. An existing file
    // that cannot be read is logged and never written over.
    explicit CIniStore(std::string path, EWrites writes = EWrites::Immediate);
    ~CIniStore();
    CIniStore(const CIniStore&) = delete;
    CIniStore& operator=(const CIniStore&) = delete;

    // Missing key (or an empty value) -> def; otherwise the leading decimal or 0x-hex integer, 0 when
    // there is none.
    int GetInt(qelcore::NameArg section, qelcore::NameArg key, int def) const;
    // Missing key or empty value -> def; otherwise the leading decimal number, 0 when there is none.
    // A number beyond a float's range ("1e309") gives def, with a warning naming the file and the key.
    float GetFloat(qelcore::NameArg section, qelcore::NameArg key, float def) const;
    // Missing key -> def; otherwise the value, whatever its length.
    std::wstring GetString(qelcore::NameArg section, qelcore::NameArg key, qelcore::NameArg def) const;

    // Replace the key's value or add the key (at the end of its section, or in a new section at the end
    // of the file). Line breaks in the value are dropped. A value the file already holds changes
    // nothing and writes nothing. False when the change could not be written (at once) or cannot be
    // (the store is not writable).
    bool SetString(qelcore::NameArg section, qelcore::NameArg key, qelcore::NameArg value);
    bool SetInt(qelcore::NameArg section, qelcore::NameArg key, int value);
    // Written with "%f": six decimals.
    bool SetFloat(qelcore::NameArg section, qelcore::NameArg key, float value);

    // Writes the pending changes; true when there were none or they were written.
    bool Flush();
    // Whole-file writes this store made (the creation of a missing file included).
    int GetWriteCount() const { return mWriteCount; }

    const std::string& GetPath() const { return mPath; }

private:
    struct SLine
    {
        std::string text;
        std::string eol; // "\n", "\r\n" or empty for a last line without a line break
    };
    struct SLocation
    {
        int keyLine = -1;     // the line of the key
        int sectionLine = -1; // the header of the first matching section
        int lastKeyLine = -1; // the last key line of that section
    };

    SLocation Locate(const std::string& section, const std::string& key) const;
    bool Find(std::wstring_view section, std::wstring_view key, std::string& value) const;
    std::string NewLineEol() const;
    bool Save();

    std::string mPath;
    EWrites mWrites = EWrites::Immediate;
    bool mDirty = false;
    int mWriteCount = 0;
    bool mWritable = false;
    bool mBom = false;
    std::vector<SLine> mLines;
};
} // namespace qelfile
