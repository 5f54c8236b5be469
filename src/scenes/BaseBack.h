#pragma once
// The base of every scene ("back"): levels and close-up regions derive from it, and the per-scene
// classes from those. A scene is created once when the story data loads its lists and lives until
// shutdown; it is read from its description, bound to an episode, loaded, started, unloaded and
// started again as the story visits it. It holds the scene's content (entries, groups, form, sound
// managers) and all state of a visit; it draws and updates nothing itself: levels and regions run
// the frame and call the operations below in their own order.
//
// Ownership: an entry's RenderObject and TriangleObject belong to the scene, except a RenderObject
// that is a child of the scene form (FormChild set), which belongs to the form. The scene deletes
// the objects it owns and only those: in UnLoad (objects with KeepOnUnLoad 0), when an object is
// replaced, and in Release. FormOwned only says how the entry is drawn and placed.

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/objects/BaseObject.h"
#include "engine/objects/GroupPathObject.h"

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBaseEpisod;
class CBaseMiniGame;
class CHintMenu;
class CMaxAnim;
class TiXmlElement;
struct SAction;
struct SActionIf;
struct SActionLine;
struct SActionCondition;
struct SSaveInfoEntry;
namespace actionrun
{
struct SActionRunner;
}
struct SSadanieComplex;
class SBaseSaveInfo;

namespace qelcore
{
class ByteReader;
}

