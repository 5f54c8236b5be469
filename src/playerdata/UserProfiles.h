#pragma once
// The list of every player's profile and the owner of the profile files: one file per profile in the
// folder "Users" of the user data folder. Files are replaced atomically, so a crash during a save leaves
// the previous file; a file that cannot be read is reported as bad and left on disk. The records in the
// list are copies; the game works on mCurrentProfile and hands it to SaveUser to store it.
//
// Player names compare ignoring case (simple case folding). Each listed profile remembers the file it
// came from, and saving and deleting go through that file, so names that differ in letter case from
// their file, and files whose names only differ in letter case, are handled.

#include "engine/base/ByteIO.h"
#include "src/playerdata/UserProfile.h"

#include <string>
#include <string_view>
#include <vector>

class CUserProfiles
{
public:
    // userDataFolder is a real UTF-8 path; the profiles live in its subfolder "Users".
    explicit CUserProfiles(std::string userDataFolder);
    // Writes every profile once more.
    ~CUserProfiles();
    CUserProfiles(const CUserProfiles&) = delete;
    CUserProfiles& operator=(const CUserProfiles&) = delete;

    // LoadAll; 1.
    int Init();
    // Replaces the list with the profiles of the Users folder ("*.dat" in any letter case), sorted by
    // file name ignoring case; unreadable files go to the bad-file list. Creates a missing folder.
    void LoadAll();

    int GetCount() const { return static_cast<int>(mProfiles.size()); }
    std::vector<std::wstring> GetNames() const;
    // 1 and the profile at index assigned to out; 0 (out untouched) for an index out of range.
    int GetUser(int index, CUserProfile& out) const;
    // The index of the first profile of the name (ignoring case, no trimming), assigned to out; -1 when none.
    int FindUser(std::wstring_view name, CUserProfile& out) const;
    // 1 when the name, with leading and trailing spaces removed, is taken: a profile has that name
    // ignoring case, or its file name is the one this name would map to.
    int IsUserExist(std::wstring_view name) const;
    // Appends a copy; 1.
    int AddUser(const CUserProfile& profile);
    // Stores the profile over the one of the same name (ignoring case) or as a new one, and writes its
    // file. Nothing while a mini-game replay runs (ReplayMiniGame set) or for an empty name.
    void SaveUser(const CUserProfile& profile);
    // Removes the first profile of the name (ignoring case) and its file.
    void DeleteUser(std::wstring_view name);
    // Writes the file of the profile through the file of the listed profile of that name (a profile not
    // listed goes to a new file); false, with a logged error, when it could not be written. Never writes
    // for an empty name.
    bool SaveUserFile(const CUserProfile& profile);
    void SaveAll();

    // The profile file's content; an empty name writes nothing. Answers true.
    static bool WriteUser(const CUserProfile& profile, qelcore::ByteWriter& w);
    // Resets the profile's progress and reads it; false on another version than 2 or a short read.
    // A number out of its range does not lose the profile: a volume is clamped to 0..1, a difficulty
    // other than 0..2 and a float that is not finite take their defaults, each with a warning naming
    // source (the file) and the field.
    static bool ReadUser(CUserProfile& profile, qelcore::ByteReader& r,
                         std::wstring_view source = L"profile");

    bool HasBadFiles() const { return !mBadFiles.empty(); }
    // The file name (without folder) of the first bad file; only called when there is one.
    std::wstring GetFirstBadFile() const;
    // Drops the first bad file from the list once the player has been told. The file is not deleted: it
    // is renamed to "<file>.bad" (or "<file>.bad2" ...) so that it is not listed again.
    void DeleteFirstBadFile();

private:
    struct SEntry
    {
        CUserProfile Profile;
        // The file the profile came from or was first saved to; empty until then.
        std::string Path;
    };
    struct SBadFile
    {
        std::wstring Name;
        std::string Path;
    };

    int FindIndex(std::wstring_view name) const;
    bool EnsureFolder() const;
    // A path in the Users folder for a profile that has no file yet, taking no file another profile, a bad
    // file or anything else on disk holds.
    std::string NewPath(const CUserProfile& profile) const;
    bool WriteFile(const CUserProfile& profile, const std::string& path) const;

    std::string mUsersFolder;
    std::vector<SEntry> mProfiles;
    std::vector<SBadFile> mBadFiles;
};

extern CUserProfiles* mUserProfiles;
