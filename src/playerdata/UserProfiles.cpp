/*
 * Keeps the players' records in memory and in step with their files. LoadAll collects the file
 * names, sorts them and passes each file's bytes through ReadUser, which ends in CheckNumbers; the
 * result becomes a list entry or a bad-file record. Saving runs the other way: WriteUser fills a
 * memory buffer and WriteFile replaces the file with it. An entry without a path gets one from
 * NewPath at its first save and keeps it from then on. Loading has to come before the first save,
 * because a player who is not in the list yet is given a new file beside the old one.
 */
#include "src/playerdata/UserProfiles.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "src/playerdata/ProfileFileName.h"
#include "src/playerdata/RecordText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
using playerdata::ReadEach;
using playerdata::ReadTextField;
using playerdata::WriteCount;
using playerdata::WriteTextField;

CUserProfiles* mUserProfiles = nullptr;

namespace
{
// ReadUser accepts this number alone, so raising it makes LoadAll list every file written before
// as damaged. It has to change whenever the field order or a field size in WriteUser and ReadUser
// does.
constexpr std::int32_t kProfileVersion = 2;

// Cuts spaces only, not tabs or other blanks, and returns a view into the argument, which must
// outlive it. For "  Ann " first is 2 and the last non-space is 4, so 3 characters from index 2
// remain. A name of nothing but spaces gives an empty view.
std::wstring_view TrimSpaces(std::wstring_view s)
{
    const std::size_t first = s.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(L' ') - first + 1);
}

// The one test of name equality here; lookups by name and the file stem checks in IsUserExist all
// go through it, so they agree on letter case.
bool SameName(std::wstring_view a, std::wstring_view b)
{
    return qelcore::StrICmpUser(a, b) == 0;
}

// Writes a count and then one text field of nBytes per string. ReadTextList must be called with
// the same nBytes, or every field after the list is read from the wrong place.
void WriteTextList(qelcore::ByteWriter& w, const std::vector<std::wstring>& list, std::size_t nBytes,
                   const wchar_t* what)
{
    WriteCount(w, list.size());
    for (const auto& text : list)
        WriteTextField(w, nBytes, text, what);
}

// Replaces the list's content. nBytes serves twice: as the size of each field and as the smallest
// record size given to ReadEach. On false the list may hold the strings read so far.
bool ReadTextList(qelcore::ByteReader& r, std::vector<std::wstring>& list, std::size_t nBytes)
{
    list.clear();
    return ReadEach(r, nBytes,
                    [&]
                    {
                        std::wstring text;
                        if (!ReadTextField(r, nBytes, text))
                            return false;
                        list.push_back(std::move(text));
                        return true;
                    });
}

std::wstring PathText(const std::string& path)
{
    return qelcore::Utf8ToWide(path);
}

// The floats of a profile and what a read accepts: finite, and volumes within 0..1.
struct SFloatField
{
    float CUserProfile::*field;
    const wchar_t* name;
    float def;
    bool volume;
};
// Drives CheckNumbers. The defaults repeat the initial values in CUserProfile, so the two have to
// change together, and a float added to the profile is checked only once it has a row here. Timers
// are tested for being finite and nothing else: MusicRestartTime keeps its normal -1.
constexpr SFloatField kFloatFields[] = {
    {&CUserProfile::SoundVolume, L"SoundVolume", 1.0f, true},
    {&CUserProfile::EffectVolume, L"EffectVolume", 1.0f, true},
    {&CUserProfile::MusikVolume, L"MusikVolume", 1.0f, true},
    {&CUserProfile::MusicFadeVolume, L"MusicFadeVolume", 1.0f, true},
    {&CUserProfile::HintTimer, L"HintTimer", 0.0f, false},
    {&CUserProfile::HogHintTimer, L"HogHintTimer", 0.0f, false},
    {&CUserProfile::SkipTimer, L"SkipTimer", 0.0f, false},
    {&CUserProfile::MusicRestartTime, L"MusicRestartTime", -1.0f, false},
};

