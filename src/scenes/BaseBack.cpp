/*
 * Takes a scene through its life: reading the description, loading and freeing objects, binding to
 * an episode, starting a visit, and looking objects up by name. The usual order is LoadBack,
 * InitEpisod or AttachEpisod, Load, StartBack and UnLoad, after which Load and StartBack can
 * follow again. The entry table is the shared core: name indexes, groups and attachments refer to
 * it by position, so they are valid only together with it. ResetVisit puts the visit state back to
 * defaults for both binding and starting, and StartBack then layers saved and task state over
 * freshly reset entries before it runs the opening actions.
 */
#include "src/scenes/BaseBack.h"

#include "engine/file/FileSystem.h"
#include "engine/gui/GUIForm.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/sound/GManagerAmbientSound.h"
#include "engine/sound/GManagerSound.h"
#include "src/interface/GamePanel.h"
#include "src/objects/MaxAnim.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/LoadProgress.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>

CBaseBack::CBaseBack(qelgame::CGameCore* core)
    : qelgame::CBaseObject(core), mForm(std::make_unique<qelgame::CGUIForm>(core, nullptr))
{
}

// Release runs while the form still exists: entries that hold form children are only nulled, never
// deleted, and nothing points into a deleted form meanwhile.
CBaseBack::~CBaseBack()
{
    CBaseBack::Release();
    mForm.reset();
}

// The description and the models are read only while their flags are 0. UnLoad clears just the
// companion flag of the three, so a Load after it reads only the _anim, _form and _path files
// again before loading resources.
int CBaseBack::Load(int flags)
{
    if (!mListsRead)
        ReadSceneLists(mScenePath.c_str());
    if (!mModelsBuilt)
        BuildModels();
    if (!mCompanionsLoaded)
    {
        // The suffix goes between name and extension: hall.xml has hall_anim.xml, hall_form.xml
        // and hall_path.xml in its own folder.
        std::wstring drive, folder, name, ext;
        SplitPath(mScenePath, &drive, &folder, &name, &ext);
        const std::wstring base = drive + folder + name;
        const std::wstring animFile = base + L"_anim" + ext;
        const std::wstring formFile = base + L"_form" + ext;
        const std::wstring pathFile = base + L"_path" + ext;

        LoadAnimObjects(animFile.c_str(), mFileRender.c_str());
        // A missing _form file is no error. One that exists but fails ends Load here, before the
        // paths are bound and before the form or an entry loads its resources.
        if (qelfile::CFileSystem::GetCurrent().FileExist(formFile, nullptr, 1, qelfile::CATEGORY_ALL, 0))
        {
            if (!LoadFormObjects(formFile.c_str(), mFileRender.c_str(), mFileTriangle.c_str()))
            {
                GAME_LOG_ERROR(L"Load form objects from xml = %s.", formFile.c_str());
                return 0;
            }
        }
        LoadPathObjects(pathFile.c_str());
        // The _anim objects and form children are new: the paths move them, not the old ones.
        BindPathObjects();
    }

    mForm->Load(flags);
    for (SBackObject& entry : mObjects)
    {
        if (entry.RenderObject)
            entry.RenderObject->Load(flags);
        if (entry.TriangleObject)
            entry.TriangleObject->Load(flags);
    }
    return 1;
}

int CBaseBack::Render()
{
    return 0;
}

int CBaseBack::Update(float, qelgame::CMouseCursor*)
{
    return 0;
}

int CBaseBack::UnLoad(int flags)
{
    mCompanionsLoaded = 0;
    mVisitStarted = 0;
    mForm->UnLoad(flags);
    // Resources are freed in a pass of their own, because the next pass nulls pointers and an
    // object dropped there could no longer be reached.
    for (SBackObject& entry : mObjects)
    {
        if (entry.RenderObject)
            entry.RenderObject->UnLoad(flags);
        if (entry.TriangleObject)
            entry.TriangleObject->UnLoad(flags);
    }
    for (SBackObject& entry : mObjects)
    {
        if (!entry.KeepOnUnLoad)
            DropRenderObject(entry);
    }
    // The paths held the objects just deleted; the next Load binds them again.
    for (SPathObject& path : mPathObjects)
        path.Path.ClearObjects();
    return 1;
}

