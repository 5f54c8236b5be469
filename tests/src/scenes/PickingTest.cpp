// Picking: which entry under the cursor is hovered and clicked, the order of the interaction names,
// where a name that answers 0 stops the cascade, and "mc_empty".

#include "engine/platform/InputSystem.h"
#include "tests/engine/platform/PlatformTestEvents.h"
#include "tests/src/scenes/TaskObjectTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace merrow::test;

namespace
{
using Events = std::vector<std::string>;

// Runs the scene's input step with a cursor at a fixed point. Step() feeds the button and clears
// the log just before UpdateInput, so the log afterwards holds what that one step did.
struct PickingTest : STaskFixture
{
    PickingTest()
    {
        // Over the middle of the hit models' square.
        cursor.SetPosition2D({48.0f, 96.0f}, 1);
    }

    // One input step; with click the left button went down this frame.
    void Step(bool click, int noPick = 0)
    {
        mInputSys = &scene.input;
        // The press has to be fed before the input system's Update, which turns it into the state
        // the scene reads in this frame.
        if (click)
            scene.input.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
        scene.input.Update();
        log.Clear();
        back.UpdateInput(0.5f, &cursor, noPick);
        // The release gets an Update of its own, so the next Step(true) is a new press and not a
        // button still held down.
        if (click)
        {
            scene.input.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
            scene.input.Update();
        }
    }

    qelgame::CMouseCursor cursor{core};
};

// Only the names run (the scene's own runner).
Events Runs(const SEventLog& log)
{
    Events out;
    for (const std::string& e : log.events)
    {
        // The prefix must stand at the very start. This leaves out "ep run ...", which is the
        // episode's runner, and other entries such as "cursor 2" or "update a".
        if (e.rfind("run ", 0) == 0)
            out.push_back(e);
    }
    return out;
}
} // namespace

TEST_F(PickingTest, TheHighestHitModelIsHoveredAndTiesKeepTheEarlierEntry)
{
    struct SCase
    {
        const char* what;
        // The height of each hit model, in the order the entries are added. All of them lie under
        // the cursor, so height and then order decide: {2, 2} is a tie and T_0 stays hovered.
        std::vector<float> lifts;
        std::string hovered;
    } cases[] = {
        {"higher later", {0.0f, 5.0f}, "run mm_T_1"},
        {"higher first", {5.0f, 0.0f}, "run mm_T_0"},
        {"equal heights", {2.0f, 2.0f}, "run mm_T_0"},
    };
    for (const SCase& c : cases)
    {
        // A new scene for each case, so no entry or hover state is carried over from the case
        // before.
        CTaskBack scene2(core, log);
        for (std::size_t i = 0; i < c.lifts.size(); ++i)
            scene2.AddHit(L"T_" + std::to_wstring(i), c.lifts[i]);
        mInputSys = &scene.input;
        scene.input.Update();
        log.Clear();
        scene2.UpdateInput(0.0f, &cursor, 0);
        EXPECT_EQ(Runs(log), Events{c.hovered}) << c.what;
    }
}

TEST_F(PickingTest, AnAlwaysPickEntryUnderAHigherOneIsDispatchedFirstInEitherOrder)
{
    // Both orders of adding are tried because the result must come from the flag and the heights
    // and not from the position in the list.
    for (bool alwaysFirst : {true, false})
    {
        CTaskBack scene2(core, log);
        scene2.Bind(&episode);
        if (alwaysFirst)
        {
            scene2.At(scene2.AddHit(L"T_low", 0.0f)).AlwaysPick = 1;
            scene2.AddHit(L"T_high", 5.0f);
        }
        else
        {
            scene2.AddHit(L"T_high", 5.0f);
            scene2.At(scene2.AddHit(L"T_low", 0.0f)).AlwaysPick = 1;
        }
        mInputSys = &scene.input;
        scene.input.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
        scene.input.Update();
        log.Clear();
        scene2.UpdateInput(0.0f, &cursor, 0);
        // Two entries are handled in one click: the low one gets its hover and click names in full
        // before the high one gets its own.
        EXPECT_EQ(Runs(log), (Events{"run mm_T_low", "run mc_T_low", "run mm_T_high", "run mc_T_high"}))
            << (alwaysFirst ? "always-pick entry first" : "always-pick entry second");
        // The button is let go before the next round, or the second press would not count as new.
        scene.input.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
        scene.input.Update();
    }
}