namespace qelgame
{
class CBaseGeometryObject;
class CGUIForm;
class CGManagerAmbientSound;
class CGManagerSound;
class CParticleSystem;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace qelgame

// The run type of an action run, inherited by nested runs and lines.
enum EActionRunType : int
{
    ACTION_RUN_NORMAL = 0,
    // Nothing runs; asks whether an action holds a given line.
    ACTION_RUN_QUERY = 1,
    // Delayed lines being flushed; sound lines are skipped.
    ACTION_RUN_FLUSH = 2,
    // A level finds which region an action opens.
    ACTION_RUN_REGION_SCAN = 4,
    ACTION_RUN_FLUSH_REPEAT = 8,
};

// The codes of a scene's event queue; the region events belong to the level.
enum EBackEvent : int
{
    BACK_EVENT_NONE = 0,
    BACK_EVENT_MINI_GAME = 1,
    BACK_EVENT_CAMERA_MOVE = 2,
    BACK_EVENT_PAUSE = 3,
    BACK_EVENT_REGION_OPEN = 4,
    BACK_EVENT_REGION_CLOSE = 5,
    BACK_EVENT_ITEM_WINDOW = 6,
    BACK_EVENT_PATH_OBJECT = 7,
    BACK_EVENT_SCREEN_FADE_IN = 9,
    BACK_EVENT_SCREEN_FADE_OUT = 10,
    BACK_EVENT_REGION_CLOSE_NOTIFY = 11,
    BACK_EVENT_HINT_WINDOW = 12,
};

// One entry of a scene. Copies copy the pointers, not the objects.
struct SBackObject
{
    // What draws the entry: a static model of FileRender, an object of the _anim factory, or a child
    // of the scene form.
    qelgame::CBaseGeometryObject* RenderObject = nullptr;
    // Entries attached by an action line, kept as entry indexes (-1: none) and resolved and
    // type-tested at draw time, so an attachment never outlives the object it names: A draws a
    // static model's truncated texture, B a keyframe animation's.
    int ExtraObjectA = -1;
    int ExtraObjectB = -1;
    qelgame::CTriangleObject3D* TriangleObject = nullptr;
    std::wstring NameModel;
    std::wstring TriangleModel;
    int Visible = 1;
    int TriVisible = 0;
    // 0 not pickable, 1 pickable; picking adds further values.
    int PickState = 0;
    int LoadStatic = 1;
    // Rotation about the vertical axis per second.
    float Speed = 0.0f;
    // The back matrix applies to the entry.
    int FollowCamera = 1;
    int Render2D = 0;
    int ZEnable = 0;
    int RenderHook = 0;
    int Update = 1;
    // 0 plain, 1 glow, 2 top, 3 top and glow.
    int RenderMode = 0;
    int KeepOnUnLoad = 1;
    int AlwaysPick = 0;
    // Drawn and placed as a part of the scene form.
    int FormOwned = 0;
    int Video = 0;
    int Disabled = 0;
    // RenderObject is a child of the scene form: the form owns it, the scene never deletes it.
    int FormChild = 0;
};

// A task object of one entry.
struct SSimpleObjectInfo
{
    std::wstring Name;
    int ind = 0;
    // A second entry for the selected state, -1 when none.
    int ind_sel = -1;
};

// A piece of a complex task object.
struct SKusokInfo
{
    int num = 0;
    int ind = 0;
    int ind_sel = -1;
};

struct SComplexObjectInfo
{
    std::wstring Name;
    // In file order, never empty.
    std::vector<SKusokInfo> Kusok;
    // The pieces in play, rebuilt from the task state at run time.
    std::vector<SKusokInfo> KusokInPlay;
};

// One object moved on a path: its entry and the path name it was added under (the child element's
// name), so the path can be bound again to the entry's current object after a reload.
struct SPathObjectItem
{
    int Index = -1;
    int StartVisible = -1;
    int EndVisible = -1;
    int LoadTransf = -1;
    int SaveEndPos = -1;
    int StartSmooth = -1;
    int EndSmooth = -1;
    std::wstring PathName;
};

// A named use of a path group of the _path file.
struct SPathObject
{
    std::wstring Name;
    qelgame::CGroupPathObject Path;
    std::vector<SPathObjectItem> Objects;
};

// A timed alpha fade of one entry.
struct SAlphaFade
{
    int Index = 0;
    // 0 fade in, 1 fade out.
    int Direction = 0;
    float Alpha = 0.0f;
    float Time = 0.0f;
    float Duration = 1.0f;
};

// A camera move of the event queue.
struct SCameraMoveJob
{
    // "start" (zoom in) or "end" (zoom back).
    std::wstring Mode;
    std::wstring EndAction;
    // Scene object to zoom to; empty: Point.
    std::wstring Target;
    qelmath::Vec3<float> Point{};
    float Zoom = 1.0f;
    float FrameScale = 1.0f;
    float Speed = 1.0f;
    int Flag = 0;
};

// A timed action of the pause event.
struct SPauseJob
{
    std::wstring ActionName;
    float TimeLeft = 0.0f;
};

// A delayed action line waiting to run.
struct SPendingLine
{
    std::shared_ptr<SActionLine> Line;
    float TimeLeft = 0.0f;
    int RunType = ACTION_RUN_NORMAL;
};

// A path group waiting for its PathObject event (Queued unused), or running (Queued 1 while it runs
// as the front PathObject event). Group indexes mPathObjects.
struct SRunningPath
{
    int Group = -1;
    std::wstring EndAction;
    int Queued = 0;
};

// A sparkle on a task object: state 0 waiting to be scheduled, 1 counting down to the burst, 2 burst
// running.
struct SSparkle
{
    int Index = -1;
    int Type = 0;
    int State = 0;
    float Timer = 0.0f;
    int Emiter = -1;
};

// A glow overlay of a task object: state 0 off, 1 appearing, 2 lit, -1 fading to off, -2 fading to
// removal. Key is the task object's entry, Entry the glow model's.
struct SGlow
{
    int State = 0;
    float Phase = 0.0f;
    float PulsePhase = 0.0f;
    float Intensity = 0.0f;
    float Pulse = 0.0f;
    int Key = -1;
    int Entry = -1;
    // Set again every frame by whatever holds the glow.
    int Hold = 0;
    int Blink = 0;
    float Strength = 1.0f;
    // 1 rising, 0 falling.
    float PulseDirection = 1.0f;
};

// The zoom camera of a visit: 0 idle, 1 zooming in, 2 holding, 3 zooming out. Zooms are 1 for no
// zoom; the frame is the panel's framing model, scaled and shifted to stay over the target.
struct SBackCamera
{
    int Mode = 0;
    float Scale[3] = {1.0f, 1.0f, 1.0f};
    int InputFlag = 0;
    // Progress of the running move and its rate per second.
    float T = 0.0f;
    float Speed = 1.0f;
    float ZoomFrom = 1.0f;
    float ZoomTo = 1.0f;
    float Zoom = 1.0f;
    // Kept for the way back.
    float ZoomTarget = 2.0f;
    float FrameFrom = 2.0f;
    float FrameTo = 2.0f;
    float Frame = 2.0f;
    float FrameTarget = 2.0f;
    qelmath::Vec3<float> From{};
    qelmath::Vec3<float> Target{};
    qelmath::Vec3<float> Position{};
    qelmath::Vec3<float> FrameOffset{0.0f, 245.0f, 0.0f};
    int ShowFrame = 0;
    // The move was started by the CameraMove event in front; a move started directly (a portal
    // click) owns no event and pops none.
    int EventOwned = 0;
    // A zoom-in that ended under a forced update still owes its event the pop.
    int PopPending = 0;
};

// An object the camera reveals: class "simple", "complex" or "object", its kind and name.
struct SCameraReveal
{
    std::wstring Class;
    std::wstring Kind;
    std::wstring Name;
};

// A shade or screen fade over a panel-lent object: state 0 hidden, 1 fading in, 2 shown, -1 fading
// out.
struct SBackFade
{
    qelgame::CStaticObject3D* Object = nullptr;
    int State = 0;
    float Progress = 1.0f;
    float Target = 1.0f;
};

// Numbered variants of a sound ("<Name>_01" ..) played at random intervals.
struct SAmbientSoundGroup
{
    std::wstring Name;
    // 0 plays nothing.
    int Count = 0;
    float MinInterval = 0.0f;
    float MaxInterval = 0.0f;
    float Interval = 0.0f;
    float Elapsed = 0.0f;
    float Volume = 1.0f;
};

// The scene's volume of one of the episode's global ambient sounds.
struct SGlobalAmbientVolume
{
    std::wstring Name;
    float Volume = 1.0f;
};

class CBaseBack : public qelgame::CBaseObject
{
public:
    using SimpleGroups = std::map<std::wstring, std::vector<SSimpleObjectInfo>>;
    using ComplexGroups = std::map<std::wstring, std::vector<SComplexObjectInfo>>;

    // Creates the scene form.
    explicit CBaseBack(qelgame::CGameCore* core);

    // Engine object protocol. LoadProperty, SetVisible, GetVisible, GetName, SetName,
    // LoadTransformForMesh, SetAlpha, GetAlpha, Stop, Pause, UnPause and OnEvent are the base's.
    using qelgame::CBaseObject::Load;
    // Reads what is not read yet (description, models, companions) and loads the resources; 1, or 0
    // when an existing _form file does not load.
    int Load(int flags) override;
    // Nothing: levels and regions draw the scene. 0.
    int Render() override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Deletes the scene's objects and managers and empties its tables; the load flags, the scene path
    // and the model file names stay. 0.
    int Release() override;
    // Frees the resources and deletes the _anim objects; they come back with the next Load. 1.
    int UnLoad(int flags) override;
    ~CBaseBack() override;

