// The line interpreter of a scene: a line is held back for its delay or handed to the handler its
// (verb, object) pair names in one table. Pairs the table does not name do nothing.

#include "engine/core/GameCore.h"
#include "engine/gui/DialogManager.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoObject3D.h"
#include "src/interface/DataWindow.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/minigame/BaseMiniGame.h"
#include "src/objects/AnimObject3D.h"
#include "src/objects/MaxAnim.h"
#include "src/objects/ROAnimModelLoop.h"
#include "src/objects/ROModelAnimatoinList.h"
#include "src/objects/ROMoveSpline.h"
#include "src/objects/ROMoveTexture.h"
#include "src/objects/SimpleFrameAnim.h"
#include "src/playerdata/ActionLine.h"
#include "src/playerdata/LogicInfo.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/ActionRunSupport.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace
{
// The sizes are compared first because this form of std::equal reads as many characters from the
// second string as the first one has. "END2" matches "end2" but not "end". The second argument
// must not be null.
bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    const std::wstring other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The pointer is good only while the string lives unchanged, so handlers pass it straight into a
// call and do not keep it.
const wchar_t* C(const std::wstring& s)
{
    return s.c_str();
}
} // namespace

using actionrun::IsFlushRun;
using actionrun::LineVolume;

// The handlers, one per (verb, object) pair; friends of the scene for its visit state.
struct SActionLineHandlers
{
    using Handler = void (*)(CBaseBack& scene, SActionLine& line, int runType);
    using Key = std::pair<EActionName, EActionType>;

    static const std::map<Key, Handler>& Table();

    // Verb Visible.
    static void VisibleObjTri(CBaseBack& s, SActionLine& l, int)
    {
        // The filled parameters pick the target. A non-empty par2 sends the line to the episode,
        // with par3 beside it; par3 alone names a region of this scene; with both empty the line
        // acts on this scene. If par2 is set but there is no episode, nothing happens, and the
        // line does not fall back to this scene.
        if (!l.par2.empty())
        {
            if (s.mEpisode)
                s.mEpisode->SetTriangleVisible(l.par2, l.par3, l.par1, l.par_i1);
        }
        else if (!l.par3.empty())
            s.VisibleObjTriInRegion(C(l.par3), C(l.par1), l.par_i1);
        else
            s.VisibleObjTri(C(l.par1), l.par_i1);
    }
    // Here par1 and par2 are both arguments of the call, so the addressing moves up by two: par3
    // goes to the episode with par4 beside it, and par4 alone names a region.
    static void VisibleObj(CBaseBack& s, SActionLine& l, int)
    {
        if (!l.par3.empty())
        {
            if (s.mEpisode)
                s.mEpisode->SetObjectVisible(l.par3, l.par4, l.par1, l.par_i1, l.par2, l.par_i2);
        }
        else if (!l.par4.empty())
            s.VisibleObjInRegion(C(l.par4), C(l.par1), l.par_i1, C(l.par2), l.par_i2);
        else
            s.VisibleObj(C(l.par1), l.par_i1, C(l.par2), l.par_i2);
    }
    static void VisibleSimple(CBaseBack& s, SActionLine& l, int)
    {
        s.VisibleSadanieSimple(C(l.par1), C(l.par2), l.par_i1, C(l.par3), l.par_i2);
    }
    static void VisibleComplex(CBaseBack& s, SActionLine& l, int)
    {
        s.VisibleSadanieComplex(C(l.par1), C(l.par2), l.par_i1, C(l.par3), l.par_i2);
    }
    static void VisibleTopText(CBaseBack& s, SActionLine& l, int)
    {
        // The number of filled parameters picks the action. None stops the dialog manager and
        // drops its events, one shows that text, two or three look the text up in a table. The
        // tests run left to right, so par3 is ignored while par2 is empty.
        if (l.par1.empty())
        {
            if (mDialogManager)
            {
                mDialogManager->Stop();
                mDialogManager->ClearListEvent();
            }
        }
        else if (l.par2.empty())
            s.ShowTips(C(l.par1));
        else if (l.par3.empty())
            s.ShowTipsFromTable(C(l.par1), C(l.par2), nullptr);
        else
            s.ShowTipsFromTable(C(l.par1), C(l.par2), C(l.par3));
    }
    static void VisibleGamePanel(CBaseBack&, SActionLine& l, int)
    {
        if (mGamePanel)
            mGamePanel->SetMode(l.par1, l.par2);
    }

    // Verb VisibleMask.
    static void MaskObjTri(CBaseBack& s, SActionLine& l, int)
    {
        // Addressed as in VisibleObjTri, with two more integers handed on in each branch.
        if (!l.par2.empty())
        {
            if (s.mEpisode)
                s.mEpisode->SetTriangleVisibleMask(l.par2, l.par3, l.par1, l.par_i1, l.par_i2, l.par_i3);
        }
        else if (!l.par3.empty())
            s.VisibleMaskObjTriInRegion(C(l.par3), C(l.par1), l.par_i1, l.par_i2, l.par_i3);
        else
            s.VisibleMaskObjTri(C(l.par1), l.par_i1, l.par_i2, l.par_i3);
    }
    // Addressed through par3 and par4 as in VisibleObj, because par1 and par2 are again arguments.
    static void MaskObj(CBaseBack& s, SActionLine& l, int)
    {
        if (!l.par3.empty())
        {
            if (s.mEpisode)
                s.mEpisode->SetObjectVisibleMask(l.par3, l.par4, l.par1, l.par_i1, l.par2, l.par_i2, l.par_i3,
                                                 l.par_i4);
        }
        else if (!l.par4.empty())
            s.VisibleMaskObjInRegion(C(l.par4), C(l.par1), l.par_i1, C(l.par2), l.par_i2, l.par_i3, l.par_i4);
        else
            s.VisibleMaskObj(C(l.par1), l.par_i1, C(l.par2), l.par_i2, l.par_i3, l.par_i4);
    }