TEST_F(PickingTest, UsedHiddenInactiveOrLockedEntriesAreNeverPicked)
{
    struct SCase
    {
        const char* what;
        // Changes one field of the upper entry and nothing else, so each case shows that this
        // field alone is enough to rule the entry out.
        void (*spoil)(SBackObject&);
        bool lock;
    } cases[] = {
        {"used up", [](SBackObject& e) { e.PickState = 3; }, false},
        {"hit model off", [](SBackObject& e) { e.TriVisible = 0; }, false},
        {"entry inactive", [](SBackObject& e) { e.Update = 0; }, false},
        {"input locked", [](SBackObject&) {}, true},
    };
    for (const SCase& c : cases)
    {
        CTaskBack scene2(core, log);
        scene2.Bind(&episode);
        scene2.AddHit(L"T_low", 0.0f);
        const int top = scene2.AddHit(L"T_top", 5.0f);
        scene2.At(top).Visible = 1;
        c.spoil(scene2.At(top));
        scene2.InputLock() = c.lock ? 1 : 0;
        mInputSys = &scene.input;
        scene.input.Update();
        log.Clear();
        scene2.UpdateInput(0.0f, &cursor, 0);
        // A spoiled upper entry does not block what lies below it: the hover falls through to
        // T_low. The lock belongs to the scene, so with it no name runs at all.
        EXPECT_EQ(Runs(log), c.lock ? Events{} : Events{"run mm_T_low"}) << c.what;
    }
}

TEST_F(PickingTest, WithNoPickObjectsAreUpdatedButNothingIsHoveredOrClicked)
{
    // The object writes to a log of its own, because Step() clears the shared one and the other
    // names would mix with "update a".
    SEventLog drawn;
    back.AddHit(L"T_a", 0.0f, new CRecordingObject(core, drawn, "a"));
    Step(true, 1);
    EXPECT_EQ(drawn.events, Events{"update a"});
    // Not even "mc_empty" runs, although the button went down in this step.
    EXPECT_EQ(Runs(log), Events{});
}

TEST_F(PickingTest, AHoverActionThatRemovesTheHigherHitModelKeepsItFromBeingPicked)
{
    const int low = back.AddHit(L"T_low", 0.0f);
    // AlwaysPick makes the lower entry run its names first, before the higher entry, which would
    // otherwise be the one hovered.
    back.At(low).AlwaysPick = 1;
    const int high = back.AddHit(L"T_high", 5.0f);
    // The script of the lower entry drops the higher entry's hit model while the walk is on it.
    back.answers.Scripts[L"mm_T_low"] = [&]
    {
        // The hit model goes away between finding the higher entry and dispatching it. The scene
        // has to look at the entry again after the script; a pointer kept from before would be to
        // freed memory.
        delete back.At(high).TriangleObject;
        back.At(high).TriangleObject = nullptr;
        return 1;
    };
    Step(false);
    EXPECT_EQ(Runs(log), Events{"run mm_T_low"});
}

TEST_F(PickingTest, ANameThatAnswersZeroStopsTheRestOfTheCascade)
{
    const int key = back.AddSimple(L"find", L"key", L"T_key");
    // The names go from the narrowest to the widest: the hit model, group with object, the group,
    // and last "simple". The click names follow the same order.
    const Events hover = {"run mm_T_key", "run mm_find_key", "run mm_find", "run mm_simple"};
    const Events click = {"run mc_T_key", "run mc_find_key", "run mc_find", "run mc_simple"};
    const auto upTo = [](const Events& names, std::size_t n)
    { return Events(names.begin(), names.begin() + n); };
    struct SCase
    {
        std::wstring veto;
        Events expected;
        int result;
    };
    std::vector<SCase> cases;
    // The first four characters, "run ", are cut off to get the name that answers 0. That name
    // itself is still run, hence i + 1: for i = 1 the log ends with "run mm_find_key".
    for (std::size_t i = 0; i < hover.size(); ++i)
        cases.push_back({std::wstring(hover[i].begin() + 4, hover[i].end()), upTo(hover, i + 1), 3});
    for (std::size_t i = 0; i < click.size(); ++i)
    {
        // A veto among the click names comes after the whole hover part and the cursor change, so
        // both are expected in front of it.
        Events expected = hover;
        expected.push_back("cursor 2");
        for (const std::string& n : upTo(click, i + 1))
            expected.push_back(n);
        cases.push_back({std::wstring(click[i].begin() + 4, click[i].end()), expected, 3});
    }
    Events all = hover;
    all.push_back("cursor 2");
    all.insert(all.end(), click.begin(), click.end());
    // The del name is asked of the episode and not of the scene's runner. It is reached only when
    // all eight names before it agreed.
    all.push_back("ep run del_find_key");
    cases.push_back({L"del_find_key", all, 3});

    for (const SCase& c : cases)
    {
        // The answers of the last case are thrown away, or its veto would stop this cascade too
        // early.
        back.answers = {};
        episode.answers = {};
        back.answers.Fixed[c.veto] = 0;
        episode.answers.Fixed[c.veto] = 0;
        log.Clear();
        EXPECT_EQ(back.DispatchPick(key, 1, nullptr), c.result) << Narrow(c.veto);
        EXPECT_EQ(log.events, c.expected) << Narrow(c.veto);
        // Wherever the cascade stops, the object must not be used up, though the call still
        // answers 3.
        EXPECT_EQ(back.At(key).PickState, 1) << Narrow(c.veto);
    }
}

