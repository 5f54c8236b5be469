#pragma once
// Everything the game keeps about one player: name, story position and task state, the saved object
// states of every visited scene, inventory, options, diary, map and collection progress, recharge timers,
// music position and the extras unlocks. A plain value type: copies are deep.
//
// mCurrentProfile is the current player's record, read and written directly while the game runs; the
// profile list (CUserProfiles) holds copies and learns of changes only through SaveUser. mProfileBackup
// keeps the current record while a mini-game is replayed from the extras screen.

#include "src/playerdata/BackSaveInfo.h"
#include "src/playerdata/LogicInfo.h"
#include "src/playerdata/Utf16Less.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

struct SPredmetCount
{
    std::wstring Name;
    std::int32_t Count = 0;
};

class CUserProfile
{
public:
    std::wstring Name;
    std::wstring NameStep;
    std::wstring NameEpisod;
    SLogicInfo LogicInfo;
    // Per scene name (exact); a close-up region stores under its parent scene's entry.
    std::map<std::wstring, SBackSaveInfo, Utf16Less> BackSaveInfos;
    std::vector<SPredmetCount> Predmets;
    std::map<std::wstring, std::int32_t, Utf16Less> Counters;
    float SoundVolume = 1.0f;
    float EffectVolume = 1.0f;
    float MusikVolume = 1.0f;
    std::int32_t ShowTutorial = 1;
    std::int32_t SystemCursor = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Wide = 0;
    std::int32_t FullScreen = 0;
    std::wstring AfterHogPredmet;
    std::int32_t Back19ClipFlag = 0;
    std::vector<std::wstring> DnevnikNotes;
    std::int32_t DnevnikPage = 0;
    std::vector<std::wstring> MapLocations;
    std::wstring MapLocation;
    std::vector<std::int32_t> Scrolls;
    std::wstring PlayingRolik;
    std::int32_t Difficulty = 0; // 0 not chosen, 1 casual, 2 expert
    std::int32_t CollectiblesFound = 0;
    std::int32_t Reserved = 0; // unused; keeps the file layout
    std::int32_t MapHintState = 0;
    std::int32_t MapOpened = 0;
    std::int32_t MapSwitch1 = 1;
    std::int32_t MapSwitch2 = 1;
    float HintTimer = 0.0f;
    float HogHintTimer = 0.0f;
    float SkipTimer = 0.0f;
    std::int32_t BonusOpen = 0;
    std::int32_t StoryRoute = 0; // 0 none, 1 main story, 2 bonus chapter
    std::int32_t StoryCompletions = 0;
    std::int32_t WinTextState = 0;
    std::int32_t MusicTrack = -1;
    float MusicFadeVolume = 1.0f;
    float MusicRestartTime = -1.0f;
    // Not in the file: the extras screen is open (progress is not saved meanwhile) ...
    std::int32_t ExtrasReplay = 0;
    // ... and the mini-game replayed from it; while set the profile is never saved.
    std::wstring ReplayMiniGame;
    std::vector<std::wstring> CompletedMiniGames;
    std::vector<std::wstring> SeenRoliki;

    CUserProfile() = default;
    // Every field; ExtrasReplay belongs to the screen, not to the record: a copy starts at 0 and an
    // assignment keeps the receiver's.
    CUserProfile(const CUserProfile& other);
    CUserProfile& operator=(const CUserProfile& other);

    // The new-game reset: story position, task state, scene states, inventory, diary, map and timers go;
    // name, options, difficulty, map switches, completions and the extras unlocks stay.
    void ResetProgress();

    bool HasPredmet(std::wstring_view name) const;
    // Updates the count of the first entry of the name, else appends one; 1.
    int AddPredmet(const std::wstring& name, std::int32_t count);
    // Removes every entry of the name; 1 when one was removed, else 0.
    int RemovePredmet(std::wstring_view name);
    bool HasPlayedMiniGame(std::wstring_view key) const;
    bool HasSeenRolik(std::wstring_view name) const;

    // Per-scene stores. The getters insert what is missing.
    bool HasBackSaveInfo(std::wstring_view back) const
    {
        return BackSaveInfos.find(back) != BackSaveInfos.end();
    }
    bool HasRegionSaveInfo(std::wstring_view back, std::wstring_view region) const;
    SBackSaveInfo& GetBackSaveInfo(const std::wstring& back) { return BackSaveInfos[back]; }
    SBaseSaveInfo& GetRegionSaveInfo(const std::wstring& back, const std::wstring& region);
    void RemoveBackSaveInfo(std::wstring_view back);
    void RemoveRegionSaveInfo(std::wstring_view back, std::wstring_view region);

