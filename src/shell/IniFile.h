#pragma once
// game.ini in the user data folder: the video and sound settings and the last player. A thin layer on
// the engine's INI store (UTF-8, C-locale numbers, atomic writes); the file is created when missing.
// One object is one batch: its settings are written together, once, when it goes out of scope (or at
// Flush), and not at all when none changed a value. Without an ini file name every read answers its
// default and nothing is written.

#include "engine/file/IniStore.h"

#include <string>

class CIniFile
{
public:
    // Longest text GetString hands back: a player's name.
    static constexpr std::size_t kMaxString = 259;

    // mUserDataFolder + "\" + mAppConfig's ini file name.
    CIniFile();

    int GetInt(const wchar_t* section, const wchar_t* key, int def) const;
    // An empty or missing value gives def.
    float GetFloat(const wchar_t* section, const wchar_t* key, float def) const;
    // At most kMaxString characters.
    std::wstring GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) const;
    bool SetInt(const wchar_t* section, const wchar_t* key, int value);
    // "%f": six decimals, C locale.
    bool SetFloat(const wchar_t* section, const wchar_t* key, float value);
    bool SetString(const wchar_t* section, const wchar_t* key, const std::wstring& value);
    // Writes the batch now; true when nothing was pending or it was written.
    bool Flush();

    const std::wstring& GetPath() const { return mPath; }

private:
    std::wstring mPath;
    qelfile::CIniStore mStore;
};
