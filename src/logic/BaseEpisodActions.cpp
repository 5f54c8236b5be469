// The episode's action interpreter: its own action table in the live task state, reached after the
// scenes it has loaded, its conditions (every object question goes to a named scene), its line table
// and its delayed lines. What is the same as on a scene comes from the shared runner rules.
//
// Lines may change the task state the running action lives in, so an action's lines run from a copy
// and its Ref is written through a fresh lookup.

#include "engine/base/StringUtil.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/Action.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/ActionRunSupport.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"
#include "src/shell/SharedHelpers.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using actionrun::IsFlushRun;

namespace
{
// Returns a reference into the current profile, so a change made through it changes the live
// state. Call it again after lines have run instead of keeping a pointer into its tables.
SLogicInfo& TaskState()
{
    return mCurrentProfile.LogicInfo;
}

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    return qelcore::StrICmpAscii(a, b) == 0;
}

// The handlers of the episode's lines, one per (verb, object) pair.
using Handler = void (*)(CBaseEpisod& ep, SActionLine& l, int runType);
using Key = std::pair<EActionName, EActionType>;

// A triangle line has its scene in par2 and its region in par3. The Obj lines of Visible and
// VisibleMask place them differently, so the two layouts must not be mixed.
void VisibleObjTri(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.SetTriangleVisible(l.par2, l.par3, l.par1, l.par_i1);
}
// Here par2 carries the extra text argument, which moves the scene to par3 and the region to par4.
void VisibleObj(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.SetObjectVisible(l.par3, l.par4, l.par1, l.par_i1, l.par2, l.par_i2);
}
// For task lines par1 is the prefix (the object kind), par2 the task name and par3 the target. No
// scene is addressed.
void VisibleSimple(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.ShowSimple(l.par1, l.par2, l.par_i1, l.par3, l.par_i2);
}
void VisibleComplex(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.ShowComplex(l.par1, l.par2, l.par_i1, l.par3, l.par_i2);
}
void MaskObjTri(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.SetTriangleVisibleMask(l.par2, l.par3, l.par1, l.par_i1, l.par_i2, l.par_i3);
}
// The reload flag takes par_i2, so the from and to bounds sit in par_i3 and par_i4; in a triangle
// mask line they are par_i2 and par_i3.
void MaskObj(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.SetObjectVisibleMask(l.par3, l.par4, l.par1, l.par_i1, l.par2, l.par_i2, l.par_i3, l.par_i4);
}
// Update, Render2D and TopRender of Obj: the same addressing, three setters.
template <void (CBaseEpisod::*Setter)(const std::wstring&, const std::wstring&, const std::wstring&, int)>
void ObjSetter(CBaseEpisod& ep, SActionLine& l, int)
{
    (ep.*Setter)(l.par2, l.par3, l.par1, l.par_i1);
}
// par_f2 is the fade time in seconds. A line that leaves it at 0 fades over one second instead of
// switching at once, because SetMusicVolume replaces times below 0.01.
void UpdateMusic(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.SetMusicVolume(l.par_f1, l.par_f2);
}
void TipsSimple(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.SetSimpleTextTips(l.par1, l.par2, l.key_tips);
}
void TipsComplex(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.SetComplexTextTips(l.par1, l.par2, l.key_tips);
}
void TipsKusok(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.SetKusokTextTips(l.par1, l.par2, l.par_i1, l.key_tips);
}
// The flag is a template argument because a Handler is a plain function pointer with a fixed
// signature: Open and OpenAlwaysPick get one instance each, with 0 and 1 built in.
template <int AlwaysPick> void OpenSimple(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.OpenSimple(l.par1, l.par2, l.key_tips, l.par3, AlwaysPick);
}
template <int AlwaysPick> void OpenComplex(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.AddComplexObject(l.par1, l.par2, l.key_tips, l.par3, AlwaysPick);
}
void OpenLevel(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.OpenLevel(l.par1, l.par2);
}
void AddPredmet(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.AddPredmet(l.par1, l.par2);
}
void AddMusic(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.AddMusic(l.par1);
}
void AddGlobalAmbient(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.AddGlobalAmbientSound(l.par1);
}
void DeleteSimple(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.DeleteSimple(l.par1, l.par2);
}
void DeleteComplex(CBaseEpisod& ep, SActionLine& l, int)
{
    ep.DeleteComplex(l.par1, l.par2);
}
void DeletePredmet(CBaseEpisod&, SActionLine& l, int)
{
    if (mGamePanel)
        mGamePanel->RemovePredmet(l.par1);
}
void RunMiniGame(CBaseEpisod& ep, SActionLine& l, int)
{
    // A mini-game that is not found is logged and nothing more; the line still counts as executed.
    if (!ep.SelectMiniGame(l.par1))
        GAME_LOG_ERROR(L"Find mini game %s", l.par1.c_str());
}
void RunEnd(CBaseEpisod& ep, SActionLine& l, int)
{
    // An empty name or "Episode" in either case lowers the episode's own End counter; another name
    // finishes that scene or region. The episode can end once the counter is below 1 and its
    // scenes are finished, so a counter of 2 needs two such lines: 2, 1, 0.
    if (!l.par1.empty() && !EqualsNoCase(l.par1, L"Episode"))
        ep.SetBackEnd(l.par1, l.par2);
    else
        --TaskState().End;
}
void RunAction(CBaseEpisod& ep, SActionLine& l, int runType)
{
    // The run type is handed on, so an action started from a flush run is itself a flush run and
    // its sound lines stay silent. No query is passed, because a Query run never gets as far as a
    // handler.
    ep.RunBackAction(l.par2, l.par3, l.par1, runType, nullptr, -1);
}
void RunActionE(CBaseEpisod& ep, SActionLine& l, int runType)
{
    ep.RunBackActionE(l.par2, l.par3, l.par1, runType, nullptr, -1);
}
void RunBeg(CBaseEpisod& ep, SActionLine& l, int)
{
    // Unlike Run End, an empty name has no meaning for the episode here, and the line does
    // nothing.
    if (!l.par1.empty())
        ep.SetBackBeg(l.par1, l.par2);
}
void RunRolik(CBaseEpisod& ep, SActionLine& l, int)
{
    // Both flags are 0: the clip starts at once without a fade, and the music is not kept going
    // under it.
    ep.StartRolik(l.par1, 0, 0);
}
void RunAmbientSound(CBaseEpisod& ep, SActionLine& l, int runType)
{
    // Lines that start a sound or music do nothing in a flush run. Handlers that change task state
    // have no such test and take effect there too.
    if (!IsFlushRun(runType))
        ep.PlayAmbientSound(l.par1, actionrun::LineVolume(l), l.par_f1, l.par_i2, l.par_f2, l.par_f3);
}
void RunSound(CBaseEpisod& ep, SActionLine& l, int runType)
{
    // The flag is on for exactly 1; another value in par_i2, such as 2, is passed as 0.
    if (!IsFlushRun(runType))
        ep.PlaySound(l.par1, actionrun::LineVolume(l), l.par_f1, l.par_i2 == 1 ? 1 : 0);
}
void RunMusik(CBaseEpisod& ep, SActionLine& l, int runType)
{
    if (!IsFlushRun(runType))
        ep.PlayMusik(l.par1, actionrun::LineVolume(l), l.par_f1, l.par_i2, l.par_f2, l.par_f3);
}
void RunMusic(CBaseEpisod& ep, SActionLine& l, int runType)
{
    if (!IsFlushRun(runType))
        ep.PlayMusic(l.par1);
}
void RunBackMainMenu(CBaseEpisod&, SActionLine&, int)
{
    mNewGameState = 0;
}
void StopAmbientSound(CBaseEpisod& ep, SActionLine& l, int runType)
{
    if (!IsFlushRun(runType))
        ep.StopAmbientSound(l.par1, l.par_f1);
}
void StopMusik(CBaseEpisod& ep, SActionLine& l, int runType)
{
    if (!IsFlushRun(runType))
        ep.StopMusik(l.par1, l.par_f1);
}
void StopMusic(CBaseEpisod& ep, SActionLine& l, int)
{
    // There is no flush test here. The track is also forgotten (the 1), so a continued game does
    // not start it again.
    ep.StopMusic(l.par_f1, 1);
}
void CursorPredmet(CBaseEpisod&, SActionLine& l, int)
{
    // "Clear" is the one word this line knows, in either case; with another word it does nothing.
    if (mGamePanel && EqualsNoCase(l.par1, L"Clear"))
        mGamePanel->ReleasePredmet(l.par_i1);
}
void CursorSetType(CBaseEpisod&, SActionLine& l, int)
{
    if (mGamePanel)
        mGamePanel->SetCursorByName(l.par1, 0, 0);
}
void CursorSetPredmet(CBaseEpisod&, SActionLine& l, int)
{
    if (!mGamePanel)
        return;
    // An empty name means an empty hand: the held item is released instead of a new one being
    // taken.
    if (l.par1.empty())
        mGamePanel->ReleasePredmet(0);
    else
        mGamePanel->TakePredmet(l.par1, nullptr);
}

