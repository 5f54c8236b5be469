#pragma once
// A scene with an action table of its own for the runner, interpreter and event-queue tests. Sound
// lines serve as the probe: each Run Sound records its name and the innermost running action, so a
// test sees what ran, in which order and under which name (and that a flush skipped it). The episode
// and the panel record what reaches them.

#include "engine/render/RenderSystem.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/Action.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace merrow::test
{
inline SActionLine Line(EActionName verb, EActionType object, std::wstring par1 = L"",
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

// The probe line: Run Sound name.
inline SActionLine Probe(const std::wstring& name, float time = 0.0f)
{
    SActionLine line = Line(EActionName::Run, EActionType::Sound, name);
    line.time = time;
    return line;
}

inline SActionLine RunActionLine(const std::wstring& name, float time = 0.0f)
{
    SActionLine line = Line(EActionName::Run, EActionType::ActionE, name);
    line.time = time;
    return line;
}

// Fills only the kind and the first integer parameter; the other fields keep their defaults.
inline SActionCondition RefCondition(EConditionName kind, int value)
{
    SActionCondition c;
    c.kind = kind;
    c.par_i1 = value;
    return c;
}

// Holds for nobody: the current profile carries no items.
inline SActionCondition NeverHolds()
{
    SActionCondition c;
    c.kind = EConditionName::Exist;
    c.object = EConditionType::Predmet;
    c.par1 = L"no_such_item";
    return c;
}

class CActionBack : public CTestBack
{
public:
    using CTestBack::CTestBack;

    // Adds or replaces an entry. The table is a std::map, so the returned reference stays valid
    // while further actions are defined. Defining a name again overwrites its name, reference
    // value and lines but leaves the other fields as the earlier runs left them.
    SAction& Define(const std::wstring& name, std::vector<SActionLine> lines = {}, int ref = 1)
    {
        SAction& a = table[name];
        a.Name = name;
        a.Ref = ref;
        a.Lines = std::move(lines);
        return a;
    }
    bool FindAction(const wchar_t* name, SAction*& action) override
    {
        auto it = table.find(name);
        if (it == table.end())
            return false;
        // Points into the table itself, so a change made through this pointer is still there at
        // the next lookup.
        action = &it->second;
        return true;
    }
    int OnAction(const wchar_t* name, int runType) override
    {
        // One entry holds the name and the run type, for example "zoomed/2" for an action run with
        // type 2.
        hooks.push_back(std::wstring(name) + L"/" + std::to_wstring(runType));
        return hookAnswer;
    }
    void PlaySound(const wchar_t* name, float, float, int) override
    {
        sounds.emplace_back(name);
        // Grows in step with sounds, so equal indexes belong together; a sound played outside an
        // action gets an empty name.
        soundsUnder.push_back(mRunningActions.empty() ? L"" : mRunningActions.back());
        // Called after both lists have their entry, so a callback can read the sound that
        // triggered it.
        if (onSound)
            onSound(name);
    }
    bool StartCameraMove(const qelmath::Vec3<float>&, float zoom, float frameScale, float speed,
                         int showFrame) override
    {
        // Only records the request and accepts it without calling the base, so no zoom runs and a
        // queued camera event stays in front until a test ends it. The frame flag becomes a float
        // to fit the list.
        cameraStarts.push_back({zoom, frameScale, speed, static_cast<float>(showFrame)});
        return true;
    }
    bool StartCameraMoveToObject(const wchar_t*, float zoom, float frameScale, float speed,
                                 int showFrame) override
    {
        cameraStarts.push_back({zoom, frameScale, speed, static_cast<float>(showFrame)});
        return true;
    }
    bool EndCameraMove() override { return true; }
    void SetEpisod(CBaseEpisod* episode) { mEpisode = episode; }
    int Active() const { return mEventsActive; }
    int Blocking() const { return mEventsBlocking; }
    std::vector<SPauseJob>& PauseJobs() { return mPauseJobs; }
    std::vector<std::wstring>& ItemWindows() { return mItemWindowList; }
    std::deque<SCameraMoveJob>& CameraJobs() { return mCameraMoves; }

    std::map<std::wstring, SAction> table;
    std::vector<std::wstring> hooks, sounds, soundsUnder;
    std::vector<std::vector<float>> cameraStarts;
    std::function<void(const std::wstring&)> onSound;
    int hookAnswer = 1;
};

// An episode that records what scenes ask of it and runs its actions on a scene.
class CRecordingEpisod : public CBaseEpisod
{
public:
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        calls.push_back(L"RunAction " + std::wstring(name));
        // Recorded before it is forwarded, so nested calls appear after their caller. Without a
        // scene the answer is 0.
        return back ? back->RunActionE(name, runType, query, mask) : 0;
    }
    void SetObjectVisible(const Text& b, const Text& r, const Text& n, int v, const Text&, int) override
    {
        calls.push_back(L"SetObjectVisible " + b + L"|" + r + L"|" + n + L"|" + std::to_wstring(v));
    }
    void AddPredmet(const Text& item, const Text& text) override
    {
        calls.push_back(L"AddPredmet " + item + L"|" + text);
    }
    void StorePredmetCount(const Text& item) override { calls.push_back(L"StorePredmetCount " + item); }

    CBaseBack* back = nullptr;
    std::vector<std::wstring> calls;
};

class CRecordingPanel : public CGamePanel
{
public:
    using CGamePanel::CGamePanel;
    bool ShowPredmetMenu(const std::wstring& item) override
    {
        calls.push_back(L"ShowPredmetMenu " + item);
        return true;
    }
    // The test plays the menu's part by setting menuAnswer before it updates the item window.
    int UpdatePredmetMenu(float, int) override { return menuAnswer; }
    void PlayDiaryEffect(int flag) override { calls.push_back(L"PlayDiaryEffect " + std::to_wstring(flag)); }
    void AddCollectible() override { calls.push_back(L"AddCollectible"); }
    void ReleasePredmet(int how) override { calls.push_back(L"ReleasePredmet " + std::to_wstring(how)); }

    std::vector<std::wstring> calls;
    int menuAnswer = 0;
};

struct SActionFixture : SSceneFixture
{
    SActionFixture() { episode.back = &back; }
    // Runs before the members are destroyed, so the scene and the episode are torn down with no
    // panel set.
    ~SActionFixture() override { mGamePanel = nullptr; }

    // Declared before the scene, so the capture is in place when the scene is built and outlives
    // it.
    CLogCapture log;
    CActionBack back{core};
    CRecordingEpisod episode;
};
} // namespace merrow::test
