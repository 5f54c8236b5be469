#pragma once
// The game-flow object: loads everything before the main loop, creates every menu once, runs the
// game-state machine (which screen is updated and drawn, and what happens when a state is entered
// or left), re-initialises the menus after a device reset, and at the end releases them and stores
// the player's settings.

namespace qelgame
{
class CGameCore;
class CMouseCursor;
} // namespace qelgame

class CIniFile;

class CGame
{
public:
    // A volume of game.ini's "Game" section (default 1), clamped to 0..1 with a warning.
    static float ReadVolume(const CIniFile& ini, const wchar_t* key);

    CGame();
    ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // The profile list and one loading step; both states become 100. 0 when loading was cancelled.
    int Init(qelgame::CGameCore* core);
    // Sounds, emitters, the story data, every menu, the episodes, then the last player. 1 when
    // everything loaded; 0 on a failure (logged) or a cancelled load.
    int Start();
    // Creates and loads every menu in order; 0 when a required one fails.
    int LoadInterface();
    int LoadParticles();
    // Always 1: a missing sound list is only logged.
    int LoadSounds();
    // Progress callback of the sound lists: one loading step per entry after the first; 0 cancels.
    static int OnSoundLoaded();
    // After a device reset; every failure is logged and the others still run. 1.
    int ReInitAll();
    // Saves the current player, deletes every menu, the story logic and the profile list, and stores
    // the volumes and the player's name in game.ini once they were read and chosen. 1.
    int Release();

    // 0 when the program must quit (state 9).
    int Update(float dt);
    // Draws the current state, then applies a requested state. 1.
    int Render();
    // Switches mGameState to mNewGameState, running the leaving and entering actions.
    void UpdateState();
    void Pause();
    void UnPause();
    // A close message: true swallows it (the game quits through state 9 after saving), false lets the
    // window close at once (the quit confirmation was open).
    bool CloseRequest();

    int IsPaused() const { return mPaused; }

private:
    void LeaveState(int state);
    void EnterState();
    int UpdateByState(float dt, qelgame::CMouseCursor* cursor);
    void UpdateInGame(float dt, qelgame::CMouseCursor* cursor);
    void UpdateDisplayChange();
    void UpdateQuitConfirmation(float dt, qelgame::CMouseCursor* cursor);
    void RenderByState();
    void RenderBehind();
    void RenderInGame();
    void ApplyProfileDisplay();
    void SaveForQuit();
    void SelectLastPlayer();

    int mPaused = 0;
    // The quit confirmation was opened and its close has not been handled yet.
    int mExitMenuOpen = 0;
    // game.ini's "Game" keys are written back only once they were read and a player was chosen.
    int mVolumesRead = 0;
    int mPlayerSelected = 0;
};

extern CGame* mGame;
// Counts the sound-list entries loaded; never reset.
extern int mSoundLoadCount;

// The current display settings into the current profile (the size only in full screen), and the
// profile saved when a profile list exists.
void StoreDisplaySettingsInProfile();
void SaveCurrentProfile();