void CheckNumbers(CUserProfile& p, std::wstring_view source)
{
    // A view need not end in a null character, which the %s of the log calls relies on, so the
    // text is copied.
    const std::wstring file(source);
    for (const SFloatField& f : kFloatFields)
    {
        float& v = p.*f.field;
        float fixed = v;
        // This test has to precede the clamp: NaN compares false with both bounds, so std::clamp
        // would hand it back unchanged.
        if (!std::isfinite(v))
            fixed = f.def;
        else if (f.volume)
            fixed = std::clamp(v, 0.0f, 1.0f);
        // A NaN gets past this line as intended, since it equals nothing, not even itself, and
        // fixed already holds the default.
        if (fixed == v)
            continue;
        QEL_LOG_WARNING(L"Profile %s of %s: %s %g is out of range; %g is used", file.c_str(), p.Name.c_str(),
                        f.name, double(v), double(fixed));
        v = fixed;
    }
    if (p.Difficulty < 0 || p.Difficulty > 2)
    {
        QEL_LOG_WARNING(L"Profile %s of %s: Difficulty %d is out of range; 0 (not chosen) is used",
                        file.c_str(), p.Name.c_str(), int(p.Difficulty));
        p.Difficulty = 0;
    }
}
} // namespace

// Only works out the folder path; nothing on disk is read or created until Init, LoadAll or a
// save.
CUserProfiles::CUserProfiles(std::string userDataFolder)
    : mUsersFolder((fs::path(std::move(userDataFolder)) / "Users").string())
{
    mProfiles.reserve(20);
}

// Writes the copies in the list, so changes to mCurrentProfile that were not handed to SaveUser
// beforehand are not included.
CUserProfiles::~CUserProfiles()
{
    SaveAll();
}

int CUserProfiles::Init()
{
    LoadAll();
    return 1;
}

bool CUserProfiles::EnsureFolder() const
{
    std::error_code ec;
    if (fs::is_directory(mUsersFolder, ec))
        return true;
    // The return value is no use as a test, since it is also false when the folder already exists;
    // the error code tells the cases apart.
    fs::create_directories(mUsersFolder, ec);
    if (ec)
    {
        QEL_LOG_ERROR(L"Cannot create the profile folder %s: %S", PathText(mUsersFolder).c_str(),
                      ec.message().c_str());
        return false;
    }
    return true;
}

// Works in two passes, first gathering and sorting the names and then reading the files, so that
// the list order is settled before a record is added. Records that were listed before are dropped
// without being saved.
void CUserProfiles::LoadAll()
{
    mProfiles.clear();
    std::error_code ec;
    if (!fs::is_directory(mUsersFolder, ec))
    {
        EnsureFolder();
        return;
    }

    struct SFound
    {
        std::wstring folded;
        std::string name;
    };
    std::vector<SFound> found;
    // The error_code forms do not throw. An error while listing ends the loop, and the files found
    // up to then are still loaded.
    for (fs::directory_iterator it(mUsersFolder, ec), end; !ec && it != end; it.increment(ec))
    {
        // Kept apart from ec so that an entry whose type cannot be determined is skipped alone
        // instead of ending the whole listing.
        std::error_code statEc;
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(statEc) || !playerdata::IsProfileFileName(name))
            continue;
        // The folded name is the sort key and the real name breaks ties: "Ann.dat" and "ann.dat"
        // fold alike, so the plain comparison puts "Ann.dat" first each time.
        found.push_back({qelcore::FoldUser(qelcore::Utf8ToWide(name)), name});
    }
    if (ec)
        QEL_LOG_ERROR(L"Cannot list the profile folder %s: %S", PathText(mUsersFolder).c_str(),
                      ec.message().c_str());
    // The first profile is the one chosen at start-up, so the order must not depend on the file system.
    std::sort(found.begin(), found.end(),
              [](const SFound& a, const SFound& b)
              { return a.folded != b.folded ? a.folded < b.folded : a.name < b.name; });

    for (const auto& f : found)
    {
        const std::string path = (fs::path(mUsersFolder) / f.name).string();
        const auto bytes = qelcore::platform::ReadFileBytes(path);
        if (!bytes)
        {
            // Not counted as a bad file, because its content was never seen. It stays on disk, and
            // NewPath avoids its name as long as it exists.
            QEL_LOG_WARNING(L"Profile file %s cannot be opened; skipped", PathText(path).c_str());
            continue;
        }
        // A fresh record for each file, so nothing of one player, nor of a read that failed
        // halfway, reaches the next.
        CUserProfile profile;
        qelcore::ByteReader r(*bytes);
        if (ReadUser(profile, r, PathText(path)))
        {
            // The path is stored as found, so the next save replaces this very file even when the
            // player's name would map to another one.
            mProfiles.push_back({std::move(profile), path});
        }
        else
        {
            QEL_LOG_ERROR(L"Profile file %s is damaged; it is left as it is", PathText(path).c_str());
            mBadFiles.push_back({qelcore::Utf8ToWide(f.name), path});
        }
    }
}