    // Running actions.
    virtual bool IsActionRunning(const wchar_t* name) const;

    // Loading: the description, its models and the companion files.
    virtual int ReadSceneLists(const wchar_t* scenePath);
    virtual int LoadAnimObjects(const wchar_t* animFile, const wchar_t* fileRender);
    // The object an "_anim" kind makes (its keyword as the table spells it), and the further scene
    // models a loaded object of a model-naming kind draws itself.
    virtual qelgame::CBaseGeometryObject* CreateAnimObject(const wchar_t* keyword);
    virtual void AnimObjectModelNames(const wchar_t* keyword, const qelgame::CBaseGeometryObject* object,
                                      std::vector<std::wstring>& names);
    // The _anim object of entry index draws these further scene models itself: their entries build
    // no static model again, and the static models they hold go (hit models and flags stay).
    void TakeOverModels(int index, const std::vector<std::wstring>& names);
    virtual int LoadLogicInfo(TiXmlElement* level);
    virtual int LoadStaticModels(const wchar_t* fileRender);
    virtual int LoadTriangleModels(const wchar_t* fileTriangle);
    virtual int LoadPathObjects(const wchar_t* pathFile);
    virtual int LoadFormObjects(const wchar_t* formFile, const wchar_t* fileRender,
                                const wchar_t* fileTriangle);
    virtual void ResetObjects();

    // Kind groups: the task objects' entries set from the task state and the saved state.
    virtual void InitKindGroups();
    virtual void ApplyTaskState(int restore);
    virtual void RestoreSaveInfo();
    virtual void ClearAlphaFades();
    virtual void ResetSimpleEntry(const std::wstring& kind, const SSimpleObjectInfo& record);
    virtual void InitSimpleGroup(SimpleGroups::value_type& group);
    virtual void HighlightSimpleObject(const std::wstring& kind, const SSimpleObjectInfo& record,
                                       int restore);
    virtual void ApplySimpleGroup(SimpleGroups::value_type& group, int restore);
    virtual void ResetComplexPiece(const std::wstring& kind, const SKusokInfo& piece);
    virtual void InitComplexGroup(ComplexGroups::value_type& group);
    virtual void HighlightComplexPiece(const std::wstring& kind, const SKusokInfo& piece);
    virtual void ApplyComplexGroup(ComplexGroups::value_type& group, int restore);

    // Actions: the runner and the line interpreter.
    virtual int RunActionInRegion(const wchar_t* region, const wchar_t* name, int runType,
                                  const SActionLine* query, int mask);
    virtual int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask);
    virtual int ExecuteActionLine(SActionLine& line, int runType, int recompute);
    virtual int RunActionIf(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                            int runType, const SActionLine* query, int mask);
    virtual int CheckCondition(const SActionCondition& condition, const SAction& action);
    virtual int RunActionIfRef(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                               int runType, const SActionLine* query, int mask);
    virtual int CheckRefCondition(const SActionCondition& condition, const SAction& action);
    // The per-scene hook: 0 blocks the run, anything else lets it go on. Base: 1.
    virtual int OnAction(const wchar_t* name, int runType);
    virtual bool FindAction(const wchar_t* name, SAction*& action);

    // Group lookups.
    virtual bool IsComplexPieceOpen(const wchar_t* kind, const wchar_t* name, int index);
    virtual bool IsComplexPieceIndex(int index);
    virtual bool FindComplexPieceByIndex(int index, ComplexGroups::value_type*& group,
                                         SComplexObjectInfo*& record, SKusokInfo*& piece);
    virtual bool HasComplexByName(const wchar_t* kind, const wchar_t* name);
    virtual bool FindComplexByName(const wchar_t* kind, const wchar_t* name,
                                   ComplexGroups::value_type*& group, SComplexObjectInfo*& record);
    virtual bool IsSimpleIndex(int index);
    virtual bool FindSimpleByIndex(int index, SimpleGroups::value_type*& group, SSimpleObjectInfo*& record);
    virtual bool HasSimpleByName(const wchar_t* kind, const wchar_t* name);
    virtual bool FindSimpleByName(const wchar_t* kind, const wchar_t* name, SimpleGroups::value_type*& group,
                                  SSimpleObjectInfo*& record);

    // Picking and input: the object under the cursor and its interaction names.
    virtual int Hover(int index, const wchar_t* cls, const wchar_t* kind, const wchar_t* name);
    virtual int Click(int index, const wchar_t* cls, const wchar_t* kind, const wchar_t* name);
    virtual int ClickSimple(int index, const wchar_t* kind, const wchar_t* name);
    virtual int ClickComplex(int index, const wchar_t* kind, const wchar_t* name);
    virtual int TestClick(int index, const wchar_t* cls, const wchar_t* kind, const wchar_t* name,
                          const SActionLine* query, int mask);
    virtual int TestSimpleDel(int index, const wchar_t* kind, const wchar_t* name, const SActionLine* query,
                              int mask);
    virtual int TestComplexDel(int index, const wchar_t* kind, const wchar_t* name, const SActionLine* query,
                               int mask);
    virtual int HitSimple(int index, int pressed);
    virtual int HitComplex(int index, int pressed);
    virtual int HitOther(int index, int pressed);
    virtual int DispatchPick(int index, int pressed, qelgame::CMouseCursor* cursor);
    virtual void SetCursorForKind(const wchar_t* kind, int index);
    virtual void SetPushCursor(const wchar_t* kind);
    virtual void StartOverlayParticle(int index, int unused1, int unused2);
    virtual int UpdateInput(float dt, qelgame::CMouseCursor* cursor, int noPick);