    // Verbs Update, Render2D and TopRender on Obj: the same addressing, three setters.
    template <void (CBaseEpisod::*Episode)(const std::wstring&, const std::wstring&, const std::wstring&,
                                           int),
              void (CBaseBack::*InRegion)(const wchar_t*, const wchar_t*, int),
              void (CBaseBack::*Here)(const wchar_t*, int)>
    static void ObjSetter(CBaseBack& s, SActionLine& l, int)
    {
        // The three targets are template arguments rather than run-time values, so each
        // instantiation is a plain static function that fits the table's Handler type. The three
        // setters passed in must keep matching signatures.
        if (!l.par2.empty())
        {
            if (s.mEpisode)
                (s.mEpisode->*Episode)(l.par2, l.par3, l.par1, l.par_i1);
        }
        else if (!l.par3.empty())
            (s.*InRegion)(C(l.par3), C(l.par1), l.par_i1);
        else
            (s.*Here)(C(l.par1), l.par_i1);
    }
    static void UpdateMusic(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->SetMusicVolume(l.par_f1, l.par_f2);
    }

    // Verb SetTextTips.
    static void TipsSimple(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->SetSimpleTextTips(l.par1, l.par2, l.key_tips);
    }
    static void TipsComplex(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->SetComplexTextTips(l.par1, l.par2, l.key_tips);
    }
    static void TipsKusok(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->SetKusokTextTips(l.par1, l.par2, l.par_i1, l.key_tips);
    }

    // Verbs Open and OpenAlwaysPick.
    template <int AlwaysPick> static void OpenSimple(CBaseBack& s, SActionLine& l, int)
    {
        // The template argument is the only difference between the verbs: Open passes 0 and
        // OpenAlwaysPick passes 1. OpenComplex works the same way.
        if (s.mEpisode)
            s.mEpisode->OpenSimple(l.par1, l.par2, l.key_tips, l.par3, AlwaysPick);
    }
    template <int AlwaysPick> static void OpenComplex(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->AddComplexObject(l.par1, l.par2, l.key_tips, l.par3, AlwaysPick);
    }
    // Adds a diary page to the profile, or empties the list when par1 is exactly "clear", in lower
    // case. A page already listed returns early, so it neither moves the current page nor plays
    // the effect.
    static void OpenPage(CBaseBack&, SActionLine& l, int)
    {
        auto& notes = mCurrentProfile.DnevnikNotes;
        if (l.par1 == L"clear")
        {
            notes.clear();
            return;
        }
        if (std::find(notes.begin(), notes.end(), l.par1) != notes.end())
            return;
        notes.push_back(l.par1);
        // The page number is the count after the insertion, so the diary points at the page just
        // added: the third note gives 3.
        mCurrentProfile.DnevnikPage = static_cast<std::int32_t>(notes.size());
        // The flag is turned round on the way to the panel: a line with par_i1 of 0 passes 1, and
        // any other value passes 0.
        if (mGamePanel)
            mGamePanel->PlayDiaryEffect(l.par_i1 == 0 ? 1 : 0);
    }
    // A location is added only if it is not there yet, so running the line again changes nothing
    // and DeleteMapLevel needs to erase only one match.
    static void OpenMapLevel(CBaseBack&, SActionLine& l, int)
    {
        auto& locations = mCurrentProfile.MapLocations;
        if (std::find(locations.begin(), locations.end(), l.par1) == locations.end())
            locations.push_back(l.par1);
    }