TEST_F(PickingTest, AClickActionThatUsesUpTheObjectEndsTheClickBeforeTheGroupNames)
{
    const int key = back.AddSimple(L"find", L"key", L"T_key");
    back.answers.Scripts[L"mc_T_key"] = [&]
    {
        // The script marks the object as used in the middle of the cascade. Although it answers 1,
        // the names mc_find_key, mc_find and mc_simple must not follow, since there is no longer
        // an object to click.
        back.At(key).PickState = 3;
        return 1;
    };
    EXPECT_EQ(back.DispatchPick(key, 1, nullptr), 3);
    EXPECT_EQ(Runs(log).back(), "run mc_T_key");
}

TEST_F(PickingTest, EmptyClicks)
{
    // Nothing under the cursor.
    EXPECT_EQ(back.DispatchPick(-1, 1, nullptr), 0);
    EXPECT_EQ(Runs(log), Events{"run mc_empty"});
    log.Clear();
    back.DispatchPick(-1, 0, nullptr);
    EXPECT_EQ(Runs(log), Events{});

    // A scenery hit model in no group.
    const int scenery = back.Add(L"", L"TS_x");
    log.Clear();
    back.DispatchPick(scenery, 1, nullptr);
    // An entry without a group still runs the names of its hit model, and the click also counts as
    // one on empty ground.
    EXPECT_EQ(Runs(log), (Events{"run mm_TS_x", "run mc_TS_x", "run mc_empty"}));

    // Through the input step, with nothing under the cursor.
    cursor.SetPosition2D({250.0f, 10.0f}, 1);
    back.AddHit(L"T_far", 0.0f);
    Step(true);
    EXPECT_EQ(Runs(log), Events{"run mc_empty"});
}

TEST_F(PickingTest, ACursorOverThePanelOrAnOpenHintWindowRunsNothing)
{
    back.AddHit(L"T_a", 0.0f);
    panel.overPanel = true;
    Step(true);
    EXPECT_EQ(Runs(log), Events{});

    panel.overPanel = false;
    CTaskHintWindow hint(core);
    // The cursor's world point is (-80, 0); the window covers it with its edge.
    hint.rect = qelmath::Rect2<float>::FromCorners(-80.0f, -5.0f, -70.0f, 5.0f);
    back.SetHintWindow(&hint);
    // The window takes the click only while its event is at the front of the queue; setting the
    // window alone is not enough.
    back.Events().push_back(BACK_EVENT_HINT_WINDOW);
    Step(true);
    EXPECT_EQ(Runs(log), Events{});

    // Not shown as the front event: the click goes through.
    back.Events().clear();
    Step(true);
    EXPECT_EQ(Runs(log), (Events{"run mm_T_a", "run mc_T_a"}));
    // The window is local to this test and dies before the scene, so the scene must not keep the
    // pointer.
    back.SetHintWindow(nullptr);
}

TEST_F(PickingTest, AWrongItemOnAPushObjectOpensTheGeneralTipsAfterTheStep)
{
    back.AddSimple(L"push", L"lock", L"T_lock");
    CTaskBack& b = back;
    // The object's hit model lies under the cursor.
    auto* triangle = new qelgame::CTriangleObject3D(core);
    ASSERT_TRUE(triangle->LoadModel(L"scene.QELT", L"T_Grey", 8, nullptr));
    b.At(0).TriangleObject = triangle;
    panel.hand = L"apple";
    Step(true);
    // The tips must be the last entry of the log, after all the names of the click.
    EXPECT_EQ(log.events.back(), "tips ''");
    EXPECT_EQ(b.TipsRequest(), 1);
    panel.hand.clear();
    // With an empty hand the same click opens the tips of the object itself, and the request left
    // by the step before is back to 0.
    Step(true);
    EXPECT_EQ(log.events.back(), "item tips lock");
    EXPECT_EQ(b.TipsRequest(), 0);
}

TEST(MatchObjectAction, EveryFormOfAnObjectsNamesWithoutRegardToCase)
{
    SNullScene scene;
    CBaseBack back(&scene.core);
    // After the prefix the rest must be the hit model, "simple", the group, or the group with the
    // object's name. The object's name alone does not match. Before "_kus" only the literal word
    // NameObject is accepted, not the real name B1Man.
    struct SCase
    {
        const wchar_t* action;
        bool match;
    } cases[] = {
        {L"MC_TL_B1MAN", true},
        {L"del_TL_B1Man", true},
        {L"mm_simple", true},
        {L"del_lupa", true},
        {L"mc_lupa_B1Man", true},
        {L"del_lupa_NameObject_kus", true},
        {L"del_lupa_B1Man_kus", false},
        {L"mc_B1Man", false},
        {L"mc_", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(back.MatchObjectAction(c.action, L"simple", L"lupa", L"B1Man", L"TL_B1Man"), c.match)
            << Narrow(c.action);
    // Nothing follows the prefix and no name is given. An empty rest must not be taken as equal to
    // a missing name.
    EXPECT_FALSE(back.MatchObjectAction(L"mm_", nullptr, nullptr, nullptr, nullptr));
}