    // Entries: per-frame update, the two drawing passes, run-time settings, alpha fades.
    virtual void UpdateObjects(float dt);
    virtual void ApplyBackMatrix();
    virtual void RenderObjects(int topPass);
    virtual void RenderEntry(SBackObject& entry, int topPass);
    virtual int RenderObjectHook(SBackObject& entry);
    virtual void SetObjectHook(const wchar_t* name, int value);
    virtual void SetEntryZEnable(const wchar_t* name, int value);
    virtual void SetEntriesRender2D(int value);
    virtual void SetEntryRender2D(int index, int value);
    virtual void SetEntryRender2DByName(const wchar_t* name, int value);
    virtual int SetEntriesAlpha(float alpha);
    // -1 when absent.
    virtual int IndexByModelName(const wchar_t* name) const;
    virtual int IndexByTriangleName(const wchar_t* name) const;
    // The entry's RenderObject (may be null); null when no entry has the name.
    virtual qelgame::CBaseGeometryObject* GetPointObject(const wchar_t* name) const;
    virtual void SetEntryVisible(const wchar_t* name, int value);
    virtual void SetEntryUpdate(const wchar_t* name, int value);
    virtual void SetEntryTriVisible(const wchar_t* name, int value);
    virtual void ResetEntryTransform(const wchar_t* name);
    virtual void StartAlphaFade(int index, const wchar_t* command);
    virtual void UpdateAlphaFades(float dt, float alphaScale);

    // Saved object state: the scene's objects in the current profile (by name, then by index).
    virtual SBaseSaveInfo* GetSaveInfo();
    virtual bool HasSaveInfo();
    virtual bool HasObjectStateByName(const wchar_t* name);
    virtual bool HasObjectState(int index);
    virtual int SetObjectState(const SSaveInfoEntry& entry);
    virtual int SetObjectVisibleByName(const wchar_t* name, int value);
    virtual int SetObjectVisible(int index, int value);
    virtual int SetObjectPickStateByName(const wchar_t* name, int value);
    virtual int SetObjectPickState(int index, int value);
    virtual int SaveObjectPositionByName(const wchar_t* name);
    virtual int SetObjectPositionByName(const wchar_t* name, const qelmath::Vec3<float>& position);
    virtual int SaveObjectPosition(int index);
    virtual int SetObjectPosition(int index, const qelmath::Vec3<float>& position);
    virtual int SetObjectTriVisibleByName(const wchar_t* name, int value);
    virtual int SetObjectTriVisible(int index, int value);
    virtual int SetObjectUpdateByName(const wchar_t* name, int value);
    virtual int SetObjectUpdate(int index, int value);
    virtual int SetObjectRender2DByName(const wchar_t* name, int value);
    virtual int SetObjectRender2D(int index, int value);
    virtual int SetObjectTopRenderByName(const wchar_t* name, int value);
    virtual int SetObjectTopRender(int index, int value);
    virtual int SetObjectAlwaysPickByName(const wchar_t* name, int value);
    virtual int SetObjectAlwaysPick(int index, int value);
    virtual int SetObjectIntByName(const wchar_t* name, int value);
    virtual int SetObjectInt(int index, int value);
    virtual int SetObjectFloatByName(const wchar_t* name, float value);
    virtual int SetObjectFloat(int index, float value);
    virtual bool GetObjectState(SSaveInfoEntry& entry);
    virtual bool GetObjectVisibleByName(const wchar_t* name, int& out);
    virtual bool GetObjectVisible(int index, int& out);
    virtual bool GetObjectPickStateByName(const wchar_t* name, int& out);
    virtual bool GetObjectPickState(int index, int& out);
    virtual bool GetObjectPositionByName(const wchar_t* name, qelmath::Vec3<float>& out);
    virtual bool GetObjectPosition(int index, qelmath::Vec3<float>& out);
    virtual bool GetObjectTriVisibleByName(const wchar_t* name, int& out);
    virtual bool GetObjectTriVisible(int index, int& out);
    virtual bool GetObjectUpdateByName(const wchar_t* name, int& out);
    virtual bool GetObjectUpdate(int index, int& out);
    virtual bool GetObjectRender2DByName(const wchar_t* name, int& out);
    virtual bool GetObjectRender2D(int index, int& out);
    virtual bool GetObjectTopRenderByName(const wchar_t* name, int& out);
    virtual bool GetObjectTopRender(int index, int& out);
    virtual bool GetObjectAlwaysPickByName(const wchar_t* name, int& out);
    virtual bool GetObjectAlwaysPick(int index, int& out);
    virtual bool GetObjectIntByName(const wchar_t* name, int& out);
    virtual bool GetObjectInt(int index, int& out);
    virtual bool GetObjectFloatByName(const wchar_t* name, float& out);
    virtual bool GetObjectFloat(int index, float& out);
    virtual void RemoveObjectStateByName(const wchar_t* name);
    virtual void RemoveObjectState(int index);
    virtual void RemoveSaveInfo();
    virtual void UnsetObjectVisibleByName(const wchar_t* name);
    virtual void UnsetObjectVisible(int index);
    virtual void UnsetObjectPickStateByName(const wchar_t* name);
    virtual void UnsetObjectPickState(int index);
    virtual void UnsetObjectPositionByName(const wchar_t* name);
    virtual void UnsetObjectPosition(int index);
    virtual void UnsetObjectTriVisibleByName(const wchar_t* name);
    virtual void UnsetObjectTriVisible(int index);
    virtual void UnsetObjectUpdateByName(const wchar_t* name);
    virtual void UnsetObjectUpdate(int index);
    virtual void UnsetObjectRender2DByName(const wchar_t* name);
    virtual void UnsetObjectRender2D(int index);
    virtual void UnsetObjectTopRenderByName(const wchar_t* name);
    virtual void UnsetObjectTopRender(int index);
    virtual void UnsetObjectAlwaysPickByName(const wchar_t* name);
    virtual void UnsetObjectAlwaysPick(int index);
    virtual void UnsetObjectIntByName(const wchar_t* name);
    virtual void UnsetObjectInt(int index);
    virtual void UnsetObjectFloatByName(const wchar_t* name);
    virtual void UnsetObjectFloat(int index);

