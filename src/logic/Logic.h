#pragma once
// The story data and the step machine. The loaders fill the step list, the item tables, the episode
// definitions and the process-wide lists of scenes, clips and mini-games during loading; the step
// machine then runs the story from the profile's saved step: it prepares and runs episodes, plays
// clips and starts mini-games, fades between the main menu and play, pauses, saves and ends the main
// story and the bonus chapter.

#include "src/logic/ComplexPredmet.h"
#include "src/logic/HogPredmet.h"
#include "src/logic/Predmet.h"
#include "src/logic/Step.h"
#include "src/playerdata/ActionCodes.h"
#include "src/playerdata/EpisodLogic.h"
#include "src/playerdata/Utf16Less.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qelcore
{
class ByteReader;
}
namespace qelgame
{
class CMouseCursor;
class CStaticObject3D;
class CGUIForm;
class CDialogManager;
} // namespace qelgame
class CBaseEpisod;
class CBaseLevel;
class CBaseRegion;
class CBaseMiniGame;
class CBaseRolik;
class SActionMap;
class TiXmlElement;

// The modes of the step machine; 2 and 6 are not used.
enum ELogicMode
{
    LOGIC_MODE_ROLIK = 1,
    LOGIC_MODE_EPISOD = 3,
    LOGIC_MODE_MINI_GAME = 4,
    LOGIC_MODE_ENTER_PLAY = 5,
    LOGIC_MODE_LEAVE_PLAY = 7,
    LOGIC_MODE_PAUSED = 8,
    LOGIC_MODE_MENU_FADE_IN = 9,
    // StartGame's value: matches no mode.
    LOGIC_MODE_NONE = 0x0FFFFFFF
};

class CLogic
{
public:
    using EpisodMap = std::map<std::wstring, std::unique_ptr<SEpisodLogic>, Utf16Less>;

    CLogic();
    ~CLogic();
    CLogic(const CLogic&) = delete;
    CLogic& operator=(const CLogic&) = delete;

    // Story data loaders: 1 on success, 0 on failure (the shell stops loading), except LoadDialogs
    // (negative on failure) and LoadSadanies (a bool).
    int LoadSteps(const wchar_t* file);
    int LoadLevels();
    int LoadRegions();
    int LoadMiniGames();
    int LoadRoliki();
    int LoadPredmets(const wchar_t* file);
    int LoadHogPredmets(const wchar_t* file);
    int LoadDialogs();

    // Episode files: the list file and every episode it names, each from its ".dat" twin when that
    // reads, else from its XML file.
    bool LoadSadanies(const wchar_t* path);
    bool LoadEpisodes(const TiXmlElement* logic);
    // Reads a binary episode after its 8-byte header.
    bool LoadEpisodFromDat(qelcore::ByteReader* file, SEpisodLogic* episod);
    bool LoadDatActionGroups(qelcore::ByteReader& file, SActionMap& map);
    // file is relative to DataLoc\Episodes. top: the listed file (its root names the episode);
    // included files add to the record.
    bool LoadEpisodFromXml(const std::wstring& file, SEpisodLogic* episod, bool top);
    // Loads the file into the record and registers it, or frees it.
    void AddEpisodFromXml(const std::wstring& file, std::unique_ptr<SEpisodLogic> episod);

    // Keywords of the action-script language to codes; unknown keywords give the unknown code.
    static EActionName ParseActionName(std::wstring_view text);
    static EActionType ParseActionType(std::wstring_view text);
    static EConditionName ParseConditionName(std::wstring_view text);
    static EConditionType ParseConditionType(std::wstring_view text);

    // Step machine.
    // 1 when play starts; 0 when the step list is empty (the shell then returns to the main menu).
    int StartGame();
    void StartStep();
    void NextStep();
    // 0 only when the episode is missing in modes 3 and 8.
    int Update(float dt, qelgame::CMouseCursor* cursor);
    // While the quit confirmation or the options are open.
    void UpdatePaused(float dt);
    // 0 when the step index is outside the list.
    int Render();
    void UnPause();
    void LeaveGame();
    void SaveProgress(int flag);
    void ResetProgress();
    // The named episode's definition becomes the profile's episode; null (and no episode named) without
    // an episode object or a definition of that name.
    const SEpisodLogic* SelectEpisodLogic(const std::wstring& name);
    int InitEpisod(const std::wstring& name);
    int ApplyEpisodLogic(const std::wstring& name);
    int StartEpisode();
    int StartMiniGame(const std::wstring& name);
    // The scenes of a passed CalculateEpisod step forget their saved object states.
    void OnCalculateStepPassed(int index);
    CBaseMiniGame* FindMiniGame(std::wstring_view name) const;
    CBaseRegion* FindRegion(std::wstring_view name) const;
    // The level hint of the push item of that exact name, or empty.
    std::wstring GetPredmetLevelHint(std::wstring_view name) const;
    // After a device reset; 1.
    int ReInit();

