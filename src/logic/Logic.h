#pragma once
// The story data and the step machine. A stand-in until the story logic is built: every loader reads
// nothing and reports success, the step list stays empty, so StartGame answers 0 and the game stays
// in the main menu.

#include <string_view>
#include <vector>

class CBaseRegion;
class CBaseRolik;

namespace qelgame
{
class CDialogManager;
class CMouseCursor;
} // namespace qelgame

class CLogic
{
public:
    CLogic();
    ~CLogic();
    CLogic(const CLogic&) = delete;
    CLogic& operator=(const CLogic&) = delete;

    // The loaders answer 1 on success and 0 on failure, except LoadDialogs (negative on failure) and
    // LoadSadanies (a bool).
    int LoadSteps(const wchar_t* file);
    int LoadLevels();
    int LoadRegions();
    int LoadMiniGames();
    int LoadRoliki();
    int LoadPredmets(const wchar_t* file);
    int LoadHogPredmets(const wchar_t* file);
    int LoadDialogs();
    bool LoadSadanies(const wchar_t* file);

    // 1 when play starts; 0 when the step list is empty (the shell then returns to the main menu).
    int StartGame();
    int Update(float dt, qelgame::CMouseCursor* cursor);
    void UpdatePaused(float dt);
    int Render();
    void UnPause();
    void LeaveGame();
    void SaveProgress(int flag);
    // After a device reset; 1.
    int ReInit();

    int GetStepCount() const { return mStepCount; }

    // The region of mRegions named so, compared without regard to case; null for an empty name.
    CBaseRegion* FindRegion(std::wstring_view name) const;

    // 1 while play is entered: the shell saves progress on exit only then.
    int mInPlay = 0;

private:
    int mStepCount = 0;
};

extern CLogic* mLogic;
// The close-up regions of the story data; empty until the region loader fills it.
extern std::vector<CBaseRegion*> mRegions;
// The panel characters' dialogs; null until loaded.
extern qelgame::CDialogManager* mDialogManager;
// The clip played over a level while it starts; null when none.
extern CBaseRolik* mLevelRolik;
