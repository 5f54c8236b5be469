#pragma once
// Task objects in a scene filled in code: a scene, an episode and a panel that record, in one log and
// in order, the names they are asked to run and the calls the scene makes, and answer from a table.

#include "engine/objects/MouseCursor.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/sound/GManagerSound.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/EngineGlobals.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace merrow::test
{
inline std::string Narrow(const std::wstring& w)
{
    // Each wide character is cut to one byte, so names compared through the log have to be plain
    // ASCII.
    return std::string(w.begin(), w.end());
}

// Names answered 0 (stop) or with a script of their own; every other name answers 1.
struct SAnswers
{
    std::map<std::wstring, int> Fixed;
    std::map<std::wstring, std::function<int()>> Scripts;

    // A script wins over a fixed answer for the same name. It runs at the moment of the question,
    // so it can alter the scene between two steps of an action.
    int Answer(const std::wstring& name)
    {
        if (auto s = Scripts.find(name); s != Scripts.end())
            return s->second();
        if (auto f = Fixed.find(name); f != Fixed.end())
            return f->second;
        return 1;
    }
};

class CTaskBack : public CFilled<CBaseBack>
{
public:
    CTaskBack(qelgame::CGameCore* core, SEventLog& log) : CFilled<CBaseBack>(core), mLog(log) {}

    // A hit model of scene.QELT's flat square (world x -100..-60, z -20..20 at height 10), raised by
    // lift.
    int AddHit(const std::wstring& hit, float lift, qelgame::CBaseGeometryObject* object = nullptr)
    {
        // The entry has an empty drawn name and just a hit name. Raising one of two squares by
        // lift places it above the other at the same x and z: with lift 5 its height is 15 instead
        // of 10.
        const int index = Add(L"", hit, object);
        auto* triangle = new qelgame::CTriangleObject3D(this->GetCore());
        EXPECT_TRUE(triangle->LoadModel(L"scene.QELT", L"T_Grey", 8, nullptr));
        triangle->SetWorldMatrix3D(qelmath::Mat4<float>::Translation({0.0f, lift, 0.0f}));
        SBackObject& entry = At(index);
        entry.TriangleObject = triangle;
        entry.TriVisible = 1;
        entry.PickState = 1;
        return index;
    }
    // A pickable entry listed in a simple group.
    int AddSimple(const std::wstring& kind, const std::wstring& name, const std::wstring& hit,
                  qelgame::CBaseGeometryObject* object = nullptr)
    {
        // The index has to come from Add first, since the group record below stores it.
        const int index = Add(L"S_" + name, hit, object);
        SBackObject& entry = At(index);
        entry.TriVisible = 1;
        entry.PickState = 1;
        this->mSimpleGroups[kind].push_back({name, index, -1});
        return index;
    }
    // A complex object with one pickable entry per piece number, all of them in play.
    std::vector<int> AddComplex(const std::wstring& kind, const std::wstring& name,
                                const std::vector<int>& nums)
    {
        SComplexObjectInfo record;
        record.Name = name;
        std::vector<int> indexes;
        for (int num : nums)
        {
            // The piece number is part of both names: "door" with {1, 3} gives S_door1 and
            // S_door3. The returned indexes follow the order of nums, not the numbers themselves.
            const int index = Add(L"S_" + name + std::to_wstring(num), L"T_" + name + std::to_wstring(num));
            At(index).TriVisible = 1;
            At(index).PickState = 1;
            record.Kusok.push_back({num, index, -1});
            indexes.push_back(index);
        }
        // Copied after the loop so that it holds all the pieces. The two lists are separate from
        // here on, and a test that takes a piece out of play leaves Kusok as it was.
        record.KusokInPlay = record.Kusok;
        this->mComplexGroups[kind].push_back(record);
        return indexes;
    }
    SComplexObjectInfo& Complex(const std::wstring& kind, std::size_t i = 0)
    {
        // The kind and position must already exist, as an unknown kind would create an empty group
        // with nothing to return. Adding another object of the same kind may invalidate the
        // reference.
        return this->mComplexGroups[kind][i];
    }
    void Bind(CBaseEpisod* episode, CBaseBack* parent = nullptr)
    {
        // Stores plain pointers, so the episode and the parent have to stay alive while the scene
        // uses them.
        this->mEpisode = episode;
        this->mParentBack = parent;
    }
    void WithSound() { this->mSoundManager = std::make_unique<qelgame::CGManagerSound>(this->GetCore()); }
    void SetHintWindow(CHintMenu* window) { this->mHintWindow = window; }
    void SetParticles2(qelgame::CParticleSystem* ps) { this->mPanelParticles2 = ps; }
    int& TipsRequest() { return this->mTipsRequest; }
    int& InputLock() { return this->mEventsBlocking; }

    int RunActionE(const wchar_t* name, int runType, const SActionLine*, int) override
    {
        // Logged before the answer is worked out, so this line stands ahead of whatever a script
        // logs. Run types other than the query are all written as "run".
        mLog.Add((runType == ACTION_RUN_QUERY ? "query " : "run ") + Narrow(name));
        return answers.Answer(name);
    }
    void AddSparkle(int index, int type) override
    {
        // Nothing is passed to the base scene, so no sparkle record comes into being; the log line
        // is the whole effect. The glow, sound and tips overrides below work the same way.
        mLog.Add("sparkle+ " + std::to_string(index) + " " + std::to_string(type));
    }
    void RemoveSparkle(int index, int flag) override
    {
        mLog.Add("sparkle- " + std::to_string(index) + " " + std::to_string(flag));
    }
    void AddGlow(int key, int glowEntry) override
    {
        mLog.Add("glow+ " + std::to_string(key) + " " + std::to_string(glowEntry));
    }
    void StopGlow(int key) override { mLog.Add("glow- " + std::to_string(key)); }
    void HoldGlow(int key) override { mLog.Add("glow hold " + std::to_string(key)); }
    void HoverHook(int index) override { mLog.Add("hover hook " + std::to_string(index)); }
    void PlaySound(const wchar_t* name, float, float, int) override { mLog.Add("sound " + Narrow(name)); }
    void ShowTips(const wchar_t* key) override { mLog.Add("tips '" + Narrow(key) + "'"); }
    void ShowPredmetTips(const wchar_t* item) override { mLog.Add("item tips " + Narrow(item)); }
    int AddCameraReveal(const wchar_t* cls, const wchar_t* kind, const wchar_t* name) override
    {
        mLog.Add("reveal " + Narrow(cls) + " " + Narrow(kind) + " " + Narrow(name));
        // Reports success, so the caller goes on as if the reveal had been accepted.
        return 1;
    }
    void StartOverlayParticle(int index, int a, int b) override
    {
        mLog.Add("overlay " + std::to_string(index));
        // Unlike the overrides above, this one also lets the base scene do its work, so effects of
        // the real call remain visible to the test.
        CBaseBack::StartOverlayParticle(index, a, b);
    }

    SAnswers answers;

private:
    SEventLog& mLog;
};

class CTaskEpisod : public CBaseEpisod
{
public:
    explicit CTaskEpisod(SEventLog& log) : mLog(log) {}

    int RunAction(const wchar_t* name, int runType, const SActionLine*, int) override
    {
        // The "ep" prefix keeps the episode's lines apart from the scene's, as both may be asked
        // for the same name.
        mLog.Add((runType == ACTION_RUN_QUERY ? "ep query " : "ep run ") + Narrow(name));
        return answers.Answer(name);
    }
    // Counted apart from the log, so marking a change does not disturb comparisons of the event
    // order.
    void SetChanged() override { ++changed; }
    void MarkSimpleDeleted(const std::wstring& kind, const std::wstring& name) override
    {
        mLog.Add("ep deleted " + Narrow(kind) + " " + Narrow(name));
    }
    void StorePredmetCount(const std::wstring& name) override { mLog.Add("ep count " + Narrow(name)); }
    // Collects the piece as the episode does, so a later click sees it gone.
    bool OnFoundObject(const std::wstring& kind, const std::wstring& name, int piece,
                       qelgame::CBaseGeometryObject* object) override
    {
        mLog.Add("ep found " + Narrow(kind) + " " + Narrow(name) + " " + std::to_string(piece) +
                 (object ? " object" : " none"));
        mCurrentProfile.LogicInfo.RemoveKusok(kind, name, piece);
        return true;
    }
    int BuildHogList(std::vector<SHogListLine>&, const std::wstring& name) override
    {
        mLog.Add("ep hog list " + Narrow(name));
        // Returns 0 and leaves the list untouched, so the caller gets no lines to show.
        return 0;
    }

    SAnswers answers;
    int changed = 0;

private:
    SEventLog& mLog;
};

class CTaskPanel : public CGamePanel
{
public:
    CTaskPanel(qelgame::CGameCore* core, SEventLog& log) : CGamePanel(core), mLog(log) {}

    bool IsCursorOver(qelgame::CMouseCursor*, int) override { return overPanel; }
    // Both hand queries read the same string, so they cannot disagree.
    bool IsHandEmpty() override { return hand.empty(); }
    std::wstring GetPredmetInHand() override { return hand; }
    // Logs the call but does not fill the hand, and ReleasePredmet does not empty it. A test that
    // needs the hand to change sets it directly.
    void TakePredmet(const std::wstring& name, qelgame::CBaseGeometryObject* object) override
    {
        mLog.Add("panel take " + Narrow(name) + (object ? " object" : " none"));
    }
    void ReleasePredmet(int mode) override { mLog.Add("panel release " + std::to_string(mode)); }
    int SetCursorKind(int kind, qelgame::CBaseGeometryObject*, qelgame::CTriangleObject3D*) override
    {
        mLog.Add("cursor " + std::to_string(kind));
        return 1;
    }
    void SetHogList(const std::wstring& name) override { mLog.Add("panel hog list " + Narrow(name)); }

    std::wstring hand;
    bool overPanel = false;

private:
    SEventLog& mLog;
};

// A hint window whose rectangle the test gives.
class CTaskHintWindow : public CHintMenu
{
public:
    using CHintMenu::CHintMenu;
    // The same rectangle is returned for every argument.
    qelmath::Rect2<float> GetRect(int) const override { return rect; }
    qelmath::Rect2<float> rect;
};

// A scene bound to a recording episode, with a recording panel as the process's panel and a fresh
// current profile.
struct STaskFixture : SSceneFixture
{
    STaskFixture()
    {
        // The global panel is set here because scene code reaches the panel through it rather than
        // through the scene.
        mGamePanel = &panel;
        back.Bind(&episode);
        back.SetName(L"Back_T");
    }
    ~STaskFixture() override
    {
        // These globals outlive the fixture. They are cleared so that the next test does not find
        // a pointer to the destroyed panel or to an input system set by a test.
        mGamePanel = nullptr;
        mInputSys = nullptr;
    }

    // The task state's simple task.
    static void Simple(const std::wstring& kind, const std::wstring& name, int state)
    {
        // Changes the profile alone; the scene's entries and groups are filled separately through
        // the back.
        mCurrentProfile.LogicInfo.SetSimpleState(kind, name, state);
    }
    // A complex task with its pieces (number, active).
    static void Complex(const std::wstring& kind, const std::wstring& name, int state,
                        const std::vector<std::pair<int, int>>& pieces)
    {
        SSadanieComplex task;
        task.Name = name;
        task.State = state;
        // Pieces are given as pairs, so {{1, 1}, {2, 0}} makes piece 1 active and piece 2
        // inactive.
        for (const auto& [num, active] : pieces)
        {
            SSadanieKusok k;
            k.Num = num;
            k.Active = active;
            task.Kusoks.push_back(k);
        }
        mCurrentProfile.LogicInfo.SetComplex(kind, task);
    }
    // A saved value of an entry, -1 when it is not stored.
    int SavedVisible(int index)
    {
        // The getter's result is not looked at: -1 survives when it finds nothing stored and
        // leaves the variable alone. The three helpers below rely on the same thing.
        int v = -1;
        back.GetObjectVisible(index, v);
        return v;
    }
    int SavedTriVisible(int index)
    {
        int v = -1;
        back.GetObjectTriVisible(index, v);
        return v;
    }
    int SavedPickState(int index)
    {
        int v = -1;
        back.GetObjectPickState(index, v);
        return v;
    }
    int SavedAlwaysPick(int index)
    {
        int v = -1;
        back.GetObjectAlwaysPick(index, v);
        return v;
    }

    // Declared first because the scene, episode and panel keep references to it; it is built
    // before them and destroyed after them.
    SEventLog log;
    CTaskBack back{core, log};
    CTaskEpisod episode{log};
    CTaskPanel panel{core, log};
};
} // namespace merrow::test
