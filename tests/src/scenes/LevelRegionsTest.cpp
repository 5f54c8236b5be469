// A level's close-up regions: opening one from a click, the region events through which it opens
// and closes, what the episode is told, leaving the level while a region is open, which region lies
// behind a region object, and the operations forwarded to a named region.

#include "engine/gui/GUIForm.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/ActionLine.h"
#include "src/playerdata/SadanieState.h"
#include "src/playerdata/UserProfile.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <gtest/gtest.h>
#include <memory>

using merrow::test::CFilled;
using merrow::test::SEventLog;
using Events = std::vector<std::string>;

namespace
{
// Cuts each wide character to a char, which is right for the plain ASCII names used in these
// tests.
std::string Narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

// A region whose frame results the test sets; it logs what the level asks of it.
class CScriptedRegion : public CFilled<CBaseRegion>
{
public:
    CScriptedRegion(qelgame::CGameCore* core, SEventLog& log) : CFilled<CBaseRegion>(core), mLog(log) {}
    // Load, UnLoad and StartBack log their flags and return 1 without running the base, so the
    // region always looks ready to the level.
    int Load(int flags) override
    {
        mLog.Add("region load " + std::to_string(flags));
        return 1;
    }
    int UnLoad(int flags) override
    {
        mLog.Add("region unload " + std::to_string(flags));
        return 1;
    }
    int StartBack(int flags) override
    {
        mLog.Add("region start " + std::to_string(flags));
        return 1;
    }
    // The result steers the level: 0 keeps the region open, 1 is a close by the player, 2 a close
    // by a script, and 3 a finished region.
    int Update(float, qelgame::CMouseCursor*) override { return result; }
    // The delay is logged in tenths of a second to keep the entry a whole number: 1.0 becomes
    // "region close 10", no delay "region close 0".
    int Close(float delay) override
    {
        mLog.Add("region close " + std::to_string(static_cast<int>(delay * 10)));
        return 1;
    }
    // Answers 1 while closing frames are left, then 0. Set to 2, it returns 1, 1, 0. The counter
    // drops below zero after that, so a test sets it again for each closing.
    int UpdateClosing(float, qelgame::CMouseCursor*) override { return closingFrames-- > 0 ? 1 : 0; }
    void OnLeave() override { mLog.Add("region leave"); }
    // Logs x and z cut to whole numbers, leaves y out of the entry, and still hands all three to
    // the base.
    void SetOpenOrigin(float x, float y, float z) override
    {
        mLog.Add("region origin " + std::to_string(static_cast<int>(x)) + " " +
                 std::to_string(static_cast<int>(z)));
        CBaseRegion::SetOpenOrigin(x, y, z);
    }
    // Stands for what is left to find in the region: 0 makes the level treat it as empty.
    int CountPushLeft() override { return pushLeft; }