    // Event queue: timed effects, one at a time.
    virtual void QueueEvent(int code, int flag);
    virtual void PopEvent(int flag);
    virtual void StartEvent(int flag);
    virtual void FinishEvent(int flag);

    // Camera: the zoom camera and the camera reveal.
    virtual bool StartCameraMove(const qelmath::Vec3<float>& target, float zoom, float frameScale,
                                 float speed, int showFrame);
    virtual bool StartCameraMoveToObject(const wchar_t* name, float zoom, float frameScale, float speed,
                                         int showFrame);
    virtual bool EndCameraMove();
    virtual void UpdateCamera(float dt, int force);
    virtual void SetCameraPosition(const qelmath::Vec3<float>& point);
    virtual void RenderZoomFrame();
    virtual void SetCameraRevealAlpha(float alpha);
    virtual void ApplyCameraMatrix();
    virtual int AddCameraReveal(const wchar_t* cls, const wchar_t* kind, const wchar_t* name);
    virtual void AddCameraRevealObjects(const wchar_t* mask, int from, int to);
    virtual void NotifyRevealedComplex();

    // Pause and item window events.
    virtual void UpdatePauseEvent(float dt);
    virtual void UpdateItemWindow(float dt, int arg);
    virtual void RenderItemWindow();

    // Sparkles and glows of task objects.
    virtual void AddSparkle(int index, int type);
    virtual void RemoveSparkle(int index, int flag);
    virtual void UpdateSparkles(float dt);
    // While a "hog" object is hovered. Base: nothing.
    virtual void HoverHook(int index);
    virtual void AddGlow(int key, int glowEntry);
    virtual void HoldGlow(int key);
    virtual void HoldAllGlows();
    virtual void StopGlow(int key);
    virtual void BlinkGlow(int key);
    virtual void UpdateGlows(float dt);
    virtual int RenderGlow(qelgame::CBaseGeometryObject* object);
    virtual int SetGlowIntensity(float strength);

    // Mini-game window event.
    virtual void UpdateMiniGame(float dt, qelgame::CMouseCursor* cursor);
    virtual void RenderMiniGame();
    // A modal mini-game window is the front event: it alone advances and takes the whole frame.
    virtual bool IsModalMiniGame();
    virtual int EndMiniGame(const wchar_t* name);

    // Tips dialogs.
    virtual void ShowTips(const wchar_t* key);
    virtual void ShowTipsFromTable(const wchar_t* key, const wchar_t* table, const wchar_t* dialog);
    virtual void ShowTipsText(const wchar_t* text);
    virtual void ShowPredmetTips(const wchar_t* item);

    // Fades: the shade and the screen fade.
    virtual void StartShadeIn(float alpha);
    virtual void StartShadeOut(float delay);
    virtual void UpdateShade(float dt);
    virtual void RenderShade();
    virtual void StartScreenFadeIn();
    virtual void StartScreenFadeOut();
    virtual void UpdateScreenFade(float dt);
    virtual void RenderScreenFade();

    // Path objects at run time.
    virtual int StartPathObject(const wchar_t* name, const wchar_t* endAction, int queued);
    virtual int StopPathObject(const wchar_t* name, int runEndAction);
    virtual int FinishPathObjects(int all);
    virtual void UpdatePathObjects(float dt);

    // Masks: entry indexes whose names match a mask.
    virtual void FindObjectsByMask(const wchar_t* mask, int from, int to, std::vector<int>& out);

    // Events and hints: ending events, delayed lines, the hint window.
    virtual void EndAllEvents();
    virtual void ShowHintOnObject(int index, qelgame::CBaseGeometryObject* object, int effectSlot);
    virtual bool AddHintCandidate(const wchar_t* kind, const wchar_t* name, std::vector<int>& list,
                                  int index);
    virtual void UpdatePendingLines(float dt);
    virtual void FlushPendingLines();
    // Base: 1.
    virtual int ShowHint(const wchar_t* messageName);
    virtual void HideHint(const wchar_t* messageName);
    virtual void CloseHintWindow();
    virtual void UpdateHintWindow(float dt, qelgame::CMouseCursor* cursor);
    virtual void RenderHintWindow();
    virtual bool IsHintShown();
    virtual bool IsCursorOverGui(qelgame::CMouseCursor* cursor);
    virtual bool MatchObjectAction(const wchar_t* action, const wchar_t* cls, const wchar_t* kind,
                                   const wchar_t* name, const wchar_t* triangleName);

