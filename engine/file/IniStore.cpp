/*
 * Loads an INI file into memory as a list of lines, answers lookups from that list and rebuilds
 * the file from it. The constructor splits the bytes into a text and a line ending per line, so
 * that Save can join untouched lines again byte for byte. Getters and setters find their line
 * through Locate, which scans the list afresh, so no index has to be kept in step with edits.
 * SetString changes or inserts lines and sets mDirty, which stays set until a Save succeeds.
 */
#include "engine/file/IniStore.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/base/WideFormat.h"
#include "engine/file/UserFolders.h"

#include <algorithm>
#include <filesystem>

namespace qelfile
{
namespace
{
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Strips spaces and tabs only, so a stray '\r' counts as text. The result is a view into s.
std::string_view Trim(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// A missing ']' is accepted and text behind the bracket is ignored: "[Video" and "[ Video ] x"
// both give "Video".
bool ParseSection(std::string_view line, std::string_view& name)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[')
        return false;
    t.remove_prefix(1);
    const std::size_t close = t.find(']');
    name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
    return true;
}

// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". Both results are views into
// the line and become invalid when its text changes.
bool ParseKey(std::string_view line, std::string_view& key, std::string_view& value)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return false;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}
} // namespace

CIniStore::CIniStore(std::string path, EWrites writes)
    : mPath(qelcore::platform::ToRealPath(path)), mWrites(writes)
{
    if (mPath.empty())
        return;
    std::error_code ec;
    if (!std::filesystem::exists(mPath, ec))
    {
        mWritable = qelcore::platform::WriteFileAtomic(mPath, std::string());
        mWriteCount += mWritable ? 1 : 0;
        if (!mWritable)
            QEL_LOG_ERROR(L"Cannot create ini file %S", mPath.c_str());
        return;
    }
    std::optional<std::vector<std::uint8_t>> bytes = qelcore::platform::ReadFileBytes(mPath);
    if (!bytes)
    {
        // mWritable is still false here, so SetString refuses later changes and the unread content
        // survives.
        QEL_LOG_ERROR(L"Cannot read ini file %S; it is left untouched", mPath.c_str());
        return;
    }
    mWritable = true;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Left in place, the mark would keep a "[section]" on the first line from being recognised.
    // mBom makes Save write it back.
    if (text.starts_with(kBom))
    {
        mBom = true;
        text.remove_prefix(kBom.size());
    }
    while (!text.empty())
    {
        // "a=1\r\nb=2" becomes {"a=1", "\r\n"} and {"b=2", ""}. A line break at the very end of
        // the file adds no empty line, because nothing is left to split.
        const std::size_t nl = text.find('\n');
        SLine line;
        if (nl == std::string_view::npos)
        {
            line.text = std::string(text);
            text = {};
        }
        else
        {
            line.text = std::string(text.substr(0, nl));
            line.eol = "\n";
            text.remove_prefix(nl + 1);
            if (!line.text.empty() && line.text.back() == '\r')
            {
                line.text.pop_back();
                line.eol = "\r\n";
            }
        }
        mLines.push_back(std::move(line));
    }
}

CIniStore::~CIniStore()
{
    Flush();
}

// Walks all lines once; an index that stays -1 means "not found". For the lines [A], x=1, [B],
// y=2, [a], z=4, a search for A and z gives sectionLine 0, lastKeyLine 1 and keyLine 5. Keys above
// the first header belong to no section and are not found.
CIniStore::SLocation CIniStore::Locate(const std::string& section, const std::string& key) const
{
    SLocation loc;
    bool inSection = false;
    int occurrences = 0;
    for (int i = 0; i < int(mLines.size()); ++i)
    {
        std::string_view name, k, v;
        if (ParseSection(mLines[std::size_t(i)].text, name))
        {
            inSection = qelcore::StrICmpAscii(name, section) == 0;
            if (inSection && ++occurrences == 1)
                loc.sectionLine = i;
            continue;
        }
        if (!inSection || !ParseKey(mLines[std::size_t(i)].text, k, v))
            continue;
        // Keys of a repeated section are found too; new keys go to the first one.
        if (occurrences == 1)
            loc.lastKeyLine = i;
        if (loc.keyLine < 0 && qelcore::StrICmpAscii(k, key) == 0)
            loc.keyLine = i;
    }
    return loc;
}

bool CIniStore::Find(std::wstring_view section, std::wstring_view key, std::string& value) const
{
    const SLocation loc = Locate(qelcore::WideToUtf8(section), qelcore::WideToUtf8(key));
    if (loc.keyLine < 0)
        return false;
    std::string_view k, v;
    // The result needs no check: Locate sets keyLine only to a line that ParseKey accepted.
    ParseKey(mLines[std::size_t(loc.keyLine)].text, k, v);
    value = std::string(v);
    return true;
}

int CIniStore::GetInt(qelcore::NameArg section, qelcore::NameArg key, int def) const
{
    std::string value;
    if (!Find(section, key, value) || value.empty())
        return def;
    return qelcore::ParseIntC(value);
}

float CIniStore::GetFloat(qelcore::NameArg section, qelcore::NameArg key, float def) const
{
    std::string value;
    if (!Find(section, key, value) || value.empty())
        return def;
    float v = 0.0f;
    // Only OutOfRange leads to def; with any other result v is returned, which starts at 0.
    if (qelcore::ParseFloatChecked(value, v) != qelcore::ENumberParse::OutOfRange)
        return v;
    QEL_LOG_WARNING(L"Ini file %S: [%s] %s=%S is not a finite number; %g is used", mPath.c_str(),
                    std::wstring(section).c_str(), std::wstring(key).c_str(), value.c_str(), double(def));
    return def;
}

// Unlike the number getters, this returns a present but empty value as an empty string, not as
// def.
std::wstring CIniStore::GetString(qelcore::NameArg section, qelcore::NameArg key, qelcore::NameArg def) const
{
    std::string value;
    if (!Find(section, key, value))
        return std::wstring(def);
    return qelcore::Utf8ToWide(value);
}

// Takes the first line ending found, so lines added to a "\r\n" file also end in "\r\n". "\n"
// serves an empty file or a single unterminated line.
std::string CIniStore::NewLineEol() const
{
    for (const SLine& l : mLines)
        if (!l.eol.empty())
            return l.eol;
    return "\n";
}

bool CIniStore::SetString(qelcore::NameArg section, qelcore::NameArg key, qelcore::NameArg value)
{
    if (mPath.empty() || !mWritable)
        return false;
    const std::string sec = qelcore::WideToUtf8(section);
    const std::string k = qelcore::WideToUtf8(key);
    std::string v = qelcore::WideToUtf8(value);
    // A line break inside the value would split it into two lines at the next load.
    std::erase_if(v, [](char c) { return c == '\r' || c == '\n'; });

    const SLocation loc = Locate(sec, k);
    const std::string eol = NewLineEol();
    if (loc.keyLine >= 0)
    {
        SLine& line = mLines[std::size_t(loc.keyLine)];
        std::string_view oldKey, oldValue;
        ParseKey(line.text, oldKey, oldValue);
        if (oldValue == v)
            return true;
        // Keeps the file's spelling of the key but drops the blanks: "  Width = 800" set to 1024
        // becomes "Width=1024". The right side is built in full before the assignment, while
        // oldKey still points into the old text.
        line.text = std::string(oldKey) + "=" + v;
    }
    else if (loc.sectionLine >= 0)
    {
        // With no key in the section lastKeyLine is -1, and the header's index wins. With the
        // header at 4 and the last key at 6 the new line goes to 7, ahead of blank lines or
        // comments that close the section.
        const std::size_t after = std::size_t(std::max(loc.lastKeyLine, loc.sectionLine)) + 1;
        // An unterminated last line needs an ending first, or the new key would be joined to its
        // text.
        if (mLines[after - 1].eol.empty())
            mLines[after - 1].eol = eol;
        mLines.insert(mLines.begin() + std::ptrdiff_t(after), SLine{k + "=" + v, eol});
    }
    else
    {
        if (!mLines.empty())
        {
            if (mLines.back().eol.empty())
                mLines.back().eol = eol;
            // Sets the new section off by one blank line, unless the file already ends in one.
            if (!Trim(mLines.back().text).empty())
                mLines.push_back(SLine{std::string(), eol});
        }
        mLines.push_back(SLine{"[" + sec + "]", eol});
        mLines.push_back(SLine{k + "=" + v, eol});
    }
    mDirty = true;
    // In OnFlush mode true means the change is held in memory. If Save fails, the changed lines
    // stay in memory too.
    return mWrites == EWrites::OnFlush || Save();
}

bool CIniStore::SetInt(qelcore::NameArg section, qelcore::NameArg key, int value)
{
    return SetString(section, key, qelcore::FormatWideStr(L"%d", value));
}

bool CIniStore::SetFloat(qelcore::NameArg section, qelcore::NameArg key, float value)
{
    // SetString compares text, so a stored "0.5" differs from "0.500000" and is rewritten.
    return SetString(section, key, qelcore::FormatWideStr(L"%f", double(value)));
}

bool CIniStore::Flush()
{
    return !mDirty || Save();
}

bool CIniStore::Save()
{
    std::string text;
    if (mBom)
        text += kBom;
    for (const SLine& l : mLines)
        text += l.text + l.eol;
    // A failed write stays pending: the next change or Flush tries again.
    if (qelcore::platform::WriteFileAtomic(mPath, text))
    {
        mDirty = false;
        ++mWriteCount;
        return true;
    }
    QEL_LOG_ERROR(L"Cannot write ini file %S", mPath.c_str());
    return false;
}
} // namespace qelfile