    int result = 0;
    int closingFrames = 0;
    int pushLeft = 0;

private:
    SEventLog& mLog;
};

// Opens the level's inner state to the tests and logs actions and sparkles in the log that the
// region and the episode also write to, so the order between all three can be compared.
class CRegionLevel : public CFilled<CBaseLevel>
{
public:
    CRegionLevel(qelgame::CGameCore* core, SEventLog& log) : CFilled<CBaseLevel>(core), mLog(log) {}
    void Bind(CBaseEpisod* episode) { mEpisode = episode; }
    // Keeps a plain pointer under an exact, case-sensitive name. The region stays owned by the
    // test.
    void AddRegion(const std::wstring& name, CBaseRegion* region) { mRegionMap[name] = region; }
    int Blocking() const { return mEventsBlocking; }
    SimpleGroups& Groups() { return mSimpleGroups; }
    // Actions passed to this method are logged, not run. This is where the "close_region_" entries
    // come from.
    int OnAction(const wchar_t* name, int) override
    {
        mLog.Add("level action " + Narrow(name));
        return 1;
    }
    // Sparkles exist only as log entries here, with the object's index, and the base is not called
    // for either change.
    void RemoveSparkle(int index, int) override { mLog.Add("sparkle- " + std::to_string(index)); }
    void AddSparkle(int index, int type) override
    {
        mLog.Add("sparkle+ " + std::to_string(index) + " " + std::to_string(type));
    }

private:
    SEventLog& mLog;
};

// Records that the level reported a task as done, which is the one message to the episode these
// tests look at.
class CRegionEpisod : public CBaseEpisod
{
public:
    explicit CRegionEpisod(SEventLog& log) : mLog(log) {}
    void DeleteSimple(const Text& kind, const Text& name) override
    {
        mLog.Add("episode done " + Narrow(kind) + " " + Narrow(name));
    }

private:
    SEventLog& mLog;
};

// Builds the script line that opens a region: par1 names the region, and par2 the object it should
// grow from, if one is given.
SActionLine RunRegion(const wchar_t* region, const wchar_t* object = L"")
{
    SActionLine line;
    line.verb = EActionName::Run;
    line.object = EActionType::Region;
    line.par1 = region;
    line.par2 = object;
    return line;
}

// A level with one region and one clickable chest that is registered in the "region" group. The
// scripts that link the two are added by each test through Define.
struct LevelRegions : merrow::test::SSceneFixture
{
    LevelRegions()
    {
        mGamePanel = &panel;
        level.SetName(L"Level_1");
        region.SetName(L"Region_1");
        level.Bind(&episode);
        level.AddRegion(L"Region_1", &region);
        chest = level.Add(L"S_Chest", L"T_Chest");
        // The chest is made pickable and visible, and gets a positioned 3D object whose x of 120
        // and z of -40 come back in the origin test.
        level.At(chest).PickState = 1;
        level.At(chest).TriVisible = 1;
        auto* hit = new qelgame::CTriangleObject3D(core);
        hit->SetPosition3D({120.0f, 0.0f, -40.0f});
        level.At(chest).TriangleObject = hit;
        level.Groups()[L"region"].push_back({L"Chest", chest, -1});
        // A count of 1 keeps the region unfinished. Tests set it to 0 when the region should count
        // as done.
        mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd[L"Region_1"] = 1;
    }
    // The panel is a member, so the pointer is cleared before it is destroyed.
    ~LevelRegions() override { mGamePanel = nullptr; }
    // Stores a script in the profile under the level's name, where the level looks it up when an
    // object is clicked or removed.
    void Define(const wchar_t* name, std::vector<SActionLine> lines)
    {
        SAction a;
        a.Name = name;
        a.Ref = 1;
        a.Ret = 1;
        a.Lines = std::move(lines);
        mCurrentProfile.LogicInfo.Actions.Backs[L"Level_1"].Actions.Insert(name, a);
    }
    // Goes the whole way from a click through the script "mc_region_Chest" to the open region. A
    // failed ASSERT here leaves only this helper, so the calling test still goes on.
    void OpenFromClick(const wchar_t* object = L"")
    {
        Define(L"mc_region_Chest", {RunRegion(L"Region_1", object)});
        level.Click(chest, L"simple", L"region", L"Chest");
        ASSERT_EQ(level.GetFrontEvent(), BACK_EVENT_REGION_OPEN);
    }
    // The log lines that start with prefix.
    Events Only(const std::string& prefix) const
    {
        Events out;
        for (const std::string& e : log.events)
        {
            // Searching backwards from position 0 can match only at the start, so "region close"
            // finds "region close 10" but not "level action close_region_Region_1".
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        }
        return out;
    }
    // Advances the region events by one step of 0.1 s and returns what that step alone logged.
    Events Step()
    {
        log.Clear();
        level.UpdateRegionState(0.1f, nullptr);
        return log.events;
    }

    // Declared first, since the episode, the region and the level below keep references to it.
    SEventLog log;
    CGamePanel panel{core};
    CRegionEpisod episode{log};
    CScriptedRegion region{core, log};
    CRegionLevel level{core, log};
    int chest = -1;
};
} // namespace

TEST_F(LevelRegions, AClickedRegionObjectNamesTheTaskAndAnOriginOnlyWithPar2)
{
    OpenFromClick();
    EXPECT_EQ(region.GetTaskName(), L"Chest") << "the clicked object's name";
    EXPECT_TRUE(Only("region origin").empty()) << "no par2: the region grows from the cursor";
    EXPECT_EQ(Only("region start"), Events{"region start 1"});
    EXPECT_EQ(level.GetOpenRegion(), &region);
    EXPECT_EQ(level.Blocking(), 1) << "the level picks nothing of its own meanwhile";
}

TEST_F(LevelRegions, Par2GivesTheObjectsPositionAsTheOrigin)
{
    OpenFromClick(L"Chest");
    EXPECT_EQ(Only("region origin"), Events{"region origin 120 -40"});
}