std::vector<std::wstring> CUserProfiles::GetNames() const
{
    std::vector<std::wstring> names;
    for (const auto& e : mProfiles)
        names.push_back(e.Profile.Name);
    return names;
}

int CUserProfiles::GetUser(int index, CUserProfile& out) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    out = mProfiles[static_cast<std::size_t>(index)].Profile;
    return 1;
}

// Takes the first match in list order and compares the name as given, without trimming. The index
// holds only until the list is next reloaded or an entry is erased.
int CUserProfiles::FindIndex(std::wstring_view name) const
{
    for (std::size_t i = 0; i < mProfiles.size(); ++i)
    {
        if (SameName(mProfiles[i].Profile.Name, name))
            return static_cast<int>(i);
    }
    return -1;
}

// When no profile matches, out is left as it was.
int CUserProfiles::FindUser(std::wstring_view name, CUserProfile& out) const
{
    const int index = FindIndex(name);
    if (index >= 0)
        out = mProfiles[static_cast<std::size_t>(index)].Profile;
    return index;
}

// Stricter than FindIndex: it trims both names and also compares file stems, so a name can count
// as taken although FindUser does not find it.
int CUserProfiles::IsUserExist(std::wstring_view name) const
{
    const std::wstring_view wanted = TrimSpaces(name);
    // The stem comes from the trimmed name. When it is empty the two file tests below are skipped
    // and the names alone decide.
    const std::wstring stem = qelcore::Utf8ToWide(playerdata::ProfileFileStem(wanted));
    for (const auto& e : mProfiles)
    {
        const std::wstring_view other = TrimSpaces(e.Profile.Name);
        if (SameName(other, wanted))
            return 1;
        // Two names that would share a file are one name.
        if (!stem.empty() && SameName(qelcore::Utf8ToWide(playerdata::ProfileFileStem(other)), stem))
            return 1;
        // The actual file can differ from what the profile's name maps to, for instance after
        // NewPath added a number, so its stem is compared as well.
        if (!stem.empty() && !e.Path.empty() &&
            SameName(qelcore::Utf8ToWide(fs::path(e.Path).stem().string()), stem))
            return 1;
    }
    return 0;
}

// Neither looks for a duplicate nor writes a file. The path stays empty until a save method asks
// NewPath for one, and a second record of the same name would stay hidden behind the first in
// FindIndex.
int CUserProfiles::AddUser(const CUserProfile& profile)
{
    mProfiles.push_back({profile, {}});
    return 1;
}

// Updates the list first and the file second. If the write fails, the list still holds the new
// state, and SaveAll or the destructor writes it again.
void CUserProfiles::SaveUser(const CUserProfile& profile)
{
    if (!profile.ReplayMiniGame.empty() || profile.Name.empty())
        return;
    const int index = FindIndex(profile.Name);
    SEntry* entry = nullptr;
    if (index >= 0)
    {
        entry = &mProfiles[static_cast<std::size_t>(index)];
        entry->Profile = profile;
    }
    else
    {
        // The pointer is taken from the new element after the list has grown; one taken earlier
        // could dangle, because growing may move the entries.
        entry = &mProfiles.emplace_back(SEntry{profile, {}});
    }
    // The entry is already listed here, but its path is still empty, so NewPath cannot mistake it
    // for the holder of a file.
    if (entry->Path.empty())
        entry->Path = NewPath(profile);
    WriteFile(profile, entry->Path);
}