    // Verb Add.
    static void AddDialog(CBaseBack&, SActionLine& l, int)
    {
        if (mGamePanel)
            mGamePanel->LoadDialog(l.par1);
    }
    // par2 names the place the item goes to; a value that is none of the special words is handed
    // to the episode with the item. The episode is required for every branch, even those that
    // touch only the panel or the profile.
    static void AddPredmet(CBaseBack& s, SActionLine& l, int)
    {
        if (!s.mEpisode)
            return;
        if (l.par2 == L"predmet_menu")
        {
            // The count is stored before the item's window is queued.
            s.mEpisode->StorePredmetCount(l.par1);
            s.QueueItemWindow(C(l.par1));
        }
        else if (l.par2 == L"after_hog")
            mCurrentProfile.AfterHogPredmet = l.par1;
        else if (l.par2 == L"hog_panel")
        {
            if (mGamePanel)
                mGamePanel->AddHogPushPredmet(l.par1);
        }
        else if (l.par2 == L"hog2_panel")
        {
            if (!mGamePanel)
                return;
            // Without par3 the item is added with flag 0 and a zero position. With par3 it is
            // added with flag 1 and the position of that object, and if the object cannot be found
            // the item is not added at all.
            if (l.par3.empty())
            {
                mGamePanel->AddHog2PushPredmet(l.par1, 0, qelmath::Vec3<float>{0.0f, 0.0f, 0.0f});
                return;
            }
            qelgame::CBaseGeometryObject* object = s.GetPointObject(C(l.par3));
            if (object)
                mGamePanel->AddHog2PushPredmet(l.par1, 1, object->GetPosition3D());
        }
        else
            s.mEpisode->AddPredmet(l.par1, l.par2);
    }
    static void AddTruncateAlpha(CBaseBack& s, SActionLine& l, int)
    {
        // The entry that receives the attachment has to exist. The attached one may be missing,
        // since its negative index is stored as it is.
        const int index = s.IndexByModelName(C(l.par1));
        if (index < 0)
            return;
        // Attachments are entry indexes, type-tested when drawn; a name that finds nothing detaches.
        SBackObject& entry = s.mObjects[static_cast<std::size_t>(index)];
        const int attached = s.IndexByModelName(C(l.par2));
        // Only par_i1 equal to 1 selects the second attachment; any other value writes the first.
        // The two can therefore be set by separate lines without disturbing each other.
        if (l.par_i1 == 1)
            entry.ExtraObjectB = attached;
        else
            entry.ExtraObjectA = attached;
    }
    static void AddAmbientSoundGroup(CBaseBack& s, SActionLine& l, int)
    {
        s.AddAmbientSoundGroup(l.par1, l.par_i1, l.par_f1, l.par_f2, l.par_f3);
    }

    // Verb Delete.
    static void DeleteSimple(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->DeleteSimple(l.par1, l.par2);
    }
    static void DeleteComplex(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->DeleteComplex(l.par1, l.par2);
    }
    static void DeletePredmet(CBaseBack&, SActionLine& l, int)
    {
        if (mGamePanel)
            mGamePanel->RemovePredmet(l.par1);
    }
    // A name that is not listed is ignored. Only the first match is erased, which is enough
    // because OpenMapLevel adds no duplicates.
    static void DeleteMapLevel(CBaseBack&, SActionLine& l, int)
    {
        auto& locations = mCurrentProfile.MapLocations;
        auto it = std::find(locations.begin(), locations.end(), l.par1);
        if (it != locations.end())
            locations.erase(it);
    }
    static void DeleteAmbientSoundGroup(CBaseBack& s, SActionLine& l, int)
    {
        s.RemoveAmbientSoundGroup(l.par1);
    }

