#pragma once
// A level: the full-screen scene of an episode, with its close-up regions, portals and hint search.
// It runs the frame in a fixed order (update and drawing), fades a clip played over it, looks its
// actions up in the live task state and asks its regions first when it runs one. Level classes
// override these operations and, as a rule, call the level's own from their overrides.

#include "src/scenes/BaseBack.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class CBaseEpisod;
class CBaseRegion;
namespace hintsearch
{
struct SCandidate;
}

// A portal object that shows the arrow cursor.
struct SPortalArrow
{
    // 1 after the portal was hovered in this frame; cleared by every Render.
    int Marked = 0;
    int ObjectIndex = -1;
};

class CBaseLevel : public CBaseBack
{
public:
    explicit CBaseLevel(qelgame::CGameCore* core);
    ~CBaseLevel() override;

    // Engine object protocol.
    using CBaseBack::Load;
    int Load(int flags) override;
    // One frame of drawing; 0.
    int Render() override;
    // One frame of update; 0.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Empties the level's own maps (the regions belong to the story data); 0. The scene base's state
    // is released by its destructor.
    int Release() override;
    int UnLoad(int flags) override;

    // Actions: the level's own table lives in the live task state; its regions are asked first.
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override;
    int ExecuteActionLine(SActionLine& line, int runType, int recompute) override;
    int CheckCondition(const SActionCondition& condition, const SAction& action) override;
    bool FindAction(const wchar_t* name, SAction*& action) override;
    void UpdateObjects(float dt) override;

    // Scene life cycle.
    int LoadBack(const wchar_t* scenePath) override;
    int InitEpisod(CBaseEpisod* episode, CBaseBack* parent) override;
    int AttachEpisod(CBaseEpisod* episode, CBaseBack* parent) override;
    int StartBack(int flags) override;
    int RunActionE(const wchar_t* name, int runType, const SActionLine* query, int mask) override;
    int GetFrontEvent() override;
    // Appends the event and starts it when the queue was empty.
    void QueueEvent(int code, int flag) override;
    void StartEvent(int flag) override;
    void FinishEvent(int flag) override;

    // Object commands: the scene base's, named here so level classes can call the level's.
    void UpdateObj(const wchar_t* name, int value) override;
    void Render2DObj(const wchar_t* name, int value) override;
    void TopRenderObj(const wchar_t* name, int value) override;
    void VisibleObj(const wchar_t* name, int value, const wchar_t* par, int reload) override;
    void VisibleObjTri(const wchar_t* name, int value) override;
    void VisibleMaskObj(const wchar_t* mask, int value, const wchar_t* par, int reload, int from,
                        int to) override;
    void VisibleMaskObjTri(const wchar_t* mask, int value, int from, int to) override;
    bool IsUpdateObj(const wchar_t* name) override;
    bool IsVisibleObj(const wchar_t* name) override;
    bool IsVisibleObjTri(const wchar_t* name) override;

    void PauseSounds() override;
    void UnPauseSounds() override;
    // Passes the item in hand on to every region.
    void OnCursorItem(const wchar_t* itemName) override;

    // The level's own operations.
    // "region" objects get a sparkle; other kinds the scene base's highlight.
    virtual void HighlightTarget(const std::wstring& kind, const SSimpleObjectInfo& record);
    // The scene base's picking and input step.
    virtual int UpdatePicking(float dt, qelgame::CMouseCursor* cursor);
    // Per-frame hook of level classes (cursor null in the reduced update): the clip-frame fade and
    // the two panel particle systems.
    virtual void UpdateScene(float dt, qelgame::CMouseCursor* cursor);
    // Opens a close-up region by name; 1 on success.
    virtual int OpenRegion(const wchar_t* name, int frameShown, int renderLate, int useOrigin);
    // Opening, closing and closed states of the open region.
    virtual void UpdateRegionState(float dt, qelgame::CMouseCursor* cursor);
    virtual void UpdateRegionSounds(float dt);
    virtual void RenderOpenRegion();
    virtual void RenderOpenRegionLate();
    // The panel's cursor kind 0.
    virtual void ResetCursor();
    // The clip over the level, then the item in hand.
    virtual void RenderClipFrame();
    virtual void AddPortalArrow(int index);
    virtual void RemovePortalArrow(int index);
    virtual void MarkPortalArrow(int index);
    // Empty per-frame hook.
    virtual void UpdateHook(float dt);
    virtual void ClearPortalArrowMarks();
    // Does the region behind a region object still hold targets?
    virtual bool RegionHasKind(const wchar_t* regionObjectName, int mouseArg);
    // Drops the sparkle of region objects whose region is exhausted.
    virtual void RefreshRegions();
    // Render without the panel and the clip frame; 0.
    virtual int RenderNoPanel();
    // The normal entry pass and the panel only; 0.
    virtual int RenderLight();
    // The scene objects only; 0.
    virtual int UpdateSceneObjects(float dt);
    // Objects, scene hook, camera and panel animations; no input, events or sounds; 0.
    virtual int UpdatePassive(float dt, qelgame::CMouseCursor* cursor);
    // 1 visible here, 2 in a region, 0 nowhere.
    virtual int WhereTriVisible(const wchar_t* hitModelName);
    virtual int CountMouseLeftWithRegions();
    // The hint button: 1 found (shown unless queryOnly), 0 nothing shown (also when only a tips text
    // was), -1 the way out; while a region is open, the region's own answer when it has one.
    virtual int Hint(int queryOnly);
    // 1 when a simple "morph" object is open and clickable.
    virtual int HasMorphs();
    // Called by the episode after the level's first update.
    virtual void OnStarted();
    virtual int IsOverlayShown();
    virtual void SetOverlayShown(int shown);

