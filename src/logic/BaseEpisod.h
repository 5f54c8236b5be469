#pragma once
// A chapter of the story at run time: the scenes that belong to it, the scene being played and the
// switches between scenes, the clips and mini-games its actions start, the diary, map and collection
// overlays, the pause and guide requests and the episode's sounds. The story logic creates it for a
// level step, prepares it (Init for a new episode, Restore for a continued one), starts it, drives it
// each frame and deletes it when Update reports the end.
//
// An operation or a scene requests a mode (mNewMode); the request is applied by UpdateMode at the end
// of every Render, so a switch made during an update takes effect when that frame has been drawn.

#include <memory>
#include <string>
#include <vector>

namespace qelgame
{
class CMouseCursor;
class CStaticObject3D;
class CGManagerSound;
class CGManagerAmbientSound;
} // namespace qelgame
class CBaseLevel;
class CMenuWindow;
class CBaseRolik;
class CBaseMiniGame;
class CBaseBack;
namespace actionrun
{
struct SActionRunner;
}
struct SActionLine;

enum EEpisodMode
{
    EPISOD_MODE_NONE = 0,
    EPISOD_MODE_PLAY = 1,
    EPISOD_MODE_FADE_IN = 2,
    EPISOD_MODE_FADE_OUT = 3,
    EPISOD_MODE_ROLIK = 4,
    EPISOD_MODE_MINI_GAME = 5,
    EPISOD_MODE_MENU = 6,
    EPISOD_MODE_DNEVNIK_OPEN = 7,
    EPISOD_MODE_DNEVNIK = 8,
    EPISOD_MODE_DNEVNIK_CLOSE = 9,
    EPISOD_MODE_ROLIK_FADE_OUT = 10,
    EPISOD_MODE_GUIDE = 11,
    EPISOD_MODE_MAP_OPEN = 12,
    EPISOD_MODE_MAP = 13,
    EPISOD_MODE_MAP_CLOSE = 14,
    EPISOD_MODE_LIBRARY_OPEN = 15,
    EPISOD_MODE_LIBRARY = 16,
    EPISOD_MODE_LIBRARY_CLOSE = 17
};

#include "src/logic/GlobalAmbient.h"
#include "src/logic/HogListLine.h"
#include "src/scenes/BaseBack.h"

#include <string>
#include <vector>

namespace qelgame
{
class CBaseGeometryObject;
}
struct SAction;
struct SActionCondition;
struct SActionIf;
struct SActionLine;

class CBaseEpisod
{
public:
    CBaseEpisod();
    virtual ~CBaseEpisod();
    CBaseEpisod(const CBaseEpisod&) = delete;
    CBaseEpisod& operator=(const CBaseEpisod&) = delete;