// The table is built on the first call and shared by all episodes. A new kind of line needs an
// entry here, since ExecuteLine silently passes over a pair it does not find. Keep each pair
// unique: the map holds one handler per key.
const std::map<Key, Handler>& LineTable()
{
    using N = EActionName;
    using T = EActionType;
    static const std::map<Key, Handler> table = {
        {{N::Visible, T::ObjTri}, &VisibleObjTri},
        {{N::Visible, T::Obj}, &VisibleObj},
        {{N::Visible, T::Sadanie_simple}, &VisibleSimple},
        {{N::Visible, T::Sadanie_complex}, &VisibleComplex},
        {{N::VisibleMask, T::ObjTri}, &MaskObjTri},
        {{N::VisibleMask, T::Obj}, &MaskObj},
        {{N::Update, T::Obj}, &ObjSetter<&CBaseEpisod::UpdateObject>},
        {{N::Update, T::Music}, &UpdateMusic},
        {{N::Render2D, T::Obj}, &ObjSetter<&CBaseEpisod::SetObjectRender2D>},
        {{N::TopRender, T::Obj}, &ObjSetter<&CBaseEpisod::SetObjectTopRender>},
        {{N::SetTextTips, T::Sadanie_simple}, &TipsSimple},
        {{N::SetTextTips, T::Sadanie_complex}, &TipsComplex},
        {{N::SetTextTips, T::Sadanie_complex_kusok}, &TipsKusok},
        {{N::Open, T::Sadanie_simple}, &OpenSimple<0>},
        {{N::Open, T::Sadanie_complex}, &OpenComplex<0>},
        {{N::OpenAlwaysPick, T::Sadanie_simple}, &OpenSimple<1>},
        {{N::OpenAlwaysPick, T::Sadanie_complex}, &OpenComplex<1>},
        {{N::Open, T::Level}, &OpenLevel},
        {{N::Add, T::Predmet}, &AddPredmet},
        {{N::Add, T::Music}, &AddMusic},
        {{N::Add, T::GlobalAmbientSound}, &AddGlobalAmbient},
        {{N::Delete, T::Sadanie_simple}, &DeleteSimple},
        {{N::Delete, T::Sadanie_complex}, &DeleteComplex},
        {{N::Delete, T::Predmet}, &DeletePredmet},
        {{N::Run, T::MiniGame}, &RunMiniGame},
        {{N::Run, T::End}, &RunEnd},
        {{N::Run, T::Action}, &RunAction},
        {{N::Run, T::ActionE}, &RunActionE},
        {{N::Run, T::Beg}, &RunBeg},
        {{N::Run, T::Rolik}, &RunRolik},
        {{N::Run, T::AmbientSound}, &RunAmbientSound},
        {{N::Run, T::Sound}, &RunSound},
        {{N::Run, T::Musik}, &RunMusik},
        {{N::Run, T::Music}, &RunMusic},
        {{N::Run, T::BackMainMenu}, &RunBackMainMenu},
        {{N::Stop, T::AmbientSound}, &StopAmbientSound},
        {{N::Stop, T::Musik}, &StopMusik},
        {{N::Stop, T::Music}, &StopMusic},
        {{N::Cursor, T::Predmet}, &CursorPredmet},
        {{N::Cursor, T::SetType}, &CursorSetType},
        {{N::Cursor, T::SetPredmet}, &CursorSetPredmet},
    };
    return table;
}
} // namespace