    // Verb Run.
    static void RunDialog(CBaseBack&, SActionLine&, int)
    {
        if (mGamePanel)
            mGamePanel->PlayDialog();
    }
    // With par1 filled the episode is told, with par1 and par2. Otherwise this scene counts down
    // for the region in par2, or for itself when par2 is empty too.
    static void RunEnd(CBaseBack& s, SActionLine& l, int)
    {
        if (!l.par1.empty())
        {
            if (s.mEpisode)
                s.mEpisode->SetBackEnd(l.par1, l.par2);
        }
        else if (l.par2.empty())
            s.DecBackEnd();
        else
            s.DecRegionEnd(C(l.par2));
    }
    // The same choice as in RunEnd, made for the Beg counters.
    static void RunBeg(CBaseBack& s, SActionLine& l, int)
    {
        if (!l.par1.empty())
        {
            if (s.mEpisode)
                s.mEpisode->SetBackBeg(l.par1, l.par2);
        }
        else if (l.par2.empty())
            s.DecBackBeg();
        else
            s.DecRegionBeg(C(l.par2));
    }
    // Looks the game up, loads it, takes the item out of the hand and queues the events that open
    // it. An unknown name or missing logic leaves mMiniGame null, replacing any earlier one, and
    // queues nothing.
    static void RunMiniGame(CBaseBack& s, SActionLine& l, int)
    {
        s.mMiniGame = mLogic ? mLogic->FindMiniGame(l.par1) : nullptr;
        if (!s.mMiniGame)
            return;
        s.mMiniGame->Load(3);
        if (mGamePanel)
            mGamePanel->ReleasePredmet(1);
        // A modal window comes and goes behind screen fades.
        const bool modal = s.mMiniGame->IsModal() != 0;
        if (modal)
            s.QueueEvent(BACK_EVENT_SCREEN_FADE_IN, 0);
        s.QueueEvent(BACK_EVENT_MINI_GAME, 0);
        if (modal)
            s.QueueEvent(BACK_EVENT_SCREEN_FADE_OUT, 0);
    }
    // The line gives milliseconds and the job keeps seconds, so 2500 becomes 2.5. One job and one
    // event are added together, keeping the two lists in step.
    static void RunPause(CBaseBack& s, SActionLine& l, int)
    {
        SPauseJob job;
        job.ActionName = l.par1;
        job.TimeLeft = static_cast<float>(l.par_i1) / 1000.0f;
        s.mPauseJobs.push_back(job);
        s.QueueEvent(BACK_EVENT_PAUSE, 0);
    }
    // The mode word is matched without regard to case, and an unknown word does nothing. "start"
    // and "end" add a job and queue an event for it, while "end2" resets the camera at once
    // without queueing anything.
    static void RunCameraMove(CBaseBack& s, SActionLine& l, int)
    {
        if (EqualsNoCase(l.par1, L"start"))
        {
            SCameraMoveJob job;
            job.Mode = L"start";
            job.EndAction = l.par3;
            job.Target = l.par2;
            // A zero parameter means not given and is replaced: 2 for zoom, 2 for frame scale and
            // 1 for speed. A line therefore cannot ask for a real zero in any of them.
            job.Zoom = l.par_f1 == 0.0f ? 2.0f : l.par_f1;
            job.FrameScale = l.par_f2 == 0.0f ? 2.0f : l.par_f2;
            job.Speed = l.par_f3 == 0.0f ? 1.0f : l.par_f3;
            job.Flag = l.par_i1;
            s.mCameraMoves.push_back(job);
            s.QueueEvent(BACK_EVENT_CAMERA_MOVE, 0);
        }
        else if (EqualsNoCase(l.par1, L"end"))
        {
            // Only the mode and the end action are set; the other fields keep what a new job
            // starts with.
            SCameraMoveJob job;
            job.Mode = L"end";
            job.EndAction = l.par3;
            s.mCameraMoves.push_back(job);
            s.QueueEvent(BACK_EVENT_CAMERA_MOVE, 0);
        }
        else if (EqualsNoCase(l.par1, L"end2"))
            ResetCamera(s);
    }
    // Everything the queued events hold goes with the queue, so nothing stale blocks input, refuses a
    // request or runs later; no finish and no end action runs.
    static void ResetCamera(CBaseBack& s)
    {
        s.mCameraState.Mode = 0;
        s.mCameraState.Scale[0] = s.mCameraState.Scale[1] = s.mCameraState.Scale[2] = 1.0f;
        s.mCameraMoves.clear();
        // The matrix has to be reset before ApplyCameraMatrix, which would otherwise be called
        // with the old camera still stored.
        s.mBackMatrix = qelmath::Mat4<float>::Identity();
        s.ApplyCameraMatrix();
        // The queue, its counters and the lists its events draw on are emptied together. A new
        // kind of event that keeps its data in a list of its own needs that list cleared here too.
        s.mEventQueue.clear();
        ++s.mEventSerial;
        s.mEventsActive = 0;
        s.mEventsBlocking = 0;
        s.mPauseJobs.clear();
        s.mItemWindowList.clear();
        s.mQueuedPaths.clear();
        // Only paths marked as queued are dropped; the other running paths carry on through the
        // reset.
        std::erase_if(s.mRunningPaths, [](const SRunningPath& path) { return path.Queued != 0; });
    }
    // The run type is handed on, so an action started from a flush run is itself run as a flush.
    // The result is not looked at, which means a veto inside the nested action does not reach the
    // caller.
    static void RunAction(CBaseBack& s, SActionLine& l, int runType)
    {
        if (s.mEpisode)
            s.mEpisode->RunBackAction(l.par2, l.par3, l.par1, runType, nullptr, -1);
    }
    static void RunActionE(CBaseBack& s, SActionLine& l, int runType)
    {
        // Same addressing as VisibleObjTri: the episode for par2, a region for par3 alone,
        // otherwise this scene. The run type is passed on in each branch.
        if (!l.par2.empty())
        {
            if (s.mEpisode)
                s.mEpisode->RunBackActionE(l.par2, l.par3, l.par1, runType, nullptr, -1);
        }
        else if (!l.par3.empty())
            s.RunActionEInRegion(C(l.par3), C(l.par1), runType, nullptr, -1);
        else
            s.RunActionE(C(l.par1), runType, nullptr, -1);
    }
    static void RunPath(CBaseBack& s, SActionLine& l, int)
    {
        s.StartPathObject(C(l.par1), C(l.par2), l.par_i1);
    }
    static void RunParticle(CBaseBack& s, SActionLine& l, int)
    {
        // A name that does not resolve to a particle system leaves everything as it was, including
        // visibility. When it does resolve, the entry is shown before play starts, which
        // RunMoveTexture and RunAnimModelLoop do not do.
        if (auto* object = s.GetObjectAs<qelgame::CParticleSystem>(C(l.par1)))
        {
            s.SetEntryVisible(C(l.par1), 1);
            object->Play(l.par_i1);
        }
    }
    static void RunMoveTexture(CBaseBack& s, SActionLine& l, int)
    {
        if (auto* object = s.GetObjectAs<CROMoveTexture>(C(l.par1)))
            object->Play(l.par_i1);
    }
    static void RunAnimModelLoop(CBaseBack& s, SActionLine& l, int)
    {
        if (auto* object = s.GetObjectAs<CROAnimModelLoop>(C(l.par1)))
            object->Play(l.par_i1);
    }
    static void RunRolik(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->StartRolik(l.par1, l.par_i1, l.par_i2);
    }
    // par_i1 selects the mode by its position in the table: 0 default, 1 once, 2 loop, 3 blend, 4
    // blended loop. A number outside the table still shows the object but starts nothing.
    // Reordering the table changes the meaning of existing lines.
    static void RunAnimation(CBaseBack& s, SActionLine& l, int)
    {
        auto* object = s.GetObjectAs<CAnimObject3D>(C(l.par1));
        if (!object)
            return;
        s.SetEntryVisible(C(l.par1), 1);
        static constexpr void (CAnimObject3D::*kModes[])() = {
            &CAnimObject3D::PlayDefault, &CAnimObject3D::PlayOnce, &CAnimObject3D::PlayLoop,
            &CAnimObject3D::PlayBlend, &CAnimObject3D::PlayBlendLoop};
        if (l.par_i1 >= 0 && l.par_i1 < static_cast<int>(std::size(kModes)))
            (object->*kModes[l.par_i1])();
    }
    // A flush run skips the sound instead of starting it. RunSound, RunMusik and the matching Stop
    // handlers hold to the same rule.
    static void RunAmbientSound(CBaseBack& s, SActionLine& l, int runType)
    {
        if (!IsFlushRun(runType))
            s.PlayAmbientSound(C(l.par1), LineVolume(l), l.par_f1, l.par_i2, l.par_f2, l.par_f3);
    }
    static void RunSound(CBaseBack& s, SActionLine& l, int runType)
    {
        // Only par_i2 equal to 1 is passed on as 1; any other value becomes 0.
        if (!IsFlushRun(runType))
            s.PlaySound(C(l.par1), LineVolume(l), l.par_f1, l.par_i2 == 1 ? 1 : 0);
    }
    static void RunMusik(CBaseBack& s, SActionLine& l, int runType)
    {
        if (!IsFlushRun(runType))
            s.PlayMusik(C(l.par1), LineVolume(l), l.par_f1, l.par_i2, l.par_f2, l.par_f3);
    }
    // The object is shown first, then played from the beginning: once for 0, looped for 1. Any
    // other number only shows it.
    static void RunVideoObj(CBaseBack& s, SActionLine& l, int)
    {
        auto* object = s.GetObjectAs<qelgame::CVideoObject3D>(C(l.par1));
        if (!object)
            return;
        s.SetEntryVisible(C(l.par1), 1);
        if (l.par_i1 == 0)
            object->Play(0.0f);
        else if (l.par_i1 == 1)
            object->PlayLoop(0.0f);
    }
    static void RunMaxAnim(CBaseBack& s, SActionLine& l, int)
    {
        auto* object = s.GetObjectAs<CMaxAnim>(C(l.par1));
        if (!object)
            return;
        // The target is set before play starts. An empty par2 keeps the target the object already
        // has, whereas a name that is not found passes null and so replaces it. RunMoveSpline
        // treats par2 in the same way.
        if (!l.par2.empty())
            object->SetTarget(s.GetObjectAs<qelgame::CBaseGeometryObject>(C(l.par2)));
        object->Play(l.par_i1);
    }
    static void RunParticleEffect(CBaseBack& s, SActionLine& l, int)
    {
        if (auto* object = s.GetObjectAs<ParticleEngine::CParticleEffect>(C(l.par1)))
            object->Start(l.par_i1);
    }
    static void RunAnimationList(CBaseBack& s, SActionLine& l, int)
    {
        if (auto* object = s.GetObjectAs<CROModelAnimatoinList>(C(l.par1)))
            object->PlayClick();
    }
    // Goes through the episode and takes no account of the run type, so unlike RunMusik it also
    // acts in a flush run.
    static void RunMusic(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->PlayMusic(l.par1);
    }
    // par_i1 picks the mode by position: 0 plays, 1 plays back, 2 loops, 3 loops up and down, 4
    // plays from the current frame and 5 loops from it. Other numbers do nothing, and unlike
    // RunAnimation the entry is not made visible.
    static void RunFrameAnim(CBaseBack& s, SActionLine& l, int)
    {
        auto* object = s.GetObjectAs<CSimpleFrameAnim>(C(l.par1));
        if (!object)
            return;
        // Plain functions: the sanitizer misreads indexes into an array of member pointers.
        using Mode = void (*)(CSimpleFrameAnim&);
        static constexpr Mode kModes[] = {[](CSimpleFrameAnim& a) { a.Play(); },
                                          [](CSimpleFrameAnim& a) { a.PlayBack(); },
                                          [](CSimpleFrameAnim& a) { a.PlayLoop(); },
                                          [](CSimpleFrameAnim& a) { a.PlayLoopUpDown(); },
                                          [](CSimpleFrameAnim& a) { a.PlayFromCurrent(); },
                                          [](CSimpleFrameAnim& a) { a.PlayLoopFromCurrent(); }};
        // The bound is taken from the table's own size, so adding a mode at its end needs no
        // change here. Negative numbers are refused as well.
        if (l.par_i1 >= 0 && l.par_i1 < static_cast<int>(std::size(kModes)))
            kModes[l.par_i1](*object);
    }
    static void RunMoveSpline(CBaseBack& s, SActionLine& l, int)
    {
        auto* object = s.GetObjectAs<CROMoveSpline>(C(l.par1));
        if (!object)
            return;
        if (!l.par2.empty())
            object->SetTarget(s.GetObjectAs<qelgame::CBaseGeometryObject>(C(l.par2)));
        object->Play(l.par_i1);
    }
    static void RunGlobalAmbient(CBaseBack& s, SActionLine& l, int)
    {
        // An empty par2 sets the volume in this scene; otherwise the episode sets it for the scene
        // named there. The episode call takes the name last, after the volume.
        if (l.par2.empty())
            s.SetGlobalAmbientVolume(C(l.par1), l.par_f1);
        else if (s.mEpisode)
            s.mEpisode->SetBackAmbientVolume(l.par1, l.par_f1, l.par2);
    }
    // Only asks for game state 0 by setting the global; the scene itself is not torn down here.
    static void RunBackMainMenu(CBaseBack&, SActionLine&, int) { mNewGameState = 0; }