int CBaseBack::Release()
{
    // Must come before ClearDescription: the entries hold raw pointers, and emptying the table
    // first would lose the objects without deleting them.
    DeleteEntryObjects();
    ClearDescription();
    mAlphaFades.clear();
    mGlows.clear();
    for (SPathObject& path : mPathObjects)
        path.Path.Release();
    mPathObjects.clear();
    mQueuedPaths.clear();
    mRunningPaths.clear();

    mEpisode = nullptr;
    mParentBack = nullptr;
    mMiniGame = nullptr;
    mPanelParticles = nullptr;

    mEventQueue.clear();
    mPauseJobs.clear();
    mItemWindowList.clear();
    mSparkles.clear();
    mCameraReveals.clear();
    mCameraMoves.clear();
    mZoomFrame = nullptr;

    mMusicManager.reset();
    mAmbientManager.reset();
    mSoundManager.reset();
    return 0;
}

bool CBaseBack::IsActionRunning(const wchar_t* name) const
{
    // Comparing a std::wstring with a null pointer is undefined, so null is answered before the
    // search.
    if (!name)
        return false;
    return std::find(mRunningActions.begin(), mRunningActions.end(), name) != mRunningActions.end();
}

void CBaseBack::ResetObjects()
{
    const qelmath::Mat4<float> identity = qelmath::Mat4<float>::Identity();
    for (SBackObject& entry : mObjects)
    {
        // These are the values a visit starts from, not the struct's defaults: TriVisible and
        // Render2D become 1 here but are 0 in a new entry. RenderMode, Speed, FollowCamera and
        // Disabled keep what they had.
        entry.Visible = 1;
        entry.TriVisible = 1;
        entry.PickState = 0;
        entry.ZEnable = 0;
        entry.RenderHook = 0;
        entry.Update = 1;
        entry.Render2D = 1;
        entry.AlwaysPick = 0;
        if (qelgame::CBaseGeometryObject* object = entry.RenderObject)
        {
            object->LoadTransformForMesh();
            // A form-owned entry is placed as part of the form, which gets the identity matrix
            // itself at the end.
            if (!entry.FormOwned)
                object->SetWorldMatrix3D(identity);
            object->Stop(0);
            object->SetAlpha(1.0f);
            object->SetRender2D(1);
        }
        if (qelgame::CTriangleObject3D* hit = entry.TriangleObject)
        {
            hit->LoadTransformForMesh();
            hit->SetWorldMatrix3D(identity);
        }
    }
    mForm->SetWorldMatrix3D(identity);
}

int CBaseBack::LoadBack(const wchar_t* scenePath)
{
    Release();
    mScenePath = scenePath ? scenePath : L"";
    // On failure the sound managers stay null, since Release has just reset them; that is why
    // StartBack tests each one.
    if (!ReadSceneLists(mScenePath.c_str()))
    {
        GAME_LOG_ERROR(L"Load object for back");
        return 0;
    }
    int result = 1;
    // A refused progress step makes the result 0 but does not stop the work: the lists stay read
    // and the managers are still created.
    if (mLoadProgress && !mLoadProgress->Step(0))
        result = 0;
    mAmbientManager = std::make_unique<qelgame::CGManagerAmbientSound>(GetCore());
    mMusicManager = std::make_unique<qelgame::CGManagerAmbientSound>(GetCore());
    mSoundManager = std::make_unique<qelgame::CGManagerSound>(GetCore());
    return result;
}

int CBaseBack::ReInit()
{
    mForm->ReInit();
    SetupPortals();
    return 0;
}