    // Scene life cycle: reading, binding to an episode, starting a visit.
    // Release, the description path and its lists, the sound managers; non-zero on success.
    virtual int LoadBack(const wchar_t* scenePath);
    // After a display change: the form and the portal zones. 0.
    virtual int ReInit();
    virtual int SetupPortals();
    virtual int InitEpisod(CBaseEpisod* episode, CBaseBack* parent);
    virtual int AttachEpisod(CBaseEpisod* episode, CBaseBack* parent);
    virtual int StartBack(int flags);
    virtual int ApplyGroups();
    virtual std::wstring GetScenePath() const;

    // Action entry points and tasks.
    virtual int RunActionEInRegion(const wchar_t* region, const wchar_t* name, int runType,
                                   const SActionLine* query, int mask);
    virtual int RunActionE(const wchar_t* name, int runType, const SActionLine* query, int mask);
    virtual bool HasAction(const wchar_t* name);
    virtual void OpenSadanieSimple(const wchar_t* kind, const wchar_t* name, const wchar_t* param,
                                   int alwaysPick);
    virtual void OpenSadanieComplex(const wchar_t* kind, const wchar_t* name, const wchar_t* param,
                                    int alwaysPick);
    virtual void DeleteSadanieSimple(const wchar_t* kind, const wchar_t* name);
    virtual void DeleteSadanieComplex(const wchar_t* kind, const wchar_t* name);

    // Object commands by name: set a run-time field and save it.
    virtual void UpdateObjInRegion(const wchar_t* region, const wchar_t* name, int value);
    virtual void UpdateObj(const wchar_t* name, int value);
    virtual void Render2DObjInRegion(const wchar_t* region, const wchar_t* name, int value);
    virtual void Render2DObj(const wchar_t* name, int value);
    virtual void TopRenderObjInRegion(const wchar_t* region, const wchar_t* name, int value);
    virtual void TopRenderObj(const wchar_t* name, int value);
    virtual void VisibleObjInRegion(const wchar_t* region, const wchar_t* name, int value, const wchar_t* par,
                                    int reload);
    virtual void VisibleObj(const wchar_t* name, int value, const wchar_t* par, int reload);
    virtual void VisibleObjTriInRegion(const wchar_t* region, const wchar_t* name, int value);
    virtual void VisibleObjTri(const wchar_t* name, int value);
    virtual void VisibleMaskObjInRegion(const wchar_t* region, const wchar_t* mask, int value,
                                        const wchar_t* par, int reload, int from, int to);
    virtual void VisibleMaskObj(const wchar_t* mask, int value, const wchar_t* par, int reload, int from,
                                int to);
    virtual void VisibleMaskObjTriInRegion(const wchar_t* region, const wchar_t* mask, int value, int from,
                                           int to);
    virtual void VisibleMaskObjTri(const wchar_t* mask, int value, int from, int to);
    virtual void VisibleSadanieSimple(const wchar_t* prefix, const wchar_t* name, int value,
                                      const wchar_t* par, int reload);
    virtual void VisibleSadanieComplex(const wchar_t* prefix, const wchar_t* name, int value,
                                       const wchar_t* par, int reload);
    virtual bool IsUpdateObjInRegion(const wchar_t* region, const wchar_t* name);
    virtual bool IsUpdateObj(const wchar_t* name);
    virtual bool IsVisibleObjInRegion(const wchar_t* region, const wchar_t* name);
    virtual bool IsVisibleObj(const wchar_t* name);
    virtual bool IsVisibleObjTriInRegion(const wchar_t* region, const wchar_t* name);
    virtual bool IsVisibleObjTri(const wchar_t* name);
    virtual bool IsUpdateObjWithRegions(const wchar_t* name);
    virtual void UpdateObjWithRegions(const wchar_t* name, int value);

    // Flow, counters and queries for the episode, the panel and the hint search.
    virtual bool IsPendingEmpty();
    virtual void CollectComplexPieces(const wchar_t* kind, SSadanieComplex& task);
    virtual void DecRegionBeg(const wchar_t* region);
    virtual void DecBackBeg();
    virtual void DecRegionEnd(const wchar_t* region);
    virtual void DecBackEnd();
    virtual bool QueueItemWindow(const wchar_t* item);
    virtual bool HasComplexWithRegions(const wchar_t* prefix, const wchar_t* name);
    virtual int FillHogList(int piecesOnly);
    virtual int CountFindLeft();
    virtual int CountPushLeft();
    virtual int CountMouseLeft(int checkClick);
    virtual bool IsEventQueueEmpty();
    // Non-zero while the scene still has something for the player to do. Base: 0.
    virtual int HasActions();
    virtual bool IsReadyForInput();
    virtual bool DrawCursorItem();
    virtual void OnCursorItem(const wchar_t* itemName);
    virtual void OnLeave();
    virtual void OnCalculateStepPassed(const wchar_t* episodeName);
    virtual void OnCalculateStepUndone(const wchar_t* episodeName);