    // Verb Cursor.
    static void CursorPredmet(CBaseBack&, SActionLine& l, int)
    {
        // Any word other than "Clear", in whatever case, is ignored. par_i1 goes unchanged to
        // ReleasePredmet.
        if (mGamePanel && EqualsNoCase(l.par1, L"Clear"))
            mGamePanel->ReleasePredmet(l.par_i1);
    }
    static void CursorSetType(CBaseBack&, SActionLine& l, int)
    {
        if (mGamePanel)
            mGamePanel->SetCursorByName(l.par1, 0, 0);
    }
    // An empty name empties the hand and any other name puts that item into it. No scene object is
    // at hand here, so null is passed where the TakeIntoHand step of a click passes the object it
    // found.
    static void CursorSetPredmet(CBaseBack&, SActionLine& l, int)
    {
        if (!mGamePanel)
            return;
        if (l.par1.empty())
            mGamePanel->ReleasePredmet(l.par_i1);
        else
            mGamePanel->TakePredmet(l.par1, nullptr);
    }

    // Verb Stop.
    static void StopMiniGame(CBaseBack&, SActionLine&, int) { mCurrentProfile.SkipTimer = 0.0f; }
    static void StopPath(CBaseBack& s, SActionLine& l, int) { s.StopPathObject(C(l.par1), l.par_i1); }
    // The engine's Stop on the object looked up over its class.
    template <class T> static void StopAs(CBaseBack& s, SActionLine& l, int)
    {
        // Works for any class with a Stop that takes an int. CMaxAnim and CSimpleFrameAnim are
        // stopped through differently named methods, which is why they have handlers of their own
        // below.
        if (auto* object = s.GetObjectAs<T>(C(l.par1)))
            object->Stop(l.par_i1);
    }
    // Shown, then stopped.
    template <class T> static void StopShownAs(CBaseBack& s, SActionLine& l, int)
    {
        auto* object = s.GetObjectAs<T>(C(l.par1));
        if (!object)
            return;
        // Stopping does not hide the object: a Stop line brings even a hidden animation or video
        // into view.
        s.SetEntryVisible(C(l.par1), 1);
        object->Stop(l.par_i1);
    }
    static void StopAmbientSound(CBaseBack& s, SActionLine& l, int runType)
    {
        if (!IsFlushRun(runType))
            s.StopAmbientSound(C(l.par1), l.par_f1);
    }
    // Talks to the engine's sound system directly, whereas the ambient sound and musik handlers go
    // through the scene. Both the core and its sound system may be missing, so both are tested
    // before use.
    static void StopSound(CBaseBack&, SActionLine& l, int runType)
    {
        if (IsFlushRun(runType) || !mGameCore || !mGameCore->GetSound())
            return;
        mGameCore->GetSound()->Stop(C(l.par1), l.par_f1);
    }
    static void StopMusik(CBaseBack& s, SActionLine& l, int runType)
    {
        if (!IsFlushRun(runType))
            s.StopMusik(C(l.par1), l.par_f1);
    }
    static void StopMaxAnim(CBaseBack& s, SActionLine& l, int)
    {
        if (auto* object = s.GetObjectAs<CMaxAnim>(C(l.par1)))
            object->StopAnimation();
    }
    static void StopMusic(CBaseBack& s, SActionLine& l, int)
    {
        if (s.mEpisode)
            s.mEpisode->StopMusic(l.par_f1, 1);
    }
    // Collects a numbered find once. The object must exist, since its position is needed for the
    // window, and the panel must exist too, so that no number is recorded without the panel being
    // told.
    static void StopMorf(CBaseBack& s, SActionLine& l, int)
    {
        qelgame::CBaseGeometryObject* object = s.GetPointObject(C(l.par1));
        if (!object || !mGamePanel)
            return;
        auto& scrolls = mCurrentProfile.Scrolls;
        // A number already in the profile ends here, so repeating the line neither raises the
        // panel's count nor opens the window again.
        if (std::find(scrolls.begin(), scrolls.end(), l.par_i1) != scrolls.end())
            return;
        scrolls.push_back(l.par_i1);
        mGamePanel->AddCollectible();
        // The window is optional; the find is already recorded and counted by this point.
        if (mDataWindow)
            mDataWindow->Show(object->GetPosition3D(), 1, l.par_i1);
    }
    static void StopFrameAnim(CBaseBack& s, SActionLine& l, int)
    {
        if (auto* object = s.GetObjectAs<CSimpleFrameAnim>(C(l.par1)))
            object->StopAt(l.par_i1);
    }
    // Undoes RunGlobalAmbient and chooses its target by the same test on par2, so a pair of Run
    // and Stop lines must carry the same par2 to reach the same place.
    static void StopGlobalAmbient(CBaseBack& s, SActionLine& l, int)
    {
        if (l.par2.empty())
            s.RemoveGlobalAmbientVolume(C(l.par1));
        else if (s.mEpisode)
            s.mEpisode->RemoveBackAmbientVolume(l.par1, l.par2);
    }

