/*
 * Copies, resets and queries player profiles, and defines two global ones. The copy constructor
 * goes through the assignment operator, which lists the fields by hand, so a new field has to be
 * added there and, if it belongs to one playthrough, to ResetProgress too. Items and the other
 * named lists are searched by exact name, while saved scene state is reached by scene first and
 * then by region.
 */
#include "src/playerdata/UserProfile.h"

#include <algorithm>

CUserProfile mCurrentProfile;
CUserProfile mProfileBackup;

CUserProfile::CUserProfile(const CUserProfile& other)
{
    *this = other;
    // Assignment leaves ExtrasReplay alone, so a profile assigned to keeps its own value; a newly
    // built copy starts at 0.
    ExtrasReplay = 0;
}

CUserProfile& CUserProfile::operator=(const CUserProfile& other)
{
    if (this == &other)
        return *this;
    Name = other.Name;
    NameStep = other.NameStep;
    NameEpisod = other.NameEpisod;
    // A profile copy is the whole record: unlike an episode start, it takes the end counter too.
    LogicInfo = other.LogicInfo;
    LogicInfo.End = other.LogicInfo.End;
    BackSaveInfos = other.BackSaveInfos;
    Predmets = other.Predmets;
    Counters = other.Counters;
    SoundVolume = other.SoundVolume;
    EffectVolume = other.EffectVolume;
    MusikVolume = other.MusikVolume;
    ShowTutorial = other.ShowTutorial;
    SystemCursor = other.SystemCursor;
    Width = other.Width;
    Height = other.Height;
    Wide = other.Wide;
    FullScreen = other.FullScreen;
    AfterHogPredmet = other.AfterHogPredmet;
    Back19ClipFlag = other.Back19ClipFlag;
    DnevnikNotes = other.DnevnikNotes;
    DnevnikPage = other.DnevnikPage;
    MapLocations = other.MapLocations;
    MapLocation = other.MapLocation;
    Scrolls = other.Scrolls;
    PlayingRolik = other.PlayingRolik;
    Difficulty = other.Difficulty;
    CollectiblesFound = other.CollectiblesFound;
    Reserved = other.Reserved;
    MapHintState = other.MapHintState;
    MapOpened = other.MapOpened;
    MapSwitch1 = other.MapSwitch1;
    MapSwitch2 = other.MapSwitch2;
    HintTimer = other.HintTimer;
    HogHintTimer = other.HogHintTimer;
    SkipTimer = other.SkipTimer;
    BonusOpen = other.BonusOpen;
    StoryRoute = other.StoryRoute;
    StoryCompletions = other.StoryCompletions;
    WinTextState = other.WinTextState;
    MusicTrack = other.MusicTrack;
    MusicFadeVolume = other.MusicFadeVolume;
    MusicRestartTime = other.MusicRestartTime;
    ReplayMiniGame = other.ReplayMiniGame;
    CompletedMiniGames = other.CompletedMiniGames;
    SeenRoliki = other.SeenRoliki;
    return *this;
}

// Clears what belongs to one playthrough. Name, the volumes, the display settings, Difficulty,
// BonusOpen, StoryCompletions, CompletedMiniGames and SeenRoliki are not touched and carry over
// into the next one.
void CUserProfile::ResetProgress()
{
    NameEpisod.clear();
    NameStep.clear();
    LogicInfo.Clear();
    BackSaveInfos.clear();
    Predmets.clear();
    Counters.clear();
    Back19ClipFlag = 0;
    AfterHogPredmet.clear();
    DnevnikNotes.clear();
    DnevnikPage = 0;
    MapLocations.clear();
    Scrolls.clear();
    MapLocation.clear();
    PlayingRolik.clear();
    HintTimer = 0.0f;
    HogHintTimer = 0.0f;
    SkipTimer = 0.0f;
    CollectiblesFound = 0;
    Reserved = 0;
    MapHintState = 0;
    MapOpened = 0;
    StoryRoute = 0;
    // These three do not restart at 0, so zeroing them with the rest would give a different state.
    MusicFadeVolume = 1.0f;
    MusicRestartTime = -1.0f;
    MusicTrack = -1;
}

// An entry with a count of 0 still makes this true, since only the name is compared.
bool CUserProfile::HasPredmet(std::wstring_view name) const
{
    return std::any_of(Predmets.begin(), Predmets.end(),
                       [&](const SPredmetCount& p) { return p.Name == name; });
}

// Sets the count instead of adding to it: with 2 stored, a call with 3 leaves 3. A known name
// keeps its place in the list, a new one goes to the end, and the result is 1 in both cases.
int CUserProfile::AddPredmet(const std::wstring& name, std::int32_t count)
{
    auto it = std::find_if(Predmets.begin(), Predmets.end(),
                           [&](const SPredmetCount& p) { return p.Name == name; });
    if (it != Predmets.end())
        it->Count = count;
    else
        Predmets.push_back({name, count});
    return 1;
}

// Drops the entry whatever its count, along with any duplicates of the name; the result is 1 even
// if several went, and 0 when none matched.
int CUserProfile::RemovePredmet(std::wstring_view name)
{
    const auto removed = std::erase_if(Predmets, [&](const SPredmetCount& p) { return p.Name == name; });
    return removed > 0 ? 1 : 0;
}

bool CUserProfile::HasPlayedMiniGame(std::wstring_view key) const
{
    return std::find(CompletedMiniGames.begin(), CompletedMiniGames.end(), key) != CompletedMiniGames.end();
}

bool CUserProfile::HasSeenRolik(std::wstring_view name) const
{
    return std::find(SeenRoliki.begin(), SeenRoliki.end(), name) != SeenRoliki.end();
}

// Looks without creating anything: for an unlisted scene the answer is false and no region is
// asked for.
bool CUserProfile::HasRegionSaveInfo(std::wstring_view back, std::wstring_view region) const
{
    auto it = BackSaveInfos.find(back);
    return it != BackSaveInfos.end() && it->second.HasRegionSaveInfo(region);
}

SBaseSaveInfo& CUserProfile::GetRegionSaveInfo(const std::wstring& back, const std::wstring& region)
{
    SBaseSaveInfo* store = nullptr;
    // This call must set store for known and new regions alike, as a returned reference cannot
    // report a missing one.
    GetBackSaveInfo(back).GetRegionSaveInfo(region, store);
    return *store;
}

void CUserProfile::RemoveBackSaveInfo(std::wstring_view back)
{
    // Erasing through the iterator spares a second lookup; an unlisted scene changes nothing.
    if (auto it = BackSaveInfos.find(back); it != BackSaveInfos.end())
        BackSaveInfos.erase(it);
}

// The scene's own entry stays in the map, even when its last region is removed.
void CUserProfile::RemoveRegionSaveInfo(std::wstring_view back, std::wstring_view region)
{
    if (auto it = BackSaveInfos.find(back); it != BackSaveInfos.end())
        it->second.RemoveRegionSaveInfo(region);
}