TEST_F(LevelRegions, AFinishedRegionClosesAfterItsDelayThenTheEpisodeIsToldAndItUnloads)
{
    OpenFromClick();
    region.result = 3;
    region.closingFrames = 2;
    // The finished region is closed with a delay in this step. The next two steps use up the two
    // closing frames and log nothing, and the fourth completes the closing.
    Events first = Step();
    EXPECT_NE(std::find(first.begin(), first.end(), "region close 10"), first.end()) << "the delayed close";
    EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_REGION_CLOSE_NOTIFY);
    EXPECT_TRUE(Step().empty());
    EXPECT_TRUE(Step().empty());
    const Events last = Step();
    // The order matters: the close action runs first, then the episode hears of the finished task,
    // and the region is unloaded last.
    const Events expected = {"level action close_region_Region_1", "episode done region Chest",
                             "region unload 3"};
    EXPECT_EQ(last, expected);
    EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_NONE);
    EXPECT_EQ(level.GetOpenRegion(), nullptr);
    EXPECT_EQ(level.Blocking(), 0);
}

// Both ways of closing must end with the same entries, and neither may report the task as done,
// since the region was not finished.
TEST_F(LevelRegions, ClosingByThePlayerAndByAScript)
{
    struct SCase
    {
        int result;
        Events closing;
    };
    const SCase cases[] = {
        // Closed by the player: animated, then unloaded; the task stays.
        {1, {"level action close_region_Region_1", "region unload 3"}},
        // Closed by a script: at once, and unloaded as well, so the next opening loads it afresh.
        {2, {"level action close_region_Region_1", "region unload 3"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.result);
        OpenFromClick();
        region.result = c.result;
        region.closingFrames = 0;
        Events all = Step();
        // A close by the player takes a second step, because the level first switches to the
        // closing event. A close by a script is complete after one.
        if (c.result == 1)
        {
            EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_REGION_CLOSE);
            all = Step();
        }
        // The region's own close call is left out of the comparison, as only what follows from it
        // is checked here.
        std::erase_if(all, [](const std::string& e) { return e.rfind("region close", 0) == 0; });
        EXPECT_EQ(all, c.closing);
        EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_NONE);
        EXPECT_EQ(level.GetOpenRegion(), nullptr);
        // The same region is used again, so its result goes back to 0. Otherwise the next opening
        // would close in its first step.
        region.result = 0;
        log.Clear();
    }
    EXPECT_EQ(level.OpenRegion(L"Region_1", 1, 0, 0), 1) << "opens again";
    // The load entry shows that the region was really unloaded before, because opening it has to
    // load it again.
    EXPECT_EQ(Only("region load"), Events{"region load 1"});
}

TEST_F(LevelRegions, LeavingWhileARegionIsOpenClosesItOnce)
{
    struct SCase
    {
        int end;
        int pushLeft;
        bool told;
    };
    // The task counts as done only when both numbers are 0. One thing left in either, such as the
    // count of 1 or the 2 targets, keeps the episode from being told.
    for (const SCase& c : {SCase{0, 0, true}, SCase{1, 0, false}, SCase{0, 2, false}})
    {
        SCOPED_TRACE(std::to_string(c.end) + " " + std::to_string(c.pushLeft));
        mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd[L"Region_1"] = c.end;
        region.pushLeft = c.pushLeft;
        OpenFromClick();
        log.Clear();
        // Leaving closes the region within this one call, with no further update, so the event,
        // the open region and the block must all be gone afterwards.
        level.OnLeave();
        EXPECT_EQ(Only("level action close_region_"), Events{"level action close_region_Region_1"});
        EXPECT_EQ(Only("region leave").size(), 3u);
        EXPECT_EQ(Only("episode done").size(), c.told ? 1u : 0u);
        EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_NONE);
        EXPECT_EQ(level.GetOpenRegion(), nullptr);
        EXPECT_EQ(level.Blocking(), 0);
    }
}

TEST_F(LevelRegions, OpeningFailsQuietlyAndAnEventWithoutARegionIsDropped)
{
    EXPECT_EQ(level.OpenRegion(L"Region_9", 1, 0, 0), 0) << "not a region of this level";
    EXPECT_EQ(level.OpenRegion(L"region_1", 1, 0, 0), 0) << "names are exact";
    ASSERT_EQ(level.OpenRegion(L"Region_1", 1, 0, 0), 1);
    EXPECT_EQ(level.OpenRegion(L"Region_1", 1, 0, 0), 0) << "one region at a time";
    // Frees the level's single open region, so the event queued next finds none.
    level.StopAll();
    EXPECT_EQ(level.GetOpenRegion(), nullptr);
    level.QueueEvent(BACK_EVENT_REGION_OPEN, 0);
    EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_NONE) << "dropped at once";
    EXPECT_EQ(level.Blocking(), 0);
}

