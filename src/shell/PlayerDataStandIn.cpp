/*
 * Keeps the profiles in one vector, hands them out as copies, and defines the shell's shared
 * profile globals.
 */
#include "src/shell/PlayerDataStandIn.h"

#include "engine/base/StringUtil.h"

CUserProfile mCurrentProfile;
CUserProfile mProfileBackup;
CUserProfiles* mUserProfiles = nullptr;

int CUserProfiles::Init()
{
    return 1;
}

int CUserProfiles::GetUser(int index, CUserProfile& out) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    out = mProfiles[index];
    return 1;
}

// The result is an index, so 0 is a match here, while GetUser answers 0 for failure. Without a
// match, out stays untouched.
int CUserProfiles::FindUser(const std::wstring& name, CUserProfile& out) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (qelcore::StrICmpUser(mProfiles[i].Name, name) == 0)
        {
            out = mProfiles[i];
            return i;
        }
    }
    return -1;
}

int CUserProfiles::AddUser(const CUserProfile& profile)
{
    mProfiles.push_back(profile);
    return 1;
}

void CUserProfiles::SaveUser(const CUserProfile& profile)
{
    CUserProfile existing;
    // The match ignores case, so saving "anna" replaces "Anna", spelling included.
    int i = FindUser(profile.Name, existing);
    if (i >= 0)
        mProfiles[i] = profile;
    else
        mProfiles.push_back(profile);
}