int CBaseEpisod::RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    return RunOwnAction(name, runType, query, mask, true);
}

// Runs the episode's own copy without asking the scenes. The question below calls this method
// again as a Query, which skips the question, so the nesting stops after one level.
int CBaseEpisod::RunActionE(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    if (!name)
        return 0;
    // Asked first what it would answer: an action that would refuse runs nothing.
    if (runType != ACTION_RUN_QUERY && RunActionE(name, ACTION_RUN_QUERY, nullptr, -1) == 0)
        return 0;
    return RunOwnAction(name, runType, query, mask, false);
}

int CBaseEpisod::RunOwnAction(const wchar_t* name, int runType, const SActionLine* query, int mask,
                              bool withScenes)
{
    if (!name)
        return 0;
    // A Query run with a line asks whether the action holds that line; without one it asks about
    // the action as a whole. The two get different answers below.
    const bool lineQuery = query && runType == ACTION_RUN_QUERY;
    const actionrun::SActionRunner runner = Runner();
    if (actionrun::RefusesRecursion(name, runType, query, runner))
        return 0;

    // The scenes first (AskEach).
    auto askScenes = [&]()
    {
        // -1 means that no scene answered. A 0 is a real refusal and ends the run just as a 1
        // does, which is why callers test for >= 0.
        if (!withScenes)
            return -1;
        // A scene's run may change the episode's scene list: ask a copy.
        const std::vector<CBaseLevel*> backs = mBacks;
        return actionrun::AskEach(backs, name, runType, query, mask);
    };

    SAction* found = nullptr;
    if (!TaskState().Actions.FindAction(name, found) || !found)
    {
        const int sceneAnswer = askScenes();
        if (sceneAnswer >= 0)
            return sceneAnswer;
        // Nobody holds the line asked about; the hook's 1 would be a false yes.
        return actionrun::RunUnknownAction(name, runType, query, runner);
    }

    // The lines may replace or change the task state that holds the action: work on a copy.
    SAction action = *found;
    // From here on lines may run and the table may change, which could leave this pointer
    // dangling.
    found = nullptr;

    // While Ref is above 1 the run ends in this branch, and neither the scenes nor the plain
    // blocks are reached. With Ref 3, two counted runs fire the Ref blocks and bring it to 2 and
    // then 1; the third goes on to the scenes and the plain run.
    if (action.Ref > 1)
    {
        const SActionLine* refQuery = withScenes ? query : nullptr;
        const int refMask = withScenes ? mask : -1;
        const int result =
            actionrun::RunBlocks(name, action, runType, refQuery, refMask, runner.fireRefBlock);
        if (runType == ACTION_RUN_QUERY)
        {
            // While Ref is above 1 only Ref blocks run: without one, the action holds no line to run.
            if (lineQuery)
                return result == 1 ? 1 : 0;
            return 1;
        }
        // Scanning for regions asks; it is no run and must not count one.
        if (runType != ACTION_RUN_REGION_SCAN)
        {
            // The lines just run may have deleted the action or changed its Ref, so it is looked
            // up again in the live state. Testing Ref once more keeps the count from dropping
            // below 1 here, for example when a line has already set it to 1.
            SAction* live = nullptr;
            if (TaskState().Actions.FindAction(name, live) && live && live->Ref > 1)
                --live->Ref;
        }
        return 1;
    }

    // The scenes are asked after the Ref branch, and an answer from one of them keeps the
    // episode's own copy from running.
    const int sceneAnswer = askScenes();
    if (sceneAnswer >= 0)
        return sceneAnswer;

    return actionrun::RunPlainAction(name, action, runType, query, mask, runner);
}