    // Verbs Sinhronize and LoadTexture.
    static void SinhronizeEffect(CBaseBack& s, SActionLine& l, int)
    {
        // Any non-zero par_i1 switches the setting on.
        if (auto* object = s.GetObjectAs<ParticleEngine::CParticleEffect>(C(l.par1)))
            object->SetSinhronizeUpdateRender(l.par_i1 != 0);
    }
    static void LoadTextureObj(CBaseBack& s, SActionLine& l, int)
    {
        if (qelgame::CBaseGeometryObject* object = s.GetPointObject(C(l.par1)))
            object->Load(2);
    }
};

// The map is built on the first call and shared by all scenes after that. Each pair may stand here
// once: for a repeated key std::map keeps the first entry and silently drops the later one. A new
// handler has no effect until its pair is listed.
const std::map<SActionLineHandlers::Key, SActionLineHandlers::Handler>& SActionLineHandlers::Table()
{
    using N = EActionName;
    using T = EActionType;
    using H = SActionLineHandlers;
    static const std::map<Key, Handler> table = {
        {{N::Visible, T::ObjTri}, &H::VisibleObjTri},
        {{N::Visible, T::Obj}, &H::VisibleObj},
        {{N::Visible, T::Sadanie_simple}, &H::VisibleSimple},
        {{N::Visible, T::Sadanie_complex}, &H::VisibleComplex},
        {{N::Visible, T::TopText}, &H::VisibleTopText},
        {{N::Visible, T::GamePanel}, &H::VisibleGamePanel},

        {{N::VisibleMask, T::ObjTri}, &H::MaskObjTri},
        {{N::VisibleMask, T::Obj}, &H::MaskObj},

        {{N::Update, T::Obj},
         &H::ObjSetter<&CBaseEpisod::UpdateObject, &CBaseBack::UpdateObjInRegion, &CBaseBack::UpdateObj>},
        {{N::Render2D, T::Obj},
         &H::ObjSetter<&CBaseEpisod::SetObjectRender2D, &CBaseBack::Render2DObjInRegion,
                       &CBaseBack::Render2DObj>},
        {{N::TopRender, T::Obj},
         &H::ObjSetter<&CBaseEpisod::SetObjectTopRender, &CBaseBack::TopRenderObjInRegion,
                       &CBaseBack::TopRenderObj>},
        {{N::Update, T::Music}, &H::UpdateMusic},

        {{N::SetTextTips, T::Sadanie_simple}, &H::TipsSimple},
        {{N::SetTextTips, T::Sadanie_complex}, &H::TipsComplex},
        {{N::SetTextTips, T::Sadanie_complex_kusok}, &H::TipsKusok},

        {{N::Open, T::Sadanie_simple}, &H::OpenSimple<0>},
        {{N::Open, T::Sadanie_complex}, &H::OpenComplex<0>},
        {{N::OpenAlwaysPick, T::Sadanie_simple}, &H::OpenSimple<1>},
        {{N::OpenAlwaysPick, T::Sadanie_complex}, &H::OpenComplex<1>},
        {{N::Open, T::Page}, &H::OpenPage},
        {{N::Open, T::MapLevel}, &H::OpenMapLevel},

        {{N::Add, T::Dialog}, &H::AddDialog},
        {{N::Add, T::Predmet}, &H::AddPredmet},
        {{N::Add, T::TruncateAlpha}, &H::AddTruncateAlpha},
        {{N::Add, T::AmbientSoundGroup}, &H::AddAmbientSoundGroup},

        {{N::Delete, T::Sadanie_simple}, &H::DeleteSimple},
        {{N::Delete, T::Sadanie_complex}, &H::DeleteComplex},
        {{N::Delete, T::Predmet}, &H::DeletePredmet},
        {{N::Delete, T::MapLevel}, &H::DeleteMapLevel},
        {{N::Delete, T::AmbientSoundGroup}, &H::DeleteAmbientSoundGroup},

        {{N::Run, T::Dialog}, &H::RunDialog},
        {{N::Run, T::End}, &H::RunEnd},
        {{N::Run, T::MiniGame}, &H::RunMiniGame},
        {{N::Run, T::Pause}, &H::RunPause},
        {{N::Run, T::CameraMove}, &H::RunCameraMove},
        {{N::Run, T::Action}, &H::RunAction},
        {{N::Run, T::ActionE}, &H::RunActionE},
        {{N::Run, T::Beg}, &H::RunBeg},
        {{N::Run, T::Path}, &H::RunPath},
        {{N::Run, T::Particle}, &H::RunParticle},
        {{N::Run, T::MoveTexture}, &H::RunMoveTexture},
        {{N::Run, T::AnimModelLoop}, &H::RunAnimModelLoop},
        {{N::Run, T::Rolik}, &H::RunRolik},
        {{N::Run, T::Animation}, &H::RunAnimation},
        {{N::Run, T::AmbientSound}, &H::RunAmbientSound},
        {{N::Run, T::Sound}, &H::RunSound},
        {{N::Run, T::Musik}, &H::RunMusik},
        {{N::Run, T::VideoObj}, &H::RunVideoObj},
        {{N::Run, T::MaxAnim}, &H::RunMaxAnim},
        {{N::Run, T::ParticleEffect}, &H::RunParticleEffect},
        {{N::Run, T::AnimationList}, &H::RunAnimationList},
        {{N::Run, T::Music}, &H::RunMusic},
        {{N::Run, T::FrameAnim}, &H::RunFrameAnim},
        {{N::Run, T::MoveSpline}, &H::RunMoveSpline},
        {{N::Run, T::GlobalAmbientSound}, &H::RunGlobalAmbient},
        {{N::Run, T::BackMainMenu}, &H::RunBackMainMenu},

        {{N::Cursor, T::Predmet}, &H::CursorPredmet},
        {{N::Cursor, T::SetType}, &H::CursorSetType},
        {{N::Cursor, T::SetPredmet}, &H::CursorSetPredmet},

        {{N::Stop, T::MiniGame}, &H::StopMiniGame},
        {{N::Stop, T::Dialog}, &H::RunDialog},
        {{N::Stop, T::Path}, &H::StopPath},
        {{N::Stop, T::Particle}, &H::StopAs<qelgame::CParticleSystem>},
        {{N::Stop, T::MoveTexture}, &H::StopAs<CROMoveTexture>},
        {{N::Stop, T::AnimModelLoop}, &H::StopAs<CROAnimModelLoop>},
        {{N::Stop, T::ParticleEffect}, &H::StopAs<ParticleEngine::CParticleEffect>},
        {{N::Stop, T::AnimationList}, &H::StopAs<CROModelAnimatoinList>},
        {{N::Stop, T::MoveSpline}, &H::StopAs<CROMoveSpline>},
        {{N::Stop, T::Animation}, &H::StopShownAs<CAnimObject3D>},
        {{N::Stop, T::VideoObj}, &H::StopShownAs<qelgame::CVideoObject3D>},
        {{N::Stop, T::AmbientSound}, &H::StopAmbientSound},
        {{N::Stop, T::Sound}, &H::StopSound},
        {{N::Stop, T::Musik}, &H::StopMusik},
        {{N::Stop, T::MaxAnim}, &H::StopMaxAnim},
        {{N::Stop, T::Music}, &H::StopMusic},
        {{N::Stop, T::Morf}, &H::StopMorf},
        {{N::Stop, T::FrameAnim}, &H::StopFrameAnim},
        {{N::Stop, T::GlobalAmbientSound}, &H::StopGlobalAmbient},

        {{N::Sinhronize, T::ParticleEffect}, &H::SinhronizeEffect},
        {{N::LoadTexture, T::Obj}, &H::LoadTextureObj},
    };
    return table;
}