    void StartFadeOut();
    void StartFadeIn();
    // 1 while fading.
    int UpdateFade(float dt);
    void RenderFade();

    void Release();

    int GetStepCount() const { return static_cast<int>(mSteps.size()); }
    const std::vector<SStep>& GetSteps() const { return mSteps; }
    int GetStepIndex() const { return mStepIndex; }
    void SetStepIndex(int index) { mStepIndex = index; }
    int GetMode() const { return mMode; }
    int GetModeBeforePause() const { return mModeBeforePause; }
    CBaseEpisod* GetEpisod() const { return mEpisod.get(); }
    const std::wstring& GetEpisodName() const { return mEpisodName; }
    const EpisodMap& GetEpisodLogics() const { return mEpisodLogics; }
    float GetFadeAlpha() const { return mFadeAlpha; }
    int GetFadeDir() const { return mFadeDir; }
    CBaseRolik* GetRolik() const { return mRolik; }
    CBaseMiniGame* GetMiniGame() const { return mMiniGame; }

    const std::map<std::wstring, std::vector<std::wstring>, Utf16Less>& GetReplacePredmets() const
    {
        return mReplacePredmets;
    }
    const std::map<std::wstring, SPredmet, Utf16Less>& GetPushPredmets() const { return mPushPredmets; }
    const std::map<std::wstring, SPredmet, Utf16Less>& GetFreePredmets() const { return mFreePredmets; }
    const std::map<std::wstring, SComplexPredmet, Utf16Less>& GetFindPredmets() const
    {
        return mFindPredmets;
    }
    const std::map<std::wstring, SHogPredmet, Utf16Less>& GetHogPredmets() const { return mHogPredmets; }

    // 1 while play is entered: the shell saves progress on exit only then.
    int mInPlay = 0;

private:
    // Inserts a record that has at least one scene under its name (the first of a name stays).
    bool RegisterEpisod(std::unique_ptr<SEpisodLogic> episod);
    bool LoadEpisodFromXmlChain(const std::wstring& file, SEpisodLogic* episod, bool top,
                                std::vector<std::wstring>& chain);
    void DeleteEpisod();
    void FailStep(const wchar_t* message);
    void StartLevelStep(const SStep& step);
    void StartRolikStep(const SStep& step);

    std::vector<SStep> mSteps;
    int mStepIndex = -1;
    EpisodMap mEpisodLogics;
    std::wstring mEpisodName;
    std::unique_ptr<CBaseEpisod> mEpisod;
    int mMode = LOGIC_MODE_NONE;
    int mModeBeforePause = LOGIC_MODE_NONE;
    CBaseMiniGame* mMiniGame = nullptr;
    CBaseRolik* mRolik = nullptr;
    qelgame::CStaticObject3D* mFadeObject = nullptr;
    float mFadeAlpha = 0.0f;
    int mFadeDir = 0;
    std::map<std::wstring, std::vector<std::wstring>, Utf16Less> mReplacePredmets;
    std::map<std::wstring, SPredmet, Utf16Less> mPushPredmets;
    std::map<std::wstring, SPredmet, Utf16Less> mFreePredmets;
    std::map<std::wstring, SComplexPredmet, Utf16Less> mFindPredmets;
    std::map<std::wstring, SHogPredmet, Utf16Less> mHogPredmets;
};

extern CLogic* mLogic;

// The story objects loaded once and kept for the whole run; CLogic owns and frees them.
extern std::vector<CBaseLevel*> mLevels;
extern std::vector<CBaseRegion*> mRegions;
extern std::vector<CBaseMiniGame*> mMiniGames;
extern std::map<std::wstring, CBaseRolik*, Utf16Less> mRoliki;
// The clip that plays over a level (its HideOnLevel flag), or null.
extern CBaseRolik* mLevelRolik;
extern qelgame::CGUIForm* mRegionForm;
extern qelgame::CDialogManager* mDialogManager;