    // Object states by scene, forwarded to the scene's SBackSaveInfo. Tests, reads and forgets on a scene
    // never visited answer false / do nothing and insert nothing; writes and erases insert the scene first.
    bool HasObjectState(const std::wstring& back, const wchar_t* name, const wchar_t* altName)
    {
        return OnHeld(back, [&](SBackSaveInfo& b) { return b.HasObjectState(name, altName); });
    }
    bool HasRegionObjectState(const std::wstring& back, const std::wstring& region, const wchar_t* name,
                              const wchar_t* altName)
    {
        return OnHeld(back, [&](SBackSaveInfo& b) { return b.HasRegionObjectState(region, name, altName); });
    }
    bool GetObjectState(const std::wstring& back, SSaveInfoEntry& entry)
    {
        return OnHeld(back, [&](SBackSaveInfo& b) { return b.GetObjectState(entry); });
    }
    bool GetRegionObjectState(const std::wstring& back, const std::wstring& region, SSaveInfoEntry& entry)
    {
        return OnHeld(back, [&](SBackSaveInfo& b) { return b.GetRegionObjectState(region, entry); });
    }
    bool SetObjectState(const std::wstring& back, const SSaveInfoEntry& entry)
    {
        return GetBackSaveInfo(back).SetObjectState(entry);
    }
    bool SetRegionObjectState(const std::wstring& back, const std::wstring& region,
                              const SSaveInfoEntry& entry)
    {
        return GetBackSaveInfo(back).SetRegionObjectState(region, entry);
    }
    bool RemoveObjectState(const std::wstring& back, const wchar_t* name, const wchar_t* altName)
    {
        return GetBackSaveInfo(back).RemoveObjectState(name, altName);
    }
    bool RemoveRegionObjectState(const std::wstring& back, const std::wstring& region, const wchar_t* name,
                                 const wchar_t* altName)
    {
        return GetBackSaveInfo(back).RemoveRegionObjectState(region, name, altName);
    }

#define MERROW_DECLARE_VALUE_OPS(V, T)                                                                       \
    bool GetObject##V(const std::wstring& back, const wchar_t* name, const wchar_t* altName, T& out)         \
    {                                                                                                        \
        return OnHeld(back, [&](SBackSaveInfo& b) { return b.GetObject##V(name, altName, out); });           \
    }                                                                                                        \
    bool GetRegionObject##V(const std::wstring& back, const std::wstring& region, const wchar_t* name,       \
                            const wchar_t* altName, T& out)                                                  \
    {                                                                                                        \
        return OnHeld(back,                                                                                  \
                      [&](SBackSaveInfo& b) { return b.GetRegionObject##V(region, name, altName, out); });   \
    }                                                                                                        \
    bool SetObject##V(const std::wstring& back, const wchar_t* name, const wchar_t* altName, T value)        \
    {                                                                                                        \
        return GetBackSaveInfo(back).SetObject##V(name, altName, value);                                     \
    }                                                                                                        \
    bool SetRegionObject##V(const std::wstring& back, const std::wstring& region, const wchar_t* name,       \
                            const wchar_t* altName, T value)                                                 \
    {                                                                                                        \
        return GetBackSaveInfo(back).SetRegionObject##V(region, name, altName, value);                       \
    }                                                                                                        \
    void UnsetObject##V(const std::wstring& back, const wchar_t* name, const wchar_t* altName)               \
    {                                                                                                        \
        OnHeld(back, [&](SBackSaveInfo& b) { b.UnsetObject##V(name, altName); });                            \
    }                                                                                                        \
    void UnsetRegionObject##V(const std::wstring& back, const std::wstring& region, const wchar_t* name,     \
                              const wchar_t* altName)                                                        \
    {                                                                                                        \
        OnHeld(back, [&](SBackSaveInfo& b) { b.UnsetRegionObject##V(region, name, altName); });              \
    }
    MERROW_SAVE_INFO_VALUES(MERROW_DECLARE_VALUE_OPS)
#undef MERROW_DECLARE_VALUE_OPS

private:
    // op on the scene's store when the scene is held; otherwise false (or nothing), inserting nothing.
    template <typename Op> std::invoke_result_t<Op, SBackSaveInfo&> OnHeld(const std::wstring& back, Op op)
    {
        auto it = BackSaveInfos.find(back);
        if (it == BackSaveInfos.end())
            return std::invoke_result_t<Op, SBackSaveInfo&>();
        return op(it->second);
    }
};

extern CUserProfile mCurrentProfile;
extern CUserProfile mProfileBackup;