// The conditions are joined by "and": the first that fails ends the check with 0 and leaves result
// untouched. A block without conditions goes straight to FireBlock.
int CBaseEpisod::RunActionIf(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                             int runType, const SActionLine* query, int mask)
{
    for (const SActionCondition& condition : block.Conditions)
    {
        if (!CheckCondition(condition, action))
            return 0;
    }
    return actionrun::FireBlock(block, subName, result, runType, query, mask, Runner());
}

// Differs from RunActionIf in the condition test alone; the runner uses it for the Ref blocks.
int CBaseEpisod::RunActionIfRef(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                                int runType, const SActionLine* query, int mask)
{
    for (const SActionCondition& condition : block.Conditions)
    {
        if (!CheckRefCondition(condition, action))
            return 0;
    }
    return actionrun::FireBlock(block, subName, result, runType, query, mask, Runner());
}

// Built anew for each use. The callbacks capture this, so a runner must not outlive its episode,
// and the initialisers are positional, so they must stay in the order of the struct's members.
// Lines run from here pass recompute 1 and get a fresh delay, while queued lines pass 0.
actionrun::SActionRunner CBaseEpisod::Runner()
{
    return {mRunningActions,
            [this](const wchar_t* name) { return IsActionRunning(name); },
            [this](SActionLine& line, int runType) { ExecuteLine(line, runType, 1); },
            [this](const wchar_t* name)
            { GAME_LOG_ERROR(L"Recursive action. EpisodName = %s ActionName = %s", mName.c_str(), name); },
            [this](SActionIf& block, SAction& action, const wchar_t* sub, int& result, int runType,
                   const SActionLine* query, int mask)
            { return RunActionIf(block, action, sub, result, runType, query, mask); },
            [this](SActionIf& block, SAction& action, const wchar_t* sub, int& result, int runType,
                   const SActionLine* query, int mask)
            { return RunActionIfRef(block, action, sub, result, runType, query, mask); },
            [this](const wchar_t* name, int runType) { return OnUnknownAction(name, runType); }};
}