void CUserProfiles::DeleteUser(std::wstring_view name)
{
    const int index = FindIndex(name);
    if (index < 0)
        return;
    // A reference into the list, valid only up to the erase at the end; the path has to be used
    // before that.
    const SEntry& entry = mProfiles[static_cast<std::size_t>(index)];
    if (!entry.Path.empty())
    {
        // remove also returns false without an error when the file is already gone, which needs no
        // warning.
        std::error_code ec;
        if (!fs::remove(entry.Path, ec) && ec)
            QEL_LOG_WARNING(L"Cannot remove profile file %s: %S", PathText(entry.Path).c_str(),
                            ec.message().c_str());
    }
    mProfiles.erase(mProfiles.begin() + index);
}

// Writes the record passed in but leaves the listed copy alone, unlike SaveUser, so a later
// SaveAll writes the listed copy over it. It does not look at ReplayMiniGame either.
bool CUserProfiles::SaveUserFile(const CUserProfile& profile)
{
    if (profile.Name.empty())
        return false;
    const int index = FindIndex(profile.Name);
    if (index < 0)
        return WriteFile(profile, NewPath(profile));
    SEntry& entry = mProfiles[static_cast<std::size_t>(index)];
    if (entry.Path.empty())
        entry.Path = NewPath(profile);
    return WriteFile(profile, entry.Path);
}

// One failed write does not stop the others; WriteFile logs it and the loop goes on.
void CUserProfiles::SaveAll()
{
    for (auto& entry : mProfiles)
    {
        if (entry.Profile.Name.empty())
            continue;
        if (entry.Path.empty())
            entry.Path = NewPath(entry.Profile);
        WriteFile(entry.Profile, entry.Path);
    }
}

// Tries the plain stem and then numbers from 2 up: with stem "ann", ann.dat, ann_2.dat, ann_3.dat,
// until one is free. The path is only chosen, not reserved, so the caller has to store it in the
// entry before asking for another.
std::string CUserProfiles::NewPath(const CUserProfile& profile) const
{
    const std::string stem = playerdata::ProfileFileStem(profile.Name);
    // The lists are searched as well as the disk, because a path belongs to its entry even while
    // the file itself is missing.
    const auto taken = [&](const std::string& path)
    {
        const auto same = [&](const auto& e) { return e.Path == path; };
        std::error_code ec;
        return std::any_of(mProfiles.begin(), mProfiles.end(), same) ||
               std::any_of(mBadFiles.begin(), mBadFiles.end(), same) || fs::exists(path, ec);
    };
    std::string path = (fs::path(mUsersFolder) / (stem + ".dat")).string();
    for (int n = 2; taken(path); ++n)
        path = (fs::path(mUsersFolder) / (stem + "_" + std::to_string(n) + ".dat")).string();
    return path;
}

// The folder is checked at each write, so one removed while the game runs is created again. False
// means that nothing was replaced.
bool CUserProfiles::WriteFile(const CUserProfile& profile, const std::string& path) const
{
    if (profile.Name.empty() || !EnsureFolder())
        return false;
    // The whole content is built in memory before the file is touched.
    qelcore::ByteWriter w;
    WriteUser(profile, w);
    if (!qelcore::platform::WriteFileAtomic(path, w.Bytes()))
    {
        QEL_LOG_ERROR(L"Profile \"%s\" could not be saved to %s; the previous file is kept",
                      profile.Name.c_str(), PathText(path).c_str());
        return false;
    }
    return true;
}

std::wstring CUserProfiles::GetFirstBadFile() const
{
    return mBadFiles.empty() ? std::wstring() : mBadFiles.front().Name;
}