// Leaves the alpha fades, the random sound groups and the global ambient volumes alone; callers
// clear those where needed.
void CBaseBack::ResetVisit()
{
    mBackMatrix = qelmath::Mat4<float>::Identity();
    mEventsActive = 0;
    mEventsBlocking = 0;
    mPauseJobs.clear();
    // Only the link is dropped; nothing is deleted here.
    mMiniGame = nullptr;
    mEventQueue.clear();
    mItemWindowList.clear();
    mSparkles.clear();
    mShade.State = 0;
    mShade.Progress = 1.0f;
    mShade.Target = 1.0f;
    mScreenFade.State = 0;
    mScreenFade.Progress = 1.0f;
    mQueuedPaths.clear();
    mRunningPaths.clear();
    mGlows.clear();
    mPendingLines.clear();
    mCameraState = SBackCamera{};
    mCameraReveals.clear();
    mCameraMoves.clear();
    mHintMessage.clear();
}

int CBaseBack::InitEpisod(CBaseEpisod* episode, CBaseBack* parent)
{
    ResetVisit();
    mEpisode = episode;
    mParentBack = parent;
    mRandomSounds.clear();
    mGlobalAmbientVolumes.clear();
    return 1;
}

// Unlike InitEpisod, keeps the random sound groups across the change of episode.
int CBaseBack::AttachEpisod(CBaseEpisod* episode, CBaseBack* parent)
{
    ResetVisit();
    mEpisode = episode;
    mParentBack = parent;
    return 1;
}

int CBaseBack::StartBack(int flags)
{
    ResetVisit();
    mVisitStarted = 1;
    // The shade, screen-fade and zoom-frame objects are the in-game panel's; a region darkens the
    // level with a shade of its own. Without a panel the fades draw nothing.
    mShade.Object = nullptr;
    mScreenFade.Object = nullptr;
    if (mGamePanel)
    {
        // A parent marks a close-up region. The link must therefore be set by InitEpisod or
        // AttachEpisod before the visit starts.
        mShade.Object = mParentBack ? mGamePanel->GetAlphaEkran4() : mGamePanel->GetAlphaEkran3();
        mScreenFade.Object = mGamePanel->GetAlphaEkran2();
    }

    mCameraState.Scale[0] = mCameraState.Scale[1] = mCameraState.Scale[2] = 1.0f;
    mZoomFrame = mGamePanel ? mGamePanel->GetDirka() : nullptr;
    if (mZoomFrame)
        mZoomFrame->SetPosition3D({0.0f, 250.0f, 0.0f});
    mCameraState.InputFlag = 1;
    mCameraState.Mode = 0;
    SetCameraRevealAlpha(1.0f);

    // The order matters: defaults first, then saved state, then task state. Resetting later would
    // wipe what the profile and the tasks had set.
    ResetObjects();
    ClearAlphaFades();
    InitKindGroups();
    RestoreSaveInfo();
    ApplyTaskState(1);
    SetEntriesRender2D(1);

    mHintMessage.clear();
    if (mAmbientManager)
        mAmbientManager->Reset();
    if (mMusicManager)
        mMusicManager->Reset();
    if (mSoundManager)
        mSoundManager->Reset();
    mGlobalAmbientVolumes.clear();

    // Runs after the managers are reset and the volumes cleared, so that whatever the action
    // starts or sets is not wiped again.
    RunActionE(L"a_global_ambient", ACTION_RUN_NORMAL, nullptr, -1);
    // Only the lowest bit counts: flags 0 or 2 skip both start actions, 1 or 3 run them.
    if (flags & 1)
    {
        RunActionE(L"a_back_start", ACTION_RUN_NORMAL, nullptr, -1);
        const std::wstring name = GetName();
        // The tests stop at the first that fails, so the counter drops only when the action exists
        // and its run returned non-zero. A run that returns 0 leaves the count for a later visit.
        if (mCurrentProfile.LogicInfo.IsBackBeg(name) && HasAction(L"a_back_beg") &&
            RunActionE(L"a_back_beg", ACTION_RUN_NORMAL, nullptr, -1))
            mCurrentProfile.LogicInfo.DecBackBeg(name);
    }

    SetupPortals();
    mHintOnObjectShown = 0;
    mHintRenderFlag = 0;
    return 1;
}