int CBaseEpisod::CheckRefCondition(const SActionCondition& condition, const SAction& action)
{
    return actionrun::CheckRefCondition(condition, action);
}

int CBaseEpisod::CheckCondition(const SActionCondition& condition, const SAction& action)
{
    // The episode has no objects of its own: every object question goes to the scene par2 names,
    // its region par3.
    const std::wstring& back = condition.par2;
    const std::wstring& region = condition.par3;
    const std::wstring& name = condition.par1;
    // The questions are callbacks, so a scene is searched only if the condition asks for it. They
    // capture locals by reference and must not be kept after this call.
    actionrun::SObjectQuestions objects;
    objects.triangleVisible = [&] { return IsTriangleVisible(back, region, name); };
    objects.objectVisible = [&] { return IsObjectVisible(back, region, name); };
    objects.objectUpdate = [&] { return IsObjectUpdate(back, region, name); };
    objects.refCondition = [&] { return CheckRefCondition(condition, action); };
    return actionrun::EvaluateCondition(condition, this, objects);
}

int CBaseEpisod::ExecuteLine(SActionLine& line, int runType, int recompute)
{
    // A question must change nothing, so it returns before the delay is drawn or the line is
    // queued.
    if (runType == ACTION_RUN_QUERY)
        return 1;
    // For example, time 2 and time2 1 with a random value of 0.5 give a delay of 2.5. The result
    // is stored in the line and travels with it into the queue.
    if (recompute)
        line.delay = line.time + line.time2 * RandomFloat();
    // Run types other than these two execute a delayed line at once. The test also applies to
    // lines coming back from the queue: a Normal or Flush line whose delay is still above 0 is
    // queued again instead of run.
    if ((runType == ACTION_RUN_NORMAL || runType == ACTION_RUN_FLUSH) && line.delay > 0.0f)
    {
        actionrun::QueueLine(mDelayedLines, line, runType);
        return 1;
    }
    const auto& table = LineTable();
    auto it = table.find({line.verb, line.object});
    if (it != table.end())
        it->second(*this, line, runType);
    return 1;
}

// Recompute is 0 so that a line that has waited keeps its counted-down delay; drawing a new one
// would send it back into the queue.
void CBaseEpisod::TickDelayedLines(float dt)
{
    actionrun::TickPendingLines(mDelayedLines, dt,
                                [this](SActionLine& line, int runType) { ExecuteLine(line, runType, 0); });
}

void CBaseEpisod::FlushDelayedLines()
{
    actionrun::FlushPendingLines(mDelayedLines,
                                 [this](SActionLine& line, int runType) { ExecuteLine(line, runType, 0); });
}

// Only requests the switch: the current scene stays in mBack until the mode is applied after
// drawing.
void CBaseEpisod::OpenLevel(const std::wstring& back, const std::wstring& hog)
{
    mOpeningBack = FindBack(back);
    mHogFlag = 0;
    // An unknown scene also drops a mode requested earlier, while LastBack and the HogFlag in the
    // task state keep their old values.
    if (!mOpeningBack)
    {
        mNewMode = EPISOD_MODE_NONE;
        return;
    }
    mSavedMode = EPISOD_MODE_FADE_IN;
    // With a scene on screen the switch begins with its fade-out; without one, as at the start of
    // an episode, the new scene fades in directly.
    mNewMode = mBack ? EPISOD_MODE_FADE_OUT : EPISOD_MODE_FADE_IN;
    TaskState().LastBack = mOpeningBack->GetName();
    // This comparison is exact, unlike the word tests in the line handlers: "Hog" opens the scene
    // as an ordinary one.
    mHogFlag = hog == L"hog" ? 1 : 0;
    TaskState().HogFlag = mHogFlag;
    if (mGamePanel)
        mGamePanel->ReleasePredmet(0);
    // Runs in the scene being opened, at the time of the request and so before that scene becomes
    // current. The answer is ignored, and a refusal does not stop the switch.
    mOpeningBack->RunActionE(L"a_global_ambient", ACTION_RUN_NORMAL, nullptr, -1);
}