void CUserProfiles::DeleteFirstBadFile()
{
    if (mBadFiles.empty())
        return;
    std::error_code ec;
    if (!fs::is_directory(mUsersFolder, ec))
    {
        EnsureFolder();
        return;
    }
    // Copied, since the erase below destroys the record it comes from.
    const std::string path = mBadFiles.front().Path;
    // Looks for an unused name, ann.dat.bad, then ann.dat.bad2 and so on, because a rename may
    // replace an existing file and an earlier damaged one would be lost.
    std::string aside = path + ".bad";
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path + ".bad" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec)
        QEL_LOG_WARNING(L"Cannot move the damaged profile file %s aside: %S", PathText(path).c_str(),
                        ec.message().c_str());
    else
        QEL_LOG_INFO(L"Damaged profile file kept as %s", PathText(aside).c_str());
    // Dropped even when the rename failed, so a caller working through the bad files moves on to
    // the next; the file is then found again by a later LoadAll.
    mBadFiles.erase(mBadFiles.begin());
}

// The fields carry no tags, so their order and sizes are the format and ReadUser has to mirror
// them one for one. Each list is a count followed by its records. ExtrasReplay and ReplayMiniGame
// are left out on purpose, as they describe the running screen and not the player's progress.
bool CUserProfiles::WriteUser(const CUserProfile& p, qelcore::ByteWriter& w)
{
    if (p.Name.empty())
        return true;
    w.WriteI32(kProfileVersion);
    WriteTextField(w, 520, p.Name, L"player name");
    WriteTextField(w, 100, p.NameStep, L"step name");
    WriteTextField(w, 100, p.NameEpisod, L"episode name");
    w.WriteI32(p.ShowTutorial);
    w.WriteI32(p.SystemCursor);
    w.WriteF32(p.SoundVolume);
    w.WriteF32(p.EffectVolume);
    w.WriteF32(p.MusikVolume);
    w.WriteI32(p.Width);
    w.WriteI32(p.Height);
    w.WriteI32(p.Wide);
    w.WriteI32(p.FullScreen);
    WriteTextField(w, 60, p.AfterHogPredmet, L"item name");
    p.LogicInfo.Write(w);

    WriteCount(w, p.BackSaveInfos.size());
    for (const auto& [back, info] : p.BackSaveInfos)
    {
        WriteTextField(w, 60, back, L"scene name");
        info.Write(w);
    }
    WriteCount(w, p.Predmets.size());
    for (const auto& item : p.Predmets)
    {
        WriteTextField(w, 80, item.Name, L"item name");
        w.WriteI32(item.Count);
    }
    WriteCount(w, p.Counters.size());
    for (const auto& [key, value] : p.Counters)
    {
        WriteTextField(w, 60, key, L"counter name");
        w.WriteI32(value);
    }
    w.WriteI32(p.Back19ClipFlag);
    WriteTextList(w, p.DnevnikNotes, 60, L"diary note");
    w.WriteI32(p.DnevnikPage);
    WriteTextList(w, p.MapLocations, 60, L"map location");
    WriteTextField(w, 100, p.MapLocation, L"map location");
    WriteCount(w, p.Scrolls.size());
    for (std::int32_t s : p.Scrolls)
        w.WriteI32(s);
    WriteTextField(w, 100, p.PlayingRolik, L"clip name");
    // The order inside the braces is the file order; ReadUser takes the same fields one by one in
    // its last step.
    for (std::int32_t v : {p.Difficulty, p.CollectiblesFound, p.Reserved, p.MapHintState, p.MapOpened,
                           p.MapSwitch1, p.MapSwitch2})
        w.WriteI32(v);
    for (float v : {p.HintTimer, p.HogHintTimer, p.SkipTimer})
        w.WriteF32(v);
    for (std::int32_t v : {p.BonusOpen, p.StoryRoute, p.StoryCompletions, p.WinTextState, p.MusicTrack})
        w.WriteI32(v);
    w.WriteF32(p.MusicFadeVolume);
    w.WriteF32(p.MusicRestartTime);
    WriteTextList(w, p.CompletedMiniGames, 60, L"mini-game key");
    WriteTextList(w, p.SeenRoliki, 60, L"clip name");
    return true;
}