    // Sounds and video: forwarders to the scene's sound managers, global ambient volumes.
    virtual void UpdateAmbientSounds(float dt);
    virtual void UpdateMusik(float dt);
    virtual void UpdateSounds();
    virtual void PlaySound(const wchar_t* name, float volume, float f, int flag);
    virtual void PlayAmbientSound(const wchar_t* name, float volume, float f1, int i, float f2, float f3);
    virtual void PlayMusik(const wchar_t* name, float volume, float f1, int i, float f2, float f3);
    virtual void StopAllAmbientSounds();
    virtual void StopAllMusik();
    virtual void StopAmbientSound(const wchar_t* name, float fade);
    virtual void StopMusik(const wchar_t* name, float fade);
    virtual void PauseSounds();
    virtual void UnPauseSounds();
    virtual void StopAllSounds();
    virtual void PauseAmbientSounds();
    virtual void UnPauseAmbientSounds();
    virtual void DisableAmbientSounds();
    virtual void DisableMusik();
    virtual void EnableAmbientSounds();
    virtual void EnableMusik();
    virtual void StopAll();
    virtual void PauseVideoObjects();
    virtual void UnPauseVideoObjects();
    virtual void SetGlobalAmbientVolume(const wchar_t* name, float volume);
    virtual void RemoveGlobalAmbientVolume(const wchar_t* name);
    // -1 when there is none.
    virtual float GetGlobalAmbientVolume(const wchar_t* name);
    virtual void UpdateBackSounds(float dt);

    // Typed lookups and the binary description.
    virtual bool IsItemWindowShown();
    virtual qelgame::CStaticObject3D* GetStaticObject(const wchar_t* name);
    virtual qelgame::CTriangleObject3D* GetTriangleObject(const wchar_t* name);
    virtual int GetFrontEvent();
    virtual int ReadObjectsDat(qelcore::ByteReader* file);
    virtual int BuildModels();
    virtual int ReadLogicDat(qelcore::ByteReader* file);

    // The render object of the named entry as T; null when no entry has the name or it has no object
    // (no message), null with a logged error when the object is of another class.
    template <class T> T* GetObjectAs(const wchar_t* name)
    {
        qelgame::CBaseGeometryObject* object = GetPointObject(name);
        if (!object)
            return nullptr;
        T* typed = dynamic_cast<T*>(object);
        if (!typed)
            LogInvalidCast(name);
        return typed;
    }

    // The objects attached to an entry, resolved now and type-tested: null when the attached entry
    // has no object at the moment (an _anim object deleted by UnLoad) or one of another class.
    qelgame::CStaticObject3D* GetExtraObjectA(const SBackObject& entry) const;
    CMaxAnim* GetExtraObjectB(const SBackObject& entry) const;

    // Read-only views for the frame, the tools and the tests.
    const std::vector<SBackObject>& GetObjects() const { return mObjects; }
    const SimpleGroups& GetSimpleGroups() const { return mSimpleGroups; }
    const ComplexGroups& GetComplexGroups() const { return mComplexGroups; }
    const std::map<std::wstring, int>& GetModelIndex() const { return mModelIndex; }
    const std::map<std::wstring, int>& GetTriangleIndex() const { return mTriangleIndex; }
    const std::vector<SPathObject>& GetPathObjects() const { return mPathObjects; }
    const std::wstring& GetFileRender() const { return mFileRender; }
    const std::wstring& GetFileTriangle() const { return mFileTriangle; }
    qelgame::CGUIForm* GetForm() const { return mForm.get(); }
    CBaseEpisod* GetEpisod() const { return mEpisode; }
    CBaseBack* GetParentBack() const { return mParentBack; }
    int IsForceXml() const { return mForceXml; }
    const qelmath::Vec2<float>& GetPortalOffset() const { return mPortalOffset; }

protected:
    void LogInvalidCast(const wchar_t* objectName) const;
    // The common reset of the visit state.
    void ResetVisit();
    // Deletes an entry's RenderObject when the scene owns it, and nulls it either way.
    void DropRenderObject(SBackObject& entry);
    // Appends an entry read from the description (kept when a name is non-empty) and indexes its names.
    void AddDescriptionEntry(std::wstring nameModel, std::wstring triangleModel);
    // Drops simple objects and pieces whose indexes lie outside the entry table.
    void CheckGroupIndexes();
    void ClearDescription();
    // Deletes the objects the scene owns of every entry (hit models included) and nulls them.
    void DeleteEntryObjects();
    // Binds every path object again to its entries' current objects.
    void BindPathObjects();

    // Links (not owned).
    CBaseEpisod* mEpisode = nullptr;
    CBaseBack* mParentBack = nullptr;

    // The description.
    std::wstring mScenePath;
    std::wstring mFileRender;
    std::wstring mFileTriangle;
    std::vector<SBackObject> mObjects;
    std::map<std::wstring, int> mModelIndex;
    std::map<std::wstring, int> mTriangleIndex;
    SimpleGroups mSimpleGroups;
    ComplexGroups mComplexGroups;

    // Load flags.
    int mForceXml = 0;
    int mListsRead = 0;
    int mModelsBuilt = 0;
    int mCompanionsLoaded = 0;

    // Owned objects.
    std::unique_ptr<qelgame::CGUIForm> mForm;
    qelmath::Vec2<float> mPortalOffset{0.0f, 0.0f};
    std::unique_ptr<qelgame::CGManagerAmbientSound> mAmbientManager;
    std::unique_ptr<qelgame::CGManagerAmbientSound> mMusicManager;
    std::unique_ptr<qelgame::CGManagerSound> mSoundManager;
    // Read from the _path file; kept until Release.
    std::vector<SPathObject> mPathObjects;