    // Scenes: the first of the episode whose name equals name without regard to case, else null.
    virtual CBaseLevel* FindBack(const std::wstring& name) const;
    // Runs a named action: the scenes first, then the episode's own copy; 0 refused, blocked or "no".
    virtual int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask);

    virtual void StartFadeIn(float speed);
    virtual void StartFadeOut(float speed);
    // 1 while fading.
    virtual int UpdateFade(float dt);
    virtual void RenderFade();
    // Applies a requested mode: 1 when one was applied, 0 when none was pending.
    virtual int UpdateMode();
    // Every scene of the episode is finished.
    virtual bool AreBacksDone() const;
    // The episode's End counter is below 1 and every scene is finished.
    virtual bool IsEpisodEnd() const;
    virtual int SelectMiniGame(const std::wstring& name);
    // The episode's delayed action lines.
    virtual void TickDelayedLines(float dt);
    virtual void FlushDelayedLines();
    // Modes 1 to 3, 7 to 9 and 11 to 14.
    virtual bool IsBackActive() const;
    // Global ambient sounds: each follows its volume in the scene being played.
    virtual void UpdateGlobalAmbients(float dt);

    // A new episode, after the story logic copied the episode's task state into the profile; 0 when a
    // scene refuses to join or nothing is left to play.
    virtual int Init();
    // A continued episode, after the saved progress was merged in; 0 as Init.
    virtual int Restore();
    // False when the start requested no scene.
    virtual bool Start();
    // 0 running, 1 finished, 2 pause menu wanted, 3 strategy guide wanted.
    virtual int Update(float dt, qelgame::CMouseCursor* cursor);
    virtual int Render();
    virtual int GetMode() const { return mMode; }
    // The current scene's front event code; 0 without a scene.
    virtual int GetBackEventType() const;

    virtual void SetChanged() { mChanged = 1; }
    // In mode 1: the hint button ("a_gp_click_hint" once the scene's events are done) and the
    // level's hint search.
    virtual int ClickHint();
    virtual int Hint();
    // Where a hit model is visible in the current scene: 0 nowhere, 1 in the scene, 2 in a region.
    virtual int WhereTriVisible(const wchar_t* hitModelName) const;
    virtual bool IsItemWindowShown() const;
    // In modes 1 to 3: the current scene draws the held item itself.
    virtual bool QueryBack() const;
    // Plays a clip of the clip table: fade first (mode 10) or at once (mode 4); keep: the scene's and
    // the episode's music go on under it.
    virtual void StartRolik(const std::wstring& name, int fadeFirst, int keep);
    virtual bool RequestMenu();
    virtual bool RequestGuide();
    virtual bool CanHint() const;
    virtual bool RestoreMode();
    virtual void UpdatePaused(float dt);
    virtual void Release();
    // Settles the running events and queued lines before a save.
    virtual void EndAllEvents();
    virtual void SoundsDown();
    virtual void Pause();
    virtual void UnPause();
    // The episode's sound managers, every frame.
    virtual void UpdateAmbient(float dt);
    virtual void UpdateMusik(float dt);
    virtual void UpdateSounds();
    // Closes what is shown when play is left.
    virtual void CloseCurrent();
    // mNewMode is a scene fade-out.
    virtual bool IsSwitching() const { return mNewMode == EPISOD_MODE_FADE_OUT; }
    virtual CBaseLevel* GetOpeningBack() const { return mOpeningBack; }
    virtual CBaseLevel* GetCurrentBack() const { return mBack; }
    virtual void OpenDnevnik();
    virtual void CloseDnevnik();
    virtual void OpenMap();
    virtual void CloseMap();
    virtual void OpenLibrary();
    virtual void CloseLibrary();
    virtual std::vector<CBaseLevel*> GetBacks() const { return mBacks; }
    // The music fade, and the restart of a track that has ended.
    virtual void UpdateMusic(float dt);
    // Stops the current track; a non-zero forget also forgets it (a continued game plays a kept one again).
    virtual void StopMusic(float fadeTime, int forget);

    const std::wstring& GetName() const { return mName; }
    int GetNewMode() const { return mNewMode; }
    int GetSavedMode() const { return mSavedMode; }
    int GetHogFlag() const { return mHogFlag; }
    CBaseRolik* GetRolik() const { return mRolik; }
    CBaseMiniGame* GetMiniGame() const { return mMiniGame; }
    float GetFadeAlpha() const { return mFadeAlpha; }
    int GetFadeDir() const { return mFadeDir; }
    const std::wstring& GetPendingAction() const { return mPendingAction; }
    // The episode's Open Level line: the scene named back becomes the one to open, through a fade-out
    // of the current scene or straight in without one; hog "hog" opens it as a hidden-object scene.
    void OpenLevel(const std::wstring& back, const std::wstring& hog);

    // The overlay to open once the closing overlay has closed: 7 diary, 12 map, 15 collection, 0 none.
    int mNextOverlay = 0;
    // The current mode (EEpisodMode); the level frame reads it.
    int mMode = EPISOD_MODE_NONE;

    // ---- The episode's answers to its scenes: tasks, items and other scenes ----
    using Text = std::wstring;
    // Named-scene forwards: the scene named back (without regard to case) gets the rest of the
    // arguments; an empty or unknown scene does nothing and questions answer false.
    virtual bool IsTriangleVisible(const Text& back, const Text& region, const Text& name);
    virtual bool IsObjectVisible(const Text& back, const Text& region, const Text& name);
    virtual bool IsObjectUpdate(const Text& back, const Text& region, const Text& name);
    virtual void SetTriangleVisible(const Text& back, const Text& region, const Text& name, int value);
    virtual void SetObjectVisible(const Text& back, const Text& region, const Text& name, int value,
                                  const Text& par, int reload);
    virtual void SetTriangleVisibleMask(const Text& back, const Text& region, const Text& mask, int value,
                                        int from, int to);
    virtual void SetObjectVisibleMask(const Text& back, const Text& region, const Text& mask, int value,
                                      const Text& par, int reload, int from, int to);
    virtual void UpdateObject(const Text& back, const Text& region, const Text& name, int value);
    virtual void SetObjectRender2D(const Text& back, const Text& region, const Text& name, int value);
    virtual void SetObjectTopRender(const Text& back, const Text& region, const Text& name, int value);
    virtual void SetBackEnd(const Text& back, const Text& region);
    virtual void SetBackBeg(const Text& back, const Text& region);
    virtual void SetBackAmbientVolume(const Text& volumeName, float volume, const Text& back);
    virtual void RemoveBackAmbientVolume(const Text& volumeName, const Text& back);
    // An empty scene name runs the action in the episode itself.
    virtual int RunBackAction(const Text& back, const Text& region, const Text& name, int runType,
                              const SActionLine* query, int mask);
    virtual int RunBackActionE(const Text& back, const Text& region, const Text& name, int runType,
                               const SActionLine* query, int mask);

    // The current scene's RunAction; 0 only when it answers 0 (1 without a scene).
    virtual int RunCurrentBackAction(const wchar_t* name, int runType, const SActionLine* query, int mask);
    // The episode's own table or any of its scenes has the action.
    virtual bool HasAction(const wchar_t* name);
    virtual bool IsActionRunning(const wchar_t* name) const;
    // The final hook of every run of the episode's runner; "a_OpenMap" opens the map. 1.
    virtual int OnUnknownAction(const wchar_t* name, int runType);

    // Task state, by prefix (the object kind) and task name. Visible: open or visible.
    virtual bool IsSimpleVisible(const Text& prefix, const Text& name);
    virtual bool IsComplexVisible(const Text& prefix, const Text& name);
    virtual bool IsSimpleOpen(const Text& prefix, const Text& name);
    virtual bool IsComplexOpen(const Text& prefix, const Text& name);
    virtual bool IsSimpleDeleted(const Text& prefix, const Text& name);
    virtual bool IsComplexDeleted(const Text& prefix, const Text& name);
    // The complex task is open or visible and has exactly n active pieces.
    virtual bool CountRestKusEquals(const Text& prefix, const Text& name, int n);
    virtual void SetSimpleTextTips(const Text& prefix, const Text& name, const Text& text);
    virtual void SetComplexTextTips(const Text& prefix, const Text& name, const Text& text);
    virtual void SetKusokTextTips(const Text& prefix, const Text& name, int piece, const Text& text);
    // Opening a task replaces an old one of the name and tells every scene. The target "camera" goes
    // to the current scene only while a scene plays; the others change the object's state only.
    virtual void OpenSimple(const Text& prefix, const Text& name, const Text& text, const Text& target,
                            int alwaysPick);
    virtual void AddComplexObject(const Text& prefix, const Text& name, const Text& text, const Text& target,
                                  int alwaysPick);
    virtual void ShowSimple(const Text& prefix, const Text& name, int flag, const Text& target, int value);
    virtual void ShowComplex(const Text& prefix, const Text& name, int flag, const Text& target, int value);
    virtual void DeleteSimple(const Text& prefix, const Text& name);
    virtual void DeleteComplex(const Text& prefix, const Text& name);
    // Done in the task state only; the scenes are not told.
    virtual void MarkSimpleDeleted(const std::wstring& prefix, const std::wstring& name);
    // A piece found: collected in the task state, the task done with its last piece. A "hog" piece the
    // panel does not take off its list is not found (false, nothing changed).
    virtual bool OnFoundObject(const std::wstring& prefix, const std::wstring& name, int piece,
                               qelgame::CBaseGeometryObject* extra);

    // Items.
    // The inventory entry of a push item gets the item's count.
    virtual void StorePredmetCount(const Text& name);
    // "predmet_menu": the current scene's item window (only while a scene plays); else the panel.
    virtual void AddPredmet(const Text& name, const Text& target);
    virtual bool IsReplacePredmet(const Text& name) const;
    // Panel combinations: actions "gpanel_mc_<a>_<b>" of the episode's table.
    virtual bool HasPanelAction(const Text& item) const;
    virtual bool FindPanelPartner(const Text& item, Text& partner) const;
    virtual void OnPanelItemUsed(const Text& item);

    // The action interpreter. query: the line a Query run asks about; mask: its fields (-1 all).
    virtual int RunActionE(const wchar_t* name, int runType, const SActionLine* query, int mask);
    virtual int RunActionIf(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                            int runType, const SActionLine* query, int mask);
    virtual int RunActionIfRef(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                               int runType, const SActionLine* query, int mask);
    virtual int CheckCondition(const SActionCondition& condition, const SAction& action);
    virtual int CheckRefCondition(const SActionCondition& condition, const SAction& action);
    // Always 1. Lines on scene objects always go to the named-scene forwards.
    virtual int ExecuteLine(SActionLine& line, int runType, int recompute);
    const std::vector<SPendingLine>& GetDelayedLines() const { return mDelayedLines; }
    // ---- end ----

    // ---- Music, ambient and sound lines of the episode (BaseEpisodSounds.cpp). The pass-throughs do
    // nothing without their manager. ----
    // Fades the music to volume over time seconds (below 0.01 s: over 1 s).
    virtual void SetMusicVolume(float volume, float time);
    // Every track of the list with exactly this name is started at full volume; the last one is current.
    virtual void PlayMusic(const Text& name);
    virtual void AddMusic(const Text& name);
    // One record per name (exact).
    virtual void AddGlobalAmbientSound(const Text& name);
    virtual void PlayAmbientSound(const Text& name, float volume, float fadeIn, int count, float gap,
                                  float delay);
    virtual void PlayMusik(const Text& name, float volume, float fadeIn, int count, float gap, float delay);
    virtual void PlaySound(const Text& name, float volume, float delay, int flag);
    virtual void StopAmbientSound(const Text& name, float fadeTime);
    virtual void StopMusik(const Text& name, float fadeTime);
    virtual void StopAllAmbient();
    virtual void StopAllMusik();
    virtual void PauseSounds();
    virtual void ResumeSounds();
    // The one-shot sounds silenced (volume 0), not stopped.
    virtual void StopAllSounds();
    virtual void PauseAmbientSounds();
    virtual void UnPauseAmbientSounds();
    // The switches also stop the music (keeping the track) or the playing global ambients (1 s fade).
    virtual void AmbientOff();
    virtual void MusikOff();
    virtual void AmbientOn();
    virtual void MusikOn();
    // The music volume the fade has reached.
    float GetMusicVolume() const;
    const std::vector<SGlobalAmbient>& GetGlobalAmbients() const { return mGlobalAmbients; }
    // ---- end ----

    // ---- What the scenes' picking and task objects ask of the episode ----
    // Filled by the episode's hidden-object list.
    virtual int BuildHogList(std::vector<SHogListLine>& lines, const std::wstring& name);
    int MarkHogLines(const std::wstring& name, std::vector<SHogListLine> lines);
    // ---- end ----

