/*
 * Joins the user data folder and the configured file name into a path and passes reads and writes
 * on to the engine's store for that path. The path is worked out once, in the constructor, so
 * mUserDataFolder and mAppConfig must be filled in before an object is made. While the path is
 * empty, the setters answer false without reaching the store.
 */
#include "src/shell/IniFile.h"

#include "engine/file/UserFolders.h"
#include "src/shell/AppConfig.h"
#include "src/shell/ShellGlobals.h"

namespace
{
std::wstring IniPath()
{
    if (mAppConfig.IniFileName.empty())
        return {};
    // Not cut to a fixed buffer: a cut path would name another file.
    return mUserDataFolder + L"\\" + mAppConfig.IniFileName;
}
} // namespace

// mStore's initialiser reads mPath, which works because the class declares mPath first; swapping
// the two members would break it.
CIniFile::CIniFile()
    : mPath(IniPath()), mStore(mPath.empty() ? std::string() : qelcore::platform::ToRealPath(mPath),
                               qelfile::CIniStore::EWrites::OnFlush)
{
}

int CIniFile::GetInt(const wchar_t* section, const wchar_t* key, int def) const
{
    return mStore.GetInt(section, key, def);
}

float CIniFile::GetFloat(const wchar_t* section, const wchar_t* key, float def) const
{
    return mStore.GetFloat(section, key, def);
}

std::wstring CIniFile::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) const
{
    // A null def counts as empty text.
    std::wstring value = mStore.GetString(section, key, def ? def : L"");
    if (value.size() > kMaxString)
        value.resize(kMaxString);
    return value;
}

bool CIniFile::SetInt(const wchar_t* section, const wchar_t* key, int value)
{
    return !mPath.empty() && mStore.SetInt(section, key, value);
}

bool CIniFile::SetFloat(const wchar_t* section, const wchar_t* key, float value)
{
    return !mPath.empty() && mStore.SetFloat(section, key, value);
}

bool CIniFile::SetString(const wchar_t* section, const wchar_t* key, const std::wstring& value)
{
    return !mPath.empty() && mStore.SetString(section, key, value);
}

bool CIniFile::Flush()
{
    return mStore.Flush();
}