// Applies the groups without ResetObjects and with restore 0. During a visit this would lose
// run-time state such as a held object, so check IsVisitStarted first.
int CBaseBack::ApplyGroups()
{
    InitKindGroups();
    RestoreSaveInfo();
    ApplyTaskState(0);
    return 1;
}

std::wstring CBaseBack::GetScenePath() const
{
    return mScenePath;
}

bool CBaseBack::IsItemWindowShown()
{
    // An item window queued behind another event does not count as shown.
    return GetFrontEvent() == BACK_EVENT_ITEM_WINDOW;
}

qelgame::CStaticObject3D* CBaseBack::GetStaticObject(const wchar_t* name)
{
    // A cast of null gives null, so an unknown name, an entry without an object and an object of
    // another class all end in the same logged message. GetObjectAs is silent for the first two.
    auto* object = dynamic_cast<qelgame::CStaticObject3D*>(GetPointObject(name));
    if (!object)
        GAME_LOG_ERROR(L"Модель %s не является CStaticObject3D или не найдена. Для получения указателя на "
                       L"анимационный объект используйте метод GetPointObject.",
                       name ? name : L"");
    return object;
}

qelgame::CTriangleObject3D* CBaseBack::GetTriangleObject(const wchar_t* name)
{
    const int index = IndexByTriangleName(name);
    if (index < 0)
    {
        GAME_LOG_ERROR(L"Тешка %s не найдена.", name ? name : L"");
        return nullptr;
    }
    // May still be null without a message, when the entry is found but its hit model is not built.
    return mObjects[static_cast<std::size_t>(index)].TriangleObject;
}

int CBaseBack::GetFrontEvent()
{
    return mEventQueue.empty() ? 0 : mEventQueue.front();
}

namespace
{
template <class T> T* AttachedAs(const std::vector<SBackObject>& entries, int index)
{
    // Covers both the -1 of an entry with nothing attached and an index past the end: with 5
    // entries, index 5 gives null.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return nullptr;
    return dynamic_cast<T*>(entries[static_cast<std::size_t>(index)].RenderObject);
}
} // namespace

qelgame::CStaticObject3D* CBaseBack::GetExtraObjectA(const SBackObject& entry) const
{
    return AttachedAs<qelgame::CStaticObject3D>(mObjects, entry.ExtraObjectA);
}

CMaxAnim* CBaseBack::GetExtraObjectB(const SBackObject& entry) const
{
    return AttachedAs<CMaxAnim>(mObjects, entry.ExtraObjectB);
}

void CBaseBack::LogInvalidCast(const wchar_t* objectName) const
{
    GAME_LOG_ERROR(L"Invalid dynamic cast.!!! BackName = %s ObjectName = %s", GetName(),
                   objectName ? objectName : L"");
}

void CBaseBack::DropRenderObject(SBackObject& entry)
{
    if (!entry.FormChild)
        delete entry.RenderObject;
    entry.RenderObject = nullptr;
    // Ownership is cleared with the pointer. If the flag stayed set, an object the scene later put
    // here would be taken for the form's and never deleted.
    entry.FormChild = 0;
}

void CBaseBack::DeleteEntryObjects()
{
    for (SBackObject& entry : mObjects)
    {
        DropRenderObject(entry);
        // Hit models are always the scene's own, form entries included.
        delete entry.TriangleObject;
        // Nulling lets Release run again, as LoadBack and the destructor both call it, without a
        // double delete.
        entry.TriangleObject = nullptr;
    }
}

void CBaseBack::ClearDescription()
{
    // The indexes and groups store positions in this table, so all of them are emptied together.
    mObjects.clear();
    mModelIndex.clear();
    mTriangleIndex.clear();
    mSimpleGroups.clear();
    mComplexGroups.clear();
}