// Reads in stages, each run only if the one before succeeded, because after a failure the position
// in the data means nothing. On false the profile may be partly filled and should be discarded, as
// LoadAll does.
bool CUserProfiles::ReadUser(CUserProfile& p, qelcore::ByteReader& r, std::wstring_view source)
{
    // Has to come first: the scene, item, counter and scroll loops below add to their containers
    // without clearing them.
    p.ResetProgress();
    std::int32_t version = 0;
    if (!r.ReadI32(version) || version != kProfileVersion)
        return false;
    const bool head = ReadTextField(r, 520, p.Name) && ReadTextField(r, 100, p.NameStep) &&
                      ReadTextField(r, 100, p.NameEpisod) && r.ReadI32(p.ShowTutorial) &&
                      r.ReadI32(p.SystemCursor) && r.ReadF32(p.SoundVolume) && r.ReadF32(p.EffectVolume) &&
                      r.ReadF32(p.MusikVolume) && r.ReadI32(p.Width) && r.ReadI32(p.Height) &&
                      r.ReadI32(p.Wide) && r.ReadI32(p.FullScreen) &&
                      ReadTextField(r, 60, p.AfterHogPredmet) && p.LogicInfo.Read(r);
    if (!head)
        return false;

    // Smallest scene: its name, an empty own store and a region count.
    const bool backs = ReadEach(r, 60 + 4 + 4,
                                [&]
                                {
                                    std::wstring back;
                                    SBackSaveInfo info;
                                    if (!ReadTextField(r, 60, back) || !info.Read(r, source))
                                        return false;
                                    // If a scene name occurs twice, the first record stays and the
                                    // later one is read but dropped; counters behave the same way.
                                    // Files written from the maps hold each key once.
                                    p.BackSaveInfos.try_emplace(std::move(back), std::move(info));
                                    return true;
                                });
    // The size is that of one record, an 80-byte name and a 4-byte count, and must match what
    // WriteUser puts out per item.
    const bool items = backs && ReadEach(r, 80 + 4,
                                         [&]
                                         {
                                             SPredmetCount item;
                                             if (!ReadTextField(r, 80, item.Name) || !r.ReadI32(item.Count))
                                                 return false;
                                             p.Predmets.push_back(std::move(item));
                                             return true;
                                         });
    const bool counters = items && ReadEach(r, 60 + 4,
                                            [&]
                                            {
                                                std::wstring key;
                                                std::int32_t value = 0;
                                                if (!ReadTextField(r, 60, key) || !r.ReadI32(value))
                                                    return false;
                                                p.Counters.try_emplace(std::move(key), value);
                                                return true;
                                            });
    const bool lists = counters && r.ReadI32(p.Back19ClipFlag) && ReadTextList(r, p.DnevnikNotes, 60) &&
                       r.ReadI32(p.DnevnikPage) && ReadTextList(r, p.MapLocations, 60) &&
                       ReadTextField(r, 100, p.MapLocation);
    const bool scrolls = lists && ReadEach(r, 4,
                                           [&]
                                           {
                                               std::int32_t s = 0;
                                               if (!r.ReadI32(s))
                                                   return false;
                                               p.Scrolls.push_back(s);
                                               return true;
                                           });
    const bool tail = scrolls && ReadTextField(r, 100, p.PlayingRolik) && r.ReadI32(p.Difficulty) &&
                      r.ReadI32(p.CollectiblesFound) && r.ReadI32(p.Reserved) && r.ReadI32(p.MapHintState) &&
                      r.ReadI32(p.MapOpened) && r.ReadI32(p.MapSwitch1) && r.ReadI32(p.MapSwitch2) &&
                      r.ReadF32(p.HintTimer) && r.ReadF32(p.HogHintTimer) && r.ReadF32(p.SkipTimer) &&
                      r.ReadI32(p.BonusOpen) && r.ReadI32(p.StoryRoute) && r.ReadI32(p.StoryCompletions) &&
                      r.ReadI32(p.WinTextState) && r.ReadI32(p.MusicTrack) && r.ReadF32(p.MusicFadeVolume) &&
                      r.ReadF32(p.MusicRestartTime) && ReadTextList(r, p.CompletedMiniGames, 60) &&
                      ReadTextList(r, p.SeenRoliki, 60);
    // Runs only on a complete record, whose name the warnings quote. Its repairs do not affect the
    // result, so an odd number never turns a readable file into a bad one.
    if (tail)
        CheckNumbers(p, source);
    return tail;
}