// Decides whether a line is ignored, held back or run now. The order of the tests matters: query,
// then a fresh delay, then queueing, then the region scan, and only then the table. The result is
// 1 on every path, so a line cannot veto its action through it.
int CBaseBack::ExecuteActionLine(SActionLine& line, int runType, int recompute)
{
    // Comes first so that a query leaves the line untouched, its delay included.
    if (runType == ACTION_RUN_QUERY)
        return 1;
    // Draws a new delay on request: with time 1, time2 0.5 and a random value of 0.5 the delay
    // becomes 1.25. Without the request the stored delay is used as it stands.
    if (recompute)
        line.delay = line.time + line.time2 * RandomFloat();
    // Only normal and flush runs are held back, and only for a delay above zero. Other run types
    // go past this test even with a delay set, so a line run under one of them acts at once
    // instead of being queued again.
    if ((runType == ACTION_RUN_NORMAL || runType == ACTION_RUN_FLUSH) && line.delay > 0.0f)
    {
        // The run type is queued with the line.
        actionrun::QueueLine(mPendingLines, line, runType);
        return 1;
    }
    // A region scan has no effect on the scene, though by now it may have drawn a new delay for
    // the line.
    if (runType == ACTION_RUN_REGION_SCAN)
        return 1;

    // The handler receives the caller's own line, not a copy, so anything it writes there stays in
    // the line.
    const auto& table = SActionLineHandlers::Table();
    auto it = table.find({line.verb, line.object});
    if (it != table.end())
        it->second(*this, line, runType);
    return 1;
}