    // ---- Close-up regions and portals: the level's side of its regions and portal objects ----
    // The portal camera targets ("TPOC_" + portal name) after the scene base's reading.
    int LoadLogicInfo(TiXmlElement* level) override;
    int ReadLogicDat(qelcore::ByteReader* file) override;
    void ResetSimpleEntry(const std::wstring& kind, const SSimpleObjectInfo& record) override;
    void HighlightSimpleObject(const std::wstring& kind, const SSimpleObjectInfo& record,
                               int restore) override;
    void OpenSadanieSimple(const wchar_t* kind, const wchar_t* name, const wchar_t* param,
                           int alwaysPick) override;
    void DeleteSadanieSimple(const wchar_t* kind, const wchar_t* name) override;
    void OpenSadanieComplex(const wchar_t* kind, const wchar_t* name, const wchar_t* param,
                            int alwaysPick) override;
    void DeleteSadanieComplex(const wchar_t* kind, const wchar_t* name) override;
    void CollectComplexPieces(const wchar_t* kind, SSadanieComplex& task) override;
    void VisibleSadanieSimple(const wchar_t* prefix, const wchar_t* name, int value, const wchar_t* par,
                              int reload) override;
    void VisibleSadanieComplex(const wchar_t* prefix, const wchar_t* name, int value, const wchar_t* par,
                               int reload) override;
    int Hover(int index, const wchar_t* cls, const wchar_t* kind, const wchar_t* name) override;
    int Click(int index, const wchar_t* cls, const wchar_t* kind, const wchar_t* name) override;
    // Closes an open region when the episode leaves the level.
    void OnLeave() override;
    void StopAll() override;
    int ReInit() override;
    int ApplyGroups() override;
    bool HasAction(const wchar_t* name) override;
    bool HasComplexWithRegions(const wchar_t* prefix, const wchar_t* name) override;
    bool IsUpdateObjWithRegions(const wchar_t* name) override;
    void UpdateObjWithRegions(const wchar_t* name, int value) override;
    int FillHogList(int piecesOnly) override;
    int CountPushLeft() override;
    bool DrawCursorItem() override;
    void OnCalculateStepPassed(const wchar_t* episodeName) override;
    void OnCalculateStepUndone(const wchar_t* episodeName) override;
    // The operations of a named region; an empty name is the level itself, an unknown one nothing.
    int RunActionInRegion(const wchar_t* region, const wchar_t* name, int runType, const SActionLine* query,
                          int mask) override;
    int RunActionEInRegion(const wchar_t* region, const wchar_t* name, int runType, const SActionLine* query,
                           int mask) override;
    void UpdateObjInRegion(const wchar_t* region, const wchar_t* name, int value) override;
    void Render2DObjInRegion(const wchar_t* region, const wchar_t* name, int value) override;
    void TopRenderObjInRegion(const wchar_t* region, const wchar_t* name, int value) override;
    void VisibleObjInRegion(const wchar_t* region, const wchar_t* name, int value, const wchar_t* par,
                            int reload) override;
    void VisibleObjTriInRegion(const wchar_t* region, const wchar_t* name, int value) override;
    void VisibleMaskObjInRegion(const wchar_t* region, const wchar_t* mask, int value, const wchar_t* par,
                                int reload, int from, int to) override;
    void VisibleMaskObjTriInRegion(const wchar_t* region, const wchar_t* mask, int value, int from,
                                   int to) override;
    bool IsUpdateObjInRegion(const wchar_t* region, const wchar_t* name) override;
    bool IsVisibleObjInRegion(const wchar_t* region, const wchar_t* name) override;
    bool IsVisibleObjTriInRegion(const wchar_t* region, const wchar_t* name) override;
    // While a region event runs, the level's and then the open region's.
    void StopAllSounds() override;
    void PauseAmbientSounds() override;
    void UnPauseAmbientSounds() override;
    void DisableAmbientSounds() override;
    void EnableAmbientSounds() override;
    void DisableMusik() override;
    void EnableMusik() override;
    void PauseVideoObjects() override;
    void UnPauseVideoObjects() override;
    void UpdateBackSounds(float dt) override;
    bool IsReadyForInput() override;
    bool QueueItemWindow(const wchar_t* item) override;
    float GetGlobalAmbientVolume(const wchar_t* name) override;
    bool IsEventQueueEmpty() override;
    bool IsItemWindowShown() override;
    const std::vector<SPortalArrow>& GetPortalArrows() const { return mPortalArrows; }
    const std::map<int, int>& GetPortalTargets() const { return mPortalTargets; }
    // ---- end ----

