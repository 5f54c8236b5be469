#pragma once
// An episode over scenes that record what it asks of them, and a panel that records its calls; the
// live task state is the current profile's, reset by the fixture.

#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/SadanieState.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace merrow::test
{
// One log for every recorder, so the order of calls across scenes and the episode shows.
using CallLog = std::vector<std::wstring>;

// Building a std::wstring from a null pointer is undefined, so null becomes empty text here; in
// the log a null argument and an empty one look the same.
inline std::wstring S(const wchar_t* s)
{
    return s ? s : L"";
}

// The overrides log or answer from the public fields below and do not call the base scene, so no
// task window or object really changes. Tests compare whole entries, which makes the exact wording
// of each one part of the contract.
class CFakeScene : public CBaseLevel
{
public:
    // The name is set at construction because Add puts GetName() in front of each entry.
    CFakeScene(const wchar_t* name, CallLog& log) : CBaseLevel(nullptr), mLog(log) { SetName(name); }

    // A name missing from answers returns 1, so a test lists just the exceptions: with
    // answers[L"Open"] = 0, RunAction(L"Open", 2) logs "RunAction Open 2" and returns 0. The map
    // lookup needs a non-null name.
    int RunAction(const wchar_t* name, int runType, const SActionLine*, int) override
    {
        Add(L"RunAction " + S(name) + L" " + std::to_wstring(runType));
        auto it = answers.find(name);
        return it == answers.end() ? 1 : it->second;
    }
    // The fixed 7 differs from the 1 that RunAction gives by default, so a test can tell which
    // call the episode's result came from.
    int RunActionInRegion(const wchar_t* region, const wchar_t* name, int runType, const SActionLine*,
                          int) override
    {
        Add(L"RunActionInRegion " + S(region) + L"|" + S(name) + L" " + std::to_wstring(runType));
        return 7;
    }
    int RunActionE(const wchar_t* name, int, const SActionLine*, int) override
    {
        Add(L"RunActionE " + S(name));
        return 1;
    }
    // The key alone counts: actions[L"x"] = 0 still means the scene has x. The query leaves no log
    // entry.
    bool HasAction(const wchar_t* name) override { return actions.count(name) > 0; }
    void OpenSadanieSimple(const wchar_t* kind, const wchar_t* name, const wchar_t* param, int pick) override
    {
        Add(L"OpenSimple " + S(kind) + L"|" + S(name) + L"|" + S(param) + L"|" + std::to_wstring(pick));
    }
    void OpenSadanieComplex(const wchar_t* kind, const wchar_t* name, const wchar_t* param, int pick) override
    {
        Add(L"OpenComplex " + S(kind) + L"|" + S(name) + L"|" + S(param) + L"|" + std::to_wstring(pick));
    }
    // The trailing int is dropped from the entry, so a test cannot check it through the log.
    void VisibleSadanieSimple(const wchar_t* kind, const wchar_t* name, int value, const wchar_t* par,
                              int) override
    {
        Add(L"ShowSimple " + S(kind) + L"|" + S(name) + L"|" + std::to_wstring(value) + L"|" + S(par));
    }
    void DeleteSadanieSimple(const wchar_t* kind, const wchar_t* name) override
    {
        Add(L"DeleteSimple " + S(kind) + L"|" + S(name));
    }
    void DeleteSadanieComplex(const wchar_t* kind, const wchar_t* name) override
    {
        Add(L"DeleteComplex " + S(kind) + L"|" + S(name));
    }
    // Appends to whatever the task already holds and logs nothing. With pieces = {1, 3} the task
    // gains two active pieces, numbered 1 and 3.
    void CollectComplexPieces(const wchar_t*, SSadanieComplex& task) override
    {
        for (int num : pieces)
        {
            SSadanieKusok piece;
            piece.Num = num;
            piece.Active = 1;
            task.Kusoks.push_back(piece);
        }
    }
    bool IsVisibleObjInRegion(const wchar_t* region, const wchar_t* name) override
    {
        Add(L"IsVisible " + S(region) + L"|" + S(name));
        return visible;
    }
    // Unlike IsVisibleObjInRegion this query is not logged, so it does not show up when a test
    // compares the full log.
    bool IsUpdateObjInRegion(const wchar_t*, const wchar_t*) override { return updating; }
    void VisibleObjInRegion(const wchar_t* region, const wchar_t* name, int value, const wchar_t*,
                            int) override
    {
        Add(L"VisibleObj " + S(region) + L"|" + S(name) + L"|" + std::to_wstring(value));
    }
    void DecRegionEnd(const wchar_t* region) override { Add(L"DecRegionEnd " + S(region)); }
    bool QueueItemWindow(const wchar_t* item) override
    {
        Add(L"QueueItemWindow " + S(item));
        return true;
    }
    void OnCursorItem(const wchar_t* item) override { Add(L"OnCursorItem " + S(item)); }

    std::map<std::wstring, int> answers;
    std::map<std::wstring, int> actions;
    std::vector<int> pieces;
    bool visible = false;
    bool updating = false;

private:
    void Add(const std::wstring& call) { mLog.push_back(std::wstring(GetName()) + L": " + call); }
    // A reference, so the log has to outlive the scene.
    CallLog& mLog;
};

class CFakePanel : public CGamePanel
{
public:
    explicit CFakePanel(CallLog& log) : CGamePanel(nullptr), mLog(log) {}
    // The piece number is logged whether or not the panel accepts the object; takesHog = false
    // plays a panel that refuses it.
    bool RemoveHogObject(const std::wstring& name, int piece, qelgame::CBaseGeometryObject*) override
    {
        mLog.push_back(L"panel: RemoveHogObject " + name + L" " + std::to_wstring(piece));
        return takesHog;
    }
    void SetHogList(const std::wstring& name) override { mLog.push_back(L"panel: SetHogList " + name); }
    // The two numbers are written with no separator: a = 1 and b = 0 end the entry with "|10".
    void AddPredmet(const std::wstring& name, const std::wstring& target, int a, int b) override
    {
        mLog.push_back(L"panel: AddPredmet " + name + L"|" + target + L"|" + std::to_wstring(a) +
                       std::to_wstring(b));
    }
    void ReleasePredmet(int flag) override
    {
        mLog.push_back(L"panel: ReleasePredmet " + std::to_wstring(flag));
    }
    void TakePredmet(const std::wstring& name, qelgame::CBaseGeometryObject*) override
    {
        mLog.push_back(L"panel: TakePredmet " + name);
    }
    bool takesHog = true;

private:
    CallLog& mLog;
};

// An episode whose scene list, current scene and sound lines the test sets and sees.
class CTestEpisod : public CBaseEpisod
{
public:
    // The using-declarations after this constructor make the listed base members public, so a test
    // can set and read the episode's state directly.
    explicit CTestEpisod(CallLog& log) : mLog(log) {}
    using CBaseEpisod::mBack;
    using CBaseEpisod::mBacks;
    using CBaseEpisod::mHogFlag;
    using CBaseEpisod::mName;
    using CBaseEpisod::mNewMode;
    using CBaseEpisod::mOpeningBack;

    // The base handler still runs for its effects, but its result is dropped in favour of
    // hookAnswer, which lets a test choose what the caller sees.
    int OnUnknownAction(const wchar_t* name, int runType) override
    {
        mLog.push_back(L"episode: hook " + S(name) + L" " + std::to_wstring(runType));
        CBaseEpisod::OnUnknownAction(name, runType);
        return hookAnswer;
    }
    // std::to_wstring prints a float with six decimals, so a volume of 0.5 is logged as
    // "0.500000". The second float is left out.
    void PlaySound(const Text& name, float volume, float, int flag) override
    {
        mLog.push_back(L"episode: PlaySound " + name + L" " + std::to_wstring(volume) + L" " +
                       std::to_wstring(flag));
    }
    void PlayMusic(const Text& name) override { mLog.push_back(L"episode: PlayMusic " + name); }
    void StopMusic(float, int) override { mLog.push_back(L"episode: StopMusic"); }

    int hookAnswer = 1;

private:
    CallLog& mLog;
};

// The task state, an episode with the scenes Back_1, Back_2 and Back_3 and a panel.
class CEpisodFixture
{
public:
    CEpisodFixture()
    {
        // The profile is a global, so tasks and actions left by an earlier test are wiped before
        // the episode is set up.
        mCurrentProfile = CUserProfile{};
        mCurrentProfile.ExtrasReplay = 0;
        for (auto* scene : {&mScene1, &mScene2, &mScene3})
            mEp.mBacks.push_back(scene);
        mEp.mName = L"E";
        mGamePanel = &mPanel;
        mLogic = &mStory;
    }
    ~CEpisodFixture()
    {
        // The globals are cleared here because the panel and story they point to are members,
        // destroyed right after this body.
        mLogic = nullptr;
        mStory.Release();
        mGamePanel = nullptr;
        mCurrentProfile = CUserProfile{};
        mCurrentProfile.ExtrasReplay = 0;
    }
    SLogicInfo& Tasks() { return mCurrentProfile.LogicInfo; }
    // An action of the episode's own table.
    SAction& AddAction(const std::wstring& name)
    {
        SAction action;
        action.Name = name;
        Tasks().Actions.Actions.Insert(name, action);
        SAction* stored = nullptr;
        // The entry is looked up again after the insert because a reference to the local would
        // dangle; lines added through the returned reference land in the table's own action.
        Tasks().Actions.FindAction(name, stored);
        return *stored;
    }
    static SActionLine Line(EActionName verb, EActionType object, std::wstring par1 = L"",
                            std::wstring par2 = L"", std::wstring par3 = L"")
    {
        SActionLine line;
        line.verb = verb;
        line.object = object;
        line.par1 = std::move(par1);
        line.par2 = std::move(par2);
        line.par3 = std::move(par3);
        return line;
    }
    // Matches a whole entry, not a part of it, and says nothing about order or repeats; compare
    // Calls() for those.
    bool Saw(const std::wstring& call) const
    {
        for (const std::wstring& c : mCalls)
        {
            if (c == call)
                return true;
        }
        return false;
    }
    // Each entry ends with a newline, the last one too, and an empty log gives empty text.
    std::wstring Calls() const
    {
        std::wstring all;
        for (const std::wstring& c : mCalls)
            all += c + L"\n";
        return all;
    }

    // Declared first so that it is built before, and destroyed after, the scenes, panel and
    // episode that hold references to it. The episode comes last and goes first, while the scenes
    // in its list still exist.
    CallLog mCalls;
    CLogCapture mLog;
    CLogic mStory;
    CFakeScene mScene1{L"Back_1.xml", mCalls};
    CFakeScene mScene2{L"Back_2.xml", mCalls};
    CFakeScene mScene3{L"Back_3.xml", mCalls};
    CFakePanel mPanel{mCalls};
    CTestEpisod mEp{mCalls};
};
} // namespace merrow::test