    // Borrowed from the panel by a level (not owned).
    qelgame::CParticleSystem* mPanelParticles = nullptr;
    // A visit starts with the panel's two particle systems for the scene (a level's or a region's),
    // emptied, the second one untransformed.
    void BorrowPanelParticles(qelgame::CParticleSystem* first, qelgame::CParticleSystem* second);

    // ---- Entries, saved state, object commands and the level frame ----
    bool IsEntryIndex(int index) const;
    // The model-name index first, then the hit-name index; -1 when neither has the name.
    int IndexByAnyName(const wchar_t* name) const;
    // The drawn object (unless form-owned) takes the back matrix, after its model transform when
    // reload is set; with withTriangle the hit model reloads its transform and takes it too.
    void ReloadEntryObjects(SBackObject& entry, int reload, int withTriangle);
    // The level's second panel particle system (sparkle and overlay emitters; not owned).
    qelgame::CParticleSystem* mPanelParticles2 = nullptr;
    // The hint window of event HintWindow (not owned; may be null).
    CHintMenu* mHintWindow = nullptr;
    // The region a Run Region line names during a RegionScan run (levels only).
    std::wstring mScanRegionName;
    // ---- end ----

    // ---- Picking, interaction kinds and kind groups ----
    // One built-in effect of a task object's kind; the kind tables list them in order.
    enum class EKindStep : int
    {
        MarkDeleted,
        MarkSfindDeleted,
        StoreCount,
        Taken,
        RemoveSparkle,
        StopGlow,
        RegionEnd,
        ClickSound,
        HideUnsaved,
        TakeIntoHand,
        ReleaseItem,
        PushUsed,
        FoundPiece,
        FoundPieceNoObject,
        LeavePlay,
        OverlayParticle,
    };
    // The steps run one by one; the entry is re-read at each, so no step relies on what an earlier
    // one left in place. piece is the piece number of a complex click, else 0.
    void RunKindStep(EKindStep step, int index, const std::wstring& kind, const std::wstring& name,
                     int piece);
    // The episode's answer to a name; 1 (go on) without an episode.
    int RunEpisodAction(const std::wstring& name, int runType, const SActionLine* query, int mask);
    // The entry is used up: its saved visibility forgotten, PickState 3 saved.
    void TakeEntry(int index);
    // A close-up region counts one target fewer in the task state.
    void DecOwnRegionEnd();
    // ---- end ----

    // Visit state.
    std::deque<int> mEventQueue;
    int mEventsActive = 0;
    int mEventsBlocking = 0;
    CBaseMiniGame* mMiniGame = nullptr;
    qelmath::Mat4<float> mBackMatrix = qelmath::Mat4<float>::Identity();
    std::vector<SAlphaFade> mAlphaFades;
    std::vector<SPauseJob> mPauseJobs;
    std::vector<std::wstring> mItemWindowList;
    std::deque<SCameraMoveJob> mCameraMoves;
    std::vector<SRunningPath> mQueuedPaths;
    std::vector<SRunningPath> mRunningPaths;
    std::vector<SPendingLine> mPendingLines;
    std::wstring mHintMessage;
    std::vector<SSparkle> mSparkles;
    std::vector<SGlow> mGlows;
    SBackCamera mCameraState;
    qelgame::CStaticObject3D* mZoomFrame = nullptr;
    std::vector<SCameraReveal> mCameraReveals;
    SBackFade mShade;
    SBackFade mScreenFade;
    std::vector<SGlobalAmbientVolume> mGlobalAmbientVolumes;
    std::vector<SAmbientSoundGroup> mRandomSounds;
    // Innermost last.
    std::vector<std::wstring> mRunningActions;
    // The hint shown on an object, and the level's hint drawing.
    int mHintOnObjectShown = 0;
    int mHintRenderFlag = 0;
    // Picking asks for tips; cleared whenever an event starts.
    int mTipsRequest = 0;

    // ---- Action runner, line interpreter and event queue ----
    // The interpreter's table of (verb, object) handlers.
    friend struct SActionLineHandlers;
    // The scene's parts of a run under the shared runner rules.
    actionrun::SActionRunner Runner();
    // Changes whenever the front event changes, so a finish or an update that ran script actions can
    // tell whether its event is still in front.
    unsigned mEventSerial = 0;
    // ---- end ----

    // ---- Sparkles, tips, scene sounds and path groups ----
    // The tip sound, before every tip that opens.
    void PlayTipSound();
    // Lines Add and Delete AmbientSoundGroup; a name already present keeps the first group.
    void AddAmbientSoundGroup(const std::wstring& name, int count, float minInterval, float maxInterval,
                              float volume);
    void RemoveAmbientSoundGroup(const std::wstring& name);
    // The start of the PathObject event.
    void StartPathEvent(int flag);
    // The start and end settings of a group's entries; the start also binds and starts the group.
    void ApplyPathStart(int group);
    void ApplyPathEnd(int group);
    bool IsPathGroup(int group) const;
    // ---- end ----

public:
    // ---- Hint search ----
    // 1 from StartBack to UnLoad: the kind groups then hold run-time state (a held object, a fading
    // glow) that re-applying them from the task state would lose.
    int IsVisitStarted() const { return mVisitStarted; }

protected:
    int mVisitStarted = 0;
    // ---- end ----
};