    // ---- Hint search ----
    // 1 while something is left to do in the level or its regions. Never looks at the running events,
    // the open region's own search, the item in hand or the map.
    int HasActions() override;
    // The empty filter.
    bool AddHintCandidate(const wchar_t* kind, const wchar_t* name, std::vector<int>& list,
                          int index) override;
    // A "region" object qualifies when the region behind it holds targets of the filter ("find",
    // "hog", "push", "spush", "hpush", "mouse"; empty: any target); other kinds always.
    virtual bool AddHintCandidate(const wchar_t* kind, const wchar_t* name, std::vector<int>& list, int index,
                                  const wchar_t* filter);
    // ---- end ----

    // Read-only views for the episode, the tools and the tests.
    const std::map<std::wstring, CBaseRegion*>& GetRegionMap() const { return mRegionMap; }
    CBaseRegion* GetOpenRegion() const { return mOpenRegion; }
    float GetClipFrameAlpha() const { return mClipFrameAlpha; }
    const std::wstring& GetRegionObjectName() const { return mRegionObjectName; }

protected:
    // ---- Close-up regions and portals ----
    // The open region while one of the region events runs, else null.
    CBaseRegion* RegionInEvent();
    // The region of a name; null for an unknown name. Empty names are the caller's.
    CBaseRegion* FindRegionByName(const wchar_t* name) const;
    std::vector<CBaseRegion*> RegionList() const;
    // Runs "close_region_" + the region's name on the level.
    void RunCloseRegionAction(CBaseRegion* region);
    // Tells the episode that the region object of a task is done.
    void NotifyRegionDone(CBaseRegion* region);
    // The running region event becomes another, in place.
    void ReplaceFrontEvent(int code);
    // ---- end ----

    // ---- Hint search ----
    // The open region's answer, or nullopt to go on with the level's own search (also after the hint
    // has started closing a finished region with no other event waiting).
    std::optional<int> HintInOpenRegion();
    // Pick-up and use pairs: 1 handled, 0 go on.
    int HintItemPairs(bool show);
    int HintWayOut();
    // The region behind a region object (its "mc_region_" or "del_region_" scan); null when none.
    CBaseRegion* ScanRegionBehind(const wchar_t* regionObjectName);
    // Open region objects whose region qualifies for the filter, with their task texts.
    void CollectRegionHints(const wchar_t* filter, std::vector<hintsearch::SCandidate>& out);
    // Clickable pieces of open complex "find" and "hog" objects, clickable open simple "find" and "free"
    // objects; open simple "hog" objects.
    void CollectFindPool(std::vector<hintsearch::SCandidate>& out);
    void CollectHogPool(std::vector<hintsearch::SCandidate>& out);
    // ---- end ----

    // The region forms of the portal set-up at start: arrows of the open portals, hidden camera
    // targets.
    void StartPortals();

    std::map<std::wstring, CBaseRegion*> mRegionMap;
    CBaseRegion* mOpenRegion = nullptr;
    std::vector<SPortalArrow> mPortalArrows;
    std::map<int, int> mPortalTargets;
    std::wstring mRegionObjectName;
    int mOverlayShown = 1;
    int mNoPanel = 0;
    float mClipFrameAlpha = 0.0f;
};