// ---- End and Beg counters of the task state ----

void CBaseBack::DecBackEnd()
{
    // A scene with a parent is a region of that parent, so its counter is kept under the parent's
    // name. Scene "B" inside "A" counts down region "B" of "A"; without a parent it counts down
    // scene "B" itself.
    if (mParentBack)
        mCurrentProfile.LogicInfo.DecRegionEnd(mParentBack->GetName(), GetName());
    else
        mCurrentProfile.LogicInfo.DecBackEnd(GetName());
}

// A null or empty region means the scene itself. The null test has to come first because the
// second test reads the first character.
void CBaseBack::DecRegionEnd(const wchar_t* region)
{
    if (!region || !*region)
    {
        DecBackEnd();
        return;
    }
    // A scene that is itself a region addresses its siblings, not regions of its own: called on
    // "B" inside "A" with "C", this counts region "C" of "A". On a "B" without a parent it counts
    // region "C" of "B".
    mCurrentProfile.LogicInfo.DecRegionEnd(mParentBack ? mParentBack->GetName() : GetName(), region);
}

// The Beg counters choose their owner as the End counters do: the parent with this scene as its
// region, or the scene alone.
void CBaseBack::DecBackBeg()
{
    if (mParentBack)
        mCurrentProfile.LogicInfo.DecRegionBeg(mParentBack->GetName(), GetName());
    else
        mCurrentProfile.LogicInfo.DecBackBeg(GetName());
}

// Resolves the region just as DecRegionEnd does, including the fallback to the scene's own
// counter, so the two need to change together.
void CBaseBack::DecRegionBeg(const wchar_t* region)
{
    if (!region || !*region)
    {
        DecBackBeg();
        return;
    }
    mCurrentProfile.LogicInfo.DecRegionBeg(mParentBack ? mParentBack->GetName() : GetName(), region);
}