protected:
    // The diary, map and collection overlays: the episode pauses and asks for the opening mode; closing
    // closes the window and applies the closing mode at once.
    void OpenOverlay(int openingMode, const wchar_t* sound);
    void CloseOverlay(CMenuWindow* window, int closingMode);
    // The runner behind RunAction (withScenes: the scenes are asked first) and RunActionE.
    int RunOwnAction(const wchar_t* name, int runType, const SActionLine* query, int mask, bool withScenes);
    // The episode's parts of a run under the shared runner rules.
    actionrun::SActionRunner Runner();
    // The scenes of the task state's scene list; false (list emptied) when one refuses to join.
    bool CollectBacks(bool attach);
    void ResetSoundManagers();
    void SetFadeMeshAlpha();
    void StopGlobalAmbients();
    void ApplyRolikMode();
    void UpdateOverlay(float dt, qelgame::CMouseCursor* cursor);
    void RenderOverlay(int mode);
    void RenderPanelTrio();
    void UnloadDeferred();

    int mNewMode = EPISOD_MODE_NONE;
    int mSavedMode = EPISOD_MODE_NONE;
    CBaseLevel* mBack = nullptr;
    CBaseLevel* mOpeningBack = nullptr;
    CBaseRolik* mRolik = nullptr;
    CBaseMiniGame* mMiniGame = nullptr;
    int mHogFlag = 0;
    std::vector<CBaseLevel*> mBacks;
    qelgame::CStaticObject3D* mFadeObject = nullptr;
    float mFadeAlpha = 0.0f;
    int mFadeDir = 0;
    float mFadeSpeed = 1.0f;
    std::wstring mName;
    int mChanged = 1;
    std::unique_ptr<qelgame::CGManagerAmbientSound> mMusikSounds;
    std::unique_ptr<qelgame::CGManagerAmbientSound> mAmbientSounds;
    std::unique_ptr<qelgame::CGManagerSound> mSounds;
    std::vector<std::wstring> mMusicNames;
    float mMusicFrom = 1.0f, mMusicTo = 1.0f, mMusicTime = 1.0f, mMusicElapsed = 1.0f;
    std::vector<SGlobalAmbient> mGlobalAmbients;
    std::wstring mPendingAction;
    // Innermost last.
    std::vector<std::wstring> mRunningActions;
    std::vector<SPendingLine> mDelayedLines;
    // A scene left for a clip is unloaded after the frame's drawing, never under its own update.
    CBaseLevel* mDeferredUnload = nullptr;
};
