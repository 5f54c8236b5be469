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
class CBaseRolik;
class CBaseMiniGame;
class CBaseBack;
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

#include "src/logic/HogListLine.h"

#include <string>
#include <vector>

namespace qelgame
{
class CBaseGeometryObject;
}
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
    // Runs a named action of the episode; 0 refused. Filled by the episode's action interpreter.
    // query: the line a Query run asks about; mask: the kinds a run may reach (-1 all).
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
    // Delayed action lines. Filled by the episode's action interpreter.
    virtual void TickDelayedLines(float dt);
    virtual void FlushDelayedLines();
    // Modes 1 to 3, 7 to 9 and 11 to 14.
    virtual bool IsBackActive() const;
    // Global ambient sounds. Filled by the episode's music and ambient sounds.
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
    // Filled by the episode's music and ambient sounds.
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
    // Filled by the episode's music and ambient sounds.
    virtual void UpdateMusic(float dt);
    virtual void StopMusic(float fadeTime, int keepTrack);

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

    // ---- What scenes ask of the episode. The episode's scene and task operations and its action
    // interpreter fill these; the stand-in answers "no" and does nothing. ----
    using Text = std::wstring;
    virtual bool IsTriangleVisible(const Text&, const Text&, const Text&) { return false; }
    virtual bool IsObjectVisible(const Text&, const Text&, const Text&) { return false; }
    virtual bool IsObjectUpdate(const Text&, const Text&, const Text&) { return false; }
    virtual void SetTriangleVisible(const Text&, const Text&, const Text&, int) {}
    virtual void SetObjectVisible(const Text&, const Text&, const Text&, int, const Text&, int) {}
    virtual void SetTriangleVisibleMask(const Text&, const Text&, const Text&, int, int, int) {}
    virtual void SetObjectVisibleMask(const Text&, const Text&, const Text&, int, const Text&, int, int, int)
    {
    }
    virtual void UpdateObject(const Text&, const Text&, const Text&, int) {}
    virtual void SetObjectRender2D(const Text&, const Text&, const Text&, int) {}
    virtual void SetObjectTopRender(const Text&, const Text&, const Text&, int) {}
    virtual void SetMusicVolume(float, float) {}
    virtual void SetSimpleTextTips(const Text&, const Text&, const Text&) {}
    virtual void SetComplexTextTips(const Text&, const Text&, const Text&) {}
    virtual void SetKusokTextTips(const Text&, const Text&, int, const Text&) {}
    virtual void SetBackEnd(const Text&, const Text&) {}
    virtual void SetBackBeg(const Text&, const Text&) {}
    virtual int RunBackActionE(const Text&, const Text&, const Text&, int, const SActionLine*, int)
    {
        return 0;
    }
    virtual void PlayMusic(const Text&) {}
    virtual void SetBackAmbientVolume(const Text&, float, const Text&) {}
    virtual void RemoveBackAmbientVolume(const Text&, const Text&) {}
    // ---- end ----

    // ---- What the scenes' picking and task objects ask of the episode ----
    // Filled by the episode's scene and task operations.
    // Filled by the episode's hidden-object list.
    virtual int BuildHogList(std::vector<SHogListLine>&, const std::wstring&) { return 0; }
    // ---- end ----

    // ---- The task state's questions and changes (BaseEpisodTasks.cpp), ahead of the rest of the
    // episode's scene and task operations: clicks and lines change the live task state and tell the
    // scenes. ----
    virtual bool IsSimpleVisible(const Text& prefix, const Text& name);
    virtual bool IsComplexVisible(const Text& prefix, const Text& name);
    virtual bool IsSimpleOpen(const Text& prefix, const Text& name);
    virtual bool IsComplexOpen(const Text& prefix, const Text& name);
    virtual bool IsSimpleDeleted(const Text& prefix, const Text& name);
    virtual bool IsComplexDeleted(const Text& prefix, const Text& name);
    virtual bool CountRestKusEquals(const Text& prefix, const Text& name, int n);
    virtual void OpenSimple(const Text& prefix, const Text& name, const Text& text, const Text& target,
                            int alwaysPick);
    virtual void AddComplexObject(const Text& prefix, const Text& name, const Text& text, const Text& target,
                                  int alwaysPick);
    virtual void StorePredmetCount(const Text& name);
    virtual void AddPredmet(const Text& name, const Text& target);
    virtual void DeleteSimple(const Text& prefix, const Text& name);
    virtual void DeleteComplex(const Text& prefix, const Text& name);
    virtual void MarkSimpleDeleted(const std::wstring& prefix, const std::wstring& name);
    virtual bool OnFoundObject(const std::wstring& prefix, const std::wstring& name, int piece,
                               qelgame::CBaseGeometryObject* extra);
    // A Run Action line: the named scene's action (in its region when one is named), or the episode's
    // own run for an empty scene name; 0 when the scene is not one of the episode's.
    virtual int RunBackAction(const Text& back, const Text& region, const Text& name, int runType,
                              const SActionLine* query, int mask);
    // ---- end ----

protected:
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
    std::wstring mPendingAction;
    std::vector<std::wstring> mRunningActions;
    // A scene left for a clip is unloaded after the frame's drawing, never under its own update.
    CBaseLevel* mDeferredUnload = nullptr;
};