TEST_F(LevelRegions, StopAllClosesTheRegionAndTheNextUpdateDropsItsEvent)
{
    OpenFromClick();
    log.Clear();
    level.StopAll();
    EXPECT_EQ(Only("region close"), Events{"region close 0"});
    // StopAll releases the region but leaves the queue alone. The following update meets an event
    // with no region behind it and removes it.
    EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_REGION_OPEN) << "the event stays";
    Step();
    EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_NONE);
}

// The sparkle stays only if the click script or the removal script leads to a known region that
// still has targets. Each case changes one part of that chain.
TEST_F(LevelRegions, ARegionObjectLosesItsSparkleWhenItsRegionHoldsNothing)
{
    SSadanieSimple task;
    task.Name = L"Chest";
    task.State = SADANIE_OPEN;
    mCurrentProfile.LogicInfo.SetSimple(L"region", task);
    struct SCase
    {
        const char* what;
        std::vector<SActionLine> click, remove;
        int pushLeft;
        bool keeps;
    };
    const SCase cases[] = {
        {"the click opens a region with targets", {RunRegion(L"Region_1")}, {}, 1, true},
        {"the region is empty", {RunRegion(L"Region_1")}, {}, 0, false},
        {"only the removal names the region", {}, {RunRegion(L"Region_1")}, 1, true},
        {"no action names a region", {}, {}, 1, false},
        {"an unknown region", {RunRegion(L"Region_9")}, {}, 1, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts from an empty script map, so no script of the previous case can name a region in
        // this one.
        mCurrentProfile.LogicInfo.Actions.Backs[L"Level_1"].Actions = SActionMap{};
        Define(L"mc_region_Chest", c.click);
        Define(L"del_region_Chest", c.remove);
        region.pushLeft = c.pushLeft;
        log.Clear();
        level.RefreshRegions();
        // A removed sparkle leaves a "sparkle-" entry, so finding none means that the object kept
        // it.
        EXPECT_EQ(Only("sparkle-").empty(), c.keeps);
        EXPECT_EQ(level.GetOpenRegion(), nullptr) << "a scan opens nothing";
    }
    // A task with a text keeps its sparkle whatever its region holds.
    SSadanieSimple* live = nullptr;
    // The lookup returns a pointer to the task stored in the profile, so the text set through it
    // is what the level reads. The scripts are still those of the last case, which lost its
    // sparkle without a text.
    ASSERT_TRUE(mCurrentProfile.LogicInfo.FindSimple(L"region", L"Chest", live));
    live->Text = L"t_chest";
    log.Clear();
    level.RefreshRegions();
    EXPECT_TRUE(Only("sparkle-").empty());
}

// The level and the region each hold an object with the same name, so a call that reached the
// wrong one would show in the other's visibility.
TEST_F(LevelRegions, NamedRegionsGetTheirOperationsAndUnknownNamesNothing)
{
    const int own = level.Add(L"", L"T_Lamp");
    const int inRegion = region.Add(L"", L"T_Lamp");
    level.At(own).TriVisible = 0;
    region.At(inRegion).TriVisible = 0;
    EXPECT_EQ(level.WhereTriVisible(L"T_Lamp"), 0);
    level.VisibleObjTriInRegion(L"Region_1", L"T_Lamp", 1);
    EXPECT_EQ(region.At(inRegion).TriVisible, 1);
    EXPECT_EQ(level.At(own).TriVisible, 0);
    EXPECT_TRUE(level.IsVisibleObjTriInRegion(L"Region_1", L"T_Lamp"));
    EXPECT_FALSE(level.IsVisibleObjTriInRegion(L"", L"T_Lamp"));
    // The answer is 0 when neither object is visible and 2 when only the region's is. Once the
    // level's own is visible too, it comes first and the answer is 1.
    EXPECT_EQ(level.WhereTriVisible(L"T_Lamp"), 2);
    level.VisibleObjTriInRegion(L"", L"T_Lamp", 1);
    EXPECT_EQ(level.At(own).TriVisible, 1);
    EXPECT_EQ(level.WhereTriVisible(L"T_Lamp"), 1);
    // An unknown region must not fall back to the level: the calls do nothing or answer with false
    // or 0, and both objects stay visible.
    level.VisibleObjTriInRegion(L"Region_9", L"T_Lamp", 0);
    EXPECT_FALSE(level.IsVisibleObjTriInRegion(L"Region_9", L"T_Lamp"));
    EXPECT_EQ(level.RunActionInRegion(L"Region_9", L"a_any", ACTION_RUN_NORMAL, nullptr, -1), 0);
    EXPECT_EQ(level.At(own).TriVisible, 1);
    EXPECT_EQ(region.At(inRegion).TriVisible, 1);
}

// The chest sparkles with type 0 and stays visible and pickable, and the saved pick state still
// reads 1, the value from the fixture.
TEST_F(LevelRegions, RegionObjectsSparkleAsRegionsAndOpenWithoutReplacingTheSceneBase)
{
    log.Clear();
    level.OpenSadanieSimple(L"region", L"Chest", L"", 0);
    EXPECT_EQ(Only("sparkle+"), Events{"sparkle+ " + std::to_string(chest) + " 0"});
    EXPECT_EQ(level.At(chest).Visible, 1);
    EXPECT_EQ(level.At(chest).PickState, 1);
    int saved = 0;
    EXPECT_TRUE(level.GetObjectPickState(chest, saved));
    EXPECT_EQ(saved, 1);
}

namespace
{
// A button whose event the test chooses: each update reports the value of next, until the test
// changes it.
class CScriptedButton : public qelgame::CGUIBaseObject
{
public:
    using qelgame::CGUIBaseObject::CGUIBaseObject;
    int Update(float, qelgame::CMouseCursor*) override
    {
        mEvent = next;
        return mEvent;
    }
    int next = 0;
};
} // namespace

// The real region in its level: it opens, the player closes it with the button, it shrinks and is
// gone; finished, it closes by itself after its pause and the episode is told.
TEST_F(LevelRegions, ARealRegionOpensClosesAndFinishesThroughTheLevel)
{
    qelgame::CGUIForm form(core, nullptr);
    auto button = std::make_unique<CScriptedButton>(core, &form);
    button->SetName(L"B_Close");
    // The plain pointer is taken before the move, because the unique_ptr is empty once the form
    // owns the button.
    CScriptedButton* close = button.get();
    form.AddChild(std::move(button));
    mRegionForm = &form;
    CFilled<CBaseRegion> real(core);
    real.SetName(L"Region_2");
    level.AddRegion(L"Region_2", &real);
    mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd[L"Region_2"] = 1;
    ASSERT_EQ(real.InitEpisod(&episode, &level), 1);
    // Steps by 0.1 s until the wanted event is in front and returns the number of steps, or -1 at
    // the limit. A check for more than 0 therefore also catches a timeout.
    const auto runUntil = [&](int front, int limit)
    {
        for (int i = 1; i <= limit; ++i)
        {
            level.UpdateRegionState(0.1f, nullptr);
            if (level.GetFrontEvent() == front)
                return i;
        }
        return -1;
    };

    ASSERT_EQ(level.OpenRegion(L"Region_2", 1, 0, 0), 1);
    // OpenRegion was called directly, without a click script, so the test queues the event that
    // drives the region.
    level.QueueEvent(BACK_EVENT_REGION_OPEN, 0);
    for (int i = 0; i < 6; ++i)
        level.UpdateRegionState(0.1f, nullptr);
    EXPECT_EQ(real.GetAnimState(), 0) << "open after about half a second";
    EXPECT_TRUE(level.IsReadyForInput());
    // The button reports its event in the next update, and that single step must already move the
    // level on to closing and stop its input.
    close->next = 0x10;
    level.UpdateRegionState(0.1f, nullptr);
    EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_REGION_CLOSE);
    EXPECT_FALSE(level.IsReadyForInput()) << "closing";
    EXPECT_GT(runUntil(BACK_EVENT_NONE, 8), 0);
    EXPECT_EQ(level.GetOpenRegion(), nullptr);
    EXPECT_FLOAT_EQ(real.GetAppearance(), 0.0f);

    // The button goes quiet again, or it would close the reopened region before it could finish by
    // itself.
    close->next = 0;
    // Nothing is left to do in the region now, so it counts as finished as soon as it is fully
    // open.
    mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd[L"Region_2"] = 0;
    ASSERT_EQ(level.OpenRegion(L"Region_2", 1, 0, 0), 1);
    level.QueueEvent(BACK_EVENT_REGION_OPEN, 0);
    EXPECT_GT(runUntil(BACK_EVENT_REGION_CLOSE_NOTIFY, 8), 0) << "finished once open";
    log.Clear();
    const int frames = runUntil(BACK_EVENT_NONE, 30);
    // At 0.1 s a step, 15 steps are 1.5 s: one second of pause and about half a second of
    // shrinking. A timeout of -1 fails this check as well.
    EXPECT_GE(frames, 15) << "a second's pause, then the shrinking";
    EXPECT_EQ(Only("episode done"), Events{"episode done region "}) << "opened by no object: no task name";
    // The form is local to this test, so the shared pointer to it is cleared before it goes.
    mRegionForm = nullptr;
}
