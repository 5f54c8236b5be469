#pragma once
// The few profile fields and list operations the shell uses, with the player-data names, until the
// player-data library is in place; then this file goes and its includes name the real headers.
// Profiles live in memory only here.

#include <string>
#include <vector>

class CUserProfile
{
public:
    std::wstring Name;
    int SystemCursor = 0;
    float SoundVolume = 1.0f;
    float EffectVolume = 1.0f;
    float MusikVolume = 1.0f;
    int Width = 0;
    int Height = 0;
    int Wide = 0;
    int FullScreen = 1;
    std::wstring ReplayMiniGame;
};

class CUserProfiles
{
public:
    int Init();
    int GetCount() const { return static_cast<int>(mProfiles.size()); }
    int GetUser(int index, CUserProfile& out) const;
    // Index of the first profile whose name equals name without regard to case; -1 when none.
    int FindUser(const std::wstring& name, CUserProfile& out) const;
    int AddUser(const CUserProfile& profile);
    void SaveUser(const CUserProfile& profile);

private:
    std::vector<CUserProfile> mProfiles;
};

extern CUserProfile mCurrentProfile;
extern CUserProfile mProfileBackup;
extern CUserProfiles* mUserProfiles;
