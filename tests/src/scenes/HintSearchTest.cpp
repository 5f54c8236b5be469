// The hint searches of a level and of a close-up region: which stage wins, what is shown (entry and
// effect slot, the item on the panel, the tips text), the random pick, a finished region closed by
// the hint button, the way out, and HasActions leaving a visited scene's groups alone.

#include "engine/base/GameRand.h"
#include "src/interface/GamePanel.h"
#include "src/interface/Map.h"
#include "src/logic/Logic.h"
#include "src/playerdata/SadanieComplex.h"
#include "src/playerdata/SadanieState.h"
#include "src/playerdata/UserProfile.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using merrow::test::CFilled;

namespace
{
// One recorded call of ShowHintOnObject. The defaulted comparison lets a test compare a whole list
// of calls, order and length included, in a single EXPECT_EQ.
struct SShown
{
    int index;
    int slot;
    bool operator==(const SShown&) const = default;
};

// A scene whose click test answers from two sets (plain and mini-game query) and that records what
// the search shows and runs.
template <class Base> class CHintFake : public CFilled<Base>
{
public:
    explicit CHintFake(qelgame::CGameCore* core) : CFilled<Base>(core) {}

    // The names and the last argument are ignored; only the entry index and the presence of a
    // query decide. A non-null query looks in miniGame and a null one in clickable, so an entry
    // put in only one of the sets passes only that form of the test. An entry in neither set
    // answers 0, so a test must fill the sets before it presses.
    int TestClick(int index, const wchar_t*, const wchar_t*, const wchar_t*, const SActionLine* query,
                  int) override
    {
        return (query ? miniGame : clickable).count(index) ? 1 : 0;
    }
    // Records the call without passing it to the base class, so no effect is made. The object is
    // kept as a plain pointer to the last one shown, for comparison only.
    void ShowHintOnObject(int index, qelgame::CBaseGeometryObject* object, int slot) override
    {
        shown.push_back({index, slot});
        followObject = object;
    }
    void ShowTipsFromTable(const wchar_t* key, const wchar_t*, const wchar_t*) override
    {
        tips.push_back(key);
    }

    // A simple object of a kind on a new entry; its task open unless state says otherwise.
    int Simple(const std::wstring& kind, const std::wstring& name, int state = SADANIE_OPEN,
               const std::wstring& text = L"")
    {
        // The number of objects so far ends the entry name, so two objects of one kind and name
        // still get different entries.
        const int index = this->Add(L"S_" + kind + name + std::to_wstring(this->mObjects.size()), L"");
        this->mSimpleGroups[kind].push_back({name, index, -1});
        // SADANIE_NONE adds the entry and the group record but leaves the profile with no task for
        // them.
        if (state != SADANIE_NONE)
        {
            SSadanieSimple task;
            task.Name = name;
            task.State = state;
            task.Text = text;
            // Tasks go to the global profile, not to this scene. A test that resets
            // mCurrentProfile must do so before it builds its objects, or their tasks are lost.
            mCurrentProfile.LogicInfo.SetSimple(kind, task);
        }
        return index;
    }
    // A complex object whose pieces numbered 1..count are all in play; returns their entries.
    std::vector<int> Complex(const std::wstring& kind, const std::wstring& name, int count)
    {
        SComplexObjectInfo object;
        object.Name = name;
        SSadanieComplex task;
        task.Name = name;
        task.State = SADANIE_OPEN;
        std::vector<int> entries;
        for (int num = 1; num <= count; ++num)
        {
            const int index = this->Add(L"K_" + name + std::to_wstring(num), L"");
            // The number links the three records of a piece: the entry K_name1, the scene's piece
            // 1 and the task's piece 1. Numbers start at 1 while the returned vector starts at 0,
            // so pieces[0] is piece 1.
            object.Kusok.push_back({num, index, -1});
            SSadanieKusok piece;
            piece.Num = num;
            piece.Active = 1;
            task.Kusoks.push_back(piece);
            entries.push_back(index);
        }
        // Copied after the loop, when the full list exists, so every piece starts in play.
        object.KusokInPlay = object.Kusok;
        this->mComplexGroups[kind].push_back(object);
        mCurrentProfile.LogicInfo.SetComplex(kind, task);
        return entries;
    }

    // Entries that answer 1 to a click test without a query.
    std::set<int> clickable;
    // Entries that answer 1 to a click test with a query, the mini-game form.
    std::set<int> miniGame;
    std::vector<SShown> shown;
    std::vector<std::wstring> tips;
    qelgame::CBaseGeometryObject* followObject = nullptr;
};

// A region whose remaining work, closing and group handling are set or counted by the test.
// Whether it counts as finished depends on left, hog and a constant 0 for pushes, not on the
// objects added to it.
class CHintRegion : public CHintFake<CBaseRegion>
{
public:
    using CHintFake<CBaseRegion>::CHintFake;
    // What is left, as the level and the region's own stage 4 count it.
    int CountMouseLeft(int) override { return left; }
    int FillHogList(int) override { return hog; }
    int CountPushLeft() override { return 0; }
    // Counts the request and gives the answer chosen by the test; 0 plays a region that is already
    // closing.
    int Close(float) override
    {
        ++closes;
        return closeAnswer;
    }
    // The constant 0 reports a closing animation that is over at the first update, so a test needs
    // a single UpdateRegionState to get past it.
    int UpdateClosing(float, qelgame::CMouseCursor*) override { return 0; }
    int UnLoad(int) override { return 1; }
    // Only counts, so a test can tell whether HasActions re-applied the region's groups; the
    // region's entries stay as they are.
    int ApplyGroups() override
    {
        ++applied;
        return 1;
    }
    void MarkStarted(int value) { mVisitStarted = value; }
    std::deque<int>& Queue() { return mEventQueue; }

    int left = 1;
    int hog = 0;
    int closeAnswer = 1;
    int closes = 0;
    int applied = 0;
};

// A level that records the actions it is asked to run instead of running them, and that can be put
// into the open-region state directly.
class CHintLevel : public CHintFake<CBaseLevel>
{
public:
    using CHintFake<CBaseLevel>::CHintFake;
    // Every action answers 1, so none is refused. A run of the scan type also reports the region
    // behind an object by setting mScanRegionName, the way the search learns which region to look
    // into.
    int RunAction(const wchar_t* name, int runType, const SActionLine*, int) override
    {
        const std::wstring n = name;
        ran.push_back(n);
        // The count check comes first because operator[] would add an empty name for an unknown
        // action.
        if (runType == ACTION_RUN_REGION_SCAN && regionBehind.count(n))
            mScanRegionName = regionBehind[n];
        return 1;
    }
    // Both ways of running an action end in the same list, so Runs counts them together.
    int RunActionE(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        return RunAction(name, runType, query, mask);
    }
    void AddRegion(const std::wstring& name, CBaseRegion* region) { mRegionMap[name] = region; }
    // Sets the open region and queues its event together, as the search needs both. Events a test
    // adds later wait behind this one.
    void OpenAs(CBaseRegion* region)
    {
        mOpenRegion = region;
        mEventQueue.push_back(BACK_EVENT_REGION_OPEN);
    }
    void MarkStarted(int value) { mVisitStarted = value; }
    // Counts exact matches of the full action name; each comparison adds 0 or 1.
    int Runs(const std::wstring& name) const
    {
        int n = 0;
        for (const std::wstring& r : ran)
            n += r == name;
        return n;
    }

    // "mc_region_" + object name -> region name.
    std::map<std::wstring, std::wstring> regionBehind;
    std::vector<std::wstring> ran;
};

// A panel whose held item is set by the test and which records the items it is asked to light up.
// An empty inHand means an empty hand.
class CHintPanel : public CGamePanel
{
public:
    using CGamePanel::CGamePanel;
    std::wstring GetPredmetInHand() override { return inHand; }
    void ShowPredmetHint(const std::wstring& name) override { lit.push_back(name); }
    std::wstring inHand;
    std::vector<std::wstring> lit;
};

// A map with a fixed route: portal is the name of the entry to leave by, length the number of
// steps, and targets counts how often the map itself was asked to mark the goal.
class CHintMap : public CMap
{
public:
    using CMap::CMap;
    std::wstring FindRouteToActions(CBaseEpisod*) override { return portal; }
    int GetRouteLength() const override { return length; }
    void SetHintTarget() override { ++targets; }
    std::wstring portal;
    int length = 0;
    int targets = 0;
};

// Seeds the game's generator so that its next number is wanted.
void SeedFor(int wanted)
{
    // Tries the seeds 1, 2, 3 and so on until one gives wanted as its first number. The loop has
    // no other end, so wanted must be a number the generator can give first, between 0 and
    // GAME_RAND_MAX.
    for (unsigned seed = 1;; ++seed)
    {
        qelcore::GameSrand(seed);
        if (qelcore::GameRand() == wanted)
        {
            // The check has used up the number, so the same seed is set again and the caller's
            // next draw is wanted.
            qelcore::GameSrand(seed);
            return;
        }
    }
}

struct HintSearch : merrow::test::SSceneFixture
{
    HintSearch()
    {
        // Items with a record: "Key" and "Coin" (with a tips key), "Gem" (without).
        EXPECT_EQ(logic.LoadPredmets(L"hints/Items.xml"), 1);
        // The search reads item records through this global, so it must be set before any hint
        // that deals with items.
        mLogic = &logic;
        level.SetName(L"Level_1");
        region.SetName(L"Region_1");
        // A fixed seed makes the random picks the same in every run.
        qelcore::GameSrand(1);
    }
    // The globals point at members of this fixture or at locals of a test body, so they are
    // cleared before the next test can read them.
    ~HintSearch() override
    {
        mLogic = nullptr;
        mGamePanel = nullptr;
        mMap = nullptr;
    }
    // The panel is opt-in: tests that do not call this run the search with no panel at all.
    void UsePanel() { mGamePanel = &panel; }

    CLogic logic;
    CHintLevel level{core};
    CHintRegion region{core};
    CHintPanel panel{core};
};

// ---- The region's search ----

TEST_F(HintSearch, RegionRefusesWhilePausedButStillAnswersAQuery)
{
    const int find = region.Simple(L"find", L"cup");
    region.clickable = {find};
    region.Queue().push_back(BACK_EVENT_PAUSE);
    EXPECT_EQ(region.Hint(0), 0);
    EXPECT_EQ(region.Hint(1), 1);
    EXPECT_TRUE(region.shown.empty());
}

// One row of the stage table. Since build is a plain function pointer, the lambdas cannot capture
// and get the region and the panel as arguments.
struct SRegionCase
{
    const char* what;
    // Builds the region; returns the entry the hint must land on (-1: none).
    int (*build)(CHintRegion& r, CHintPanel& p);
    // The answer expected of the real press and of the query alike.
    int answer;
    // Compared only when build returns an entry; for -1 the value is not read.
    int slot;
    std::vector<std::wstring> lit;
};

TEST_F(HintSearch, RegionStagesInOrder)
{
    const std::vector<SRegionCase> cases = {
        {"a hidden-object piece beats an item to use",
         [](CHintRegion& r, CHintPanel&)
         {
             // Both the item's target and the piece are clickable and the item is owned, so only
             // the order of the stages decides. The empty lit list also shows that the item stage
             // was not reached.
             const int push = r.Simple(L"push", L"Key");
             const std::vector<int> pieces = r.Complex(L"hog", L"vase", 1);
             mCurrentProfile.AddPredmet(L"Key", 1);
             r.clickable = {push, pieces[0]};
             return pieces[0];
         },
         1,
         0,
         {}},
        {"an sfind whose spush is not open falls through to the tips of a mouse object",
         [](CHintRegion& r, CHintPanel&)
         {
             // Both entries are clickable, but the rope's use is already done, so picking the rope
             // up is not offered. The owl is not clickable and is found through its text alone.
             const int pick = r.Simple(L"sfind", L"rope");
             const int use = r.Simple(L"spush", L"rope", SADANIE_DONE);
             const int mouse = r.Simple(L"mouse", L"owl", SADANIE_OPEN, L"t_owl");
             r.clickable = {pick, use};
             return mouse;
         },
         1,
         0,
         {}},
        {"a pick-up and its use are both shown",
         [](CHintRegion& r, CHintPanel&)
         {
             const int pick = r.Simple(L"sfind", L"rope");
             const int use = r.Simple(L"spush", L"rope");
             r.clickable = {pick, use};
             return use;
         },
         1,
         1,
         {}},
        {"the item in hand goes straight to its hpush, without the panel's item hint",
         [](CHintRegion& r, CHintPanel& p)
         {
             // Coin is added first to a new region and takes entry 0, so the literal 0 below makes
             // it clickable too. The search must still choose by the item in hand and not by
             // position.
             r.Simple(L"hpush", L"Coin");
             const int held = r.Simple(L"hpush", L"Key");
             r.clickable = {0, held};
             p.inHand = L"Key";
             return held;
         },
         1,
         0,
         {}},
        {"an item to use is shown with the item on the panel",
         [](CHintRegion& r, CHintPanel&)
         {
             const int push = r.Simple(L"push", L"Key");
             mCurrentProfile.AddPredmet(L"Key", 1);
             r.clickable = {push};
             return push;
         },
         1,
         1,
         {L"Key"}},
        {"an item without a record is never hinted",
         [](CHintRegion& r, CHintPanel&)
         {
             // Lamp is owned and its target is open and clickable; the only thing it lacks is a
             // record in the loaded items.
             const int push = r.Simple(L"push", L"Lamp");
             mCurrentProfile.AddPredmet(L"Lamp", 1);
             r.clickable = {push};
             return -1;
         },
         -1,
         0,
         {}},
        {"nothing left",
         [](CHintRegion& r, CHintPanel&)
         {
             // With nothing left the text stage is not tried either, although the owl has an open
             // task with a text that would be shown otherwise.
             r.left = 0;
             r.Simple(L"mouse", L"owl", SADANIE_OPEN, L"t_owl");
             return -1;
         },
         -1,
         0,
         {}},
    };
    for (const SRegionCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Tasks and inventory live in the global profile, so it is reset before build fills it;
        // otherwise one row's items would be found by the next.
        mCurrentProfile = CUserProfile{};
        CHintRegion r(core);
        CHintPanel p(core);
        mGamePanel = &p;
        const int target = c.build(r, p);
        EXPECT_EQ(r.Hint(0), c.answer);
        if (target < 0)
            EXPECT_TRUE(r.shown.empty());
        else
        {
            ASSERT_FALSE(r.shown.empty());
            // Compares the last record only. In the row that shows both a pick-up and its use,
            // that is the use in slot 1.
            EXPECT_EQ(r.shown.back(), (SShown{target, c.slot}));
        }
        EXPECT_EQ(p.lit, c.lit);
        // A query finds the same and shows nothing.
        r.shown.clear();
        p.lit.clear();
        EXPECT_EQ(r.Hint(1), c.answer);
        EXPECT_TRUE(r.shown.empty());
        EXPECT_TRUE(p.lit.empty());
        // p ends with this pass of the loop, so the global must not keep its address.
        mGamePanel = nullptr;
    }
}

TEST_F(HintSearch, RegionTargetsOfKind)
{
    const int spush = region.Simple(L"spush", L"rope");
    region.Simple(L"push", L"Gem");
    mCurrentProfile.AddPredmet(L"Gem", 1);
    region.Simple(L"mouse", L"owl", SADANIE_OPEN, L"t_owl");
    // Gem's target is the second object added, entry 1. The owl's entry, 2, is left out, so the
    // mouse kind below counts because of its text.
    region.clickable = {spush, 1};
    EXPECT_TRUE(region.HasTargetsOfKind(L"spush"));
    EXPECT_TRUE(region.HasTargetsOfKind(L"push"));
    EXPECT_TRUE(region.HasTargetsOfKind(L"mouse"));
    EXPECT_FALSE(region.HasTargetsOfKind(L"hpush"));
    EXPECT_FALSE(region.HasTargetsOfKind(L"find"));
    const int lamp = region.Simple(L"push", L"Lamp");
    // Without Gem in the inventory its open, clickable target no longer counts, which leaves Lamp
    // as the only candidate for push.
    mCurrentProfile.RemovePredmet(L"Gem");
    mCurrentProfile.AddPredmet(L"Lamp", 1);
    region.clickable.insert(lamp);
    EXPECT_FALSE(region.HasTargetsOfKind(L"push")) << "Lamp has no item record";
}

// ---- The level's search ----

TEST_F(HintSearch, EmptyLevelWithoutMapFindsNothing)
{
    // A finished task gives no target, and without a map there is no way out to show, so the
    // answer is 0 rather than the -1 of a way out.
    level.Simple(L"find", L"cup", SADANIE_DONE);
    EXPECT_EQ(level.Hint(0), 0);
    EXPECT_EQ(level.HasActions(), 0);
    EXPECT_TRUE(level.shown.empty());
    EXPECT_TRUE(level.tips.empty());
}

TEST_F(HintSearch, PickNeverYieldsTheCount)
{
    const int a = level.Simple(L"find", L"a");
    const int b = level.Simple(L"find", L"b");
    const int c = level.Simple(L"find", L"c");
    level.clickable = {a, b, c};
    // The largest random number is the edge case: scaled onto three candidates it could give index
    // 3, one past the end. It must give index 2, which is c, while 0 gives index 0, which is a.
    SeedFor(qelcore::GAME_RAND_MAX);
    EXPECT_EQ(level.Hint(0), 1);
    ASSERT_EQ(level.shown.size(), 1u);
    EXPECT_EQ(level.shown[0], (SShown{c, 0}));
    SeedFor(0);
    EXPECT_EQ(level.Hint(0), 1);
    EXPECT_EQ(level.shown.back(), (SShown{a, 0}));
}

TEST_F(HintSearch, ComplexFindLandsOnEitherClickablePiece)
{
    const std::vector<int> pieces = level.Complex(L"find", L"plate", 3);
    // Piece 2 is in play but not clickable, so it must never be picked.
    level.clickable = {pieces[0], pieces[2]};
    std::set<int> landed;
    qelcore::GameSrand(7);
    // With two equal candidates, 64 presses make it practically certain that both turn up, and the
    // fixed seed keeps the outcome the same in each run. Comparing the whole set proves both that
    // each clickable piece is reached and that piece 2 is not.
    for (int press = 0; press < 64; ++press)
    {
        level.shown.clear();
        ASSERT_EQ(level.Hint(0), 1);
        ASSERT_EQ(level.shown.size(), 1u);
        landed.insert(level.shown[0].index);
    }
    EXPECT_EQ(landed, (std::set<int>{pieces[0], pieces[2]}));
}

TEST_F(HintSearch, ItemInHandPointsAtItsUse)
{
    UsePanel();
    panel.inHand = L"key";
    const int pick = level.Simple(L"sfind", L"key");
    const int use = level.Simple(L"spush", L"key");
    level.clickable = {use};
    EXPECT_EQ(level.Hint(0), 1);
    EXPECT_EQ(level.shown, (std::vector<SShown>{{use, 0}}));
    // Empty-handed: the pick-up is shown.
    panel.inHand.clear();
    level.clickable = {pick, use};
    level.shown.clear();
    EXPECT_EQ(level.Hint(0), 1);
    // The level shows the pick-up alone, in slot 0, even though the use is clickable as well. The
    // region's search, given the same pair, goes on to show the use in slot 1.
    EXPECT_EQ(level.shown, (std::vector<SShown>{{pick, 0}}));
}

TEST_F(HintSearch, LevelStagesShowTheRightThing)
{
    // Like the region's table, with the expected tips keys added. Here a press that finds nothing
    // answers 0, as there is no map.
    struct SCase
    {
        const char* what;
        int (*build)(CHintLevel& l, CHintPanel& p);
        int answer;
        int slot;
        std::vector<std::wstring> lit;
        std::vector<std::wstring> tips;
    };
    const std::vector<SCase> cases = {
        {"an open hidden object needs no click test",
         [](CHintLevel& l, CHintPanel&) { return l.Simple(L"hog", L"fan"); },
         1,
         0,
         {},
         {}},
        {"an item to use from the inventory",
         [](CHintLevel& l, CHintPanel&)
         {
             // The item sits in the inventory and not in the hand, so its target takes slot 1 and
             // the panel lights the item.
             const int push = l.Simple(L"push", L"Key");
             mCurrentProfile.AddPredmet(L"Key", 1);
             l.clickable = {push};
             return push;
         },
         1,
         1,
         {L"Key"},
         {}},
        {"an item that starts a mini-game, with a tips key",
         [](CHintLevel& l, CHintPanel&)
         {
             // The entry is only in miniGame, so the plain click test answers 0 and the test with
             // a query answers 1. Coin's record has a tips key, which is what allows the hint.
             const int push = l.Simple(L"push", L"Coin");
             mCurrentProfile.AddPredmet(L"Coin", 1);
             l.miniGame = {push};
             return push;
         },
         1,
         1,
         {L"Coin"},
         {}},
        {"an item that starts a mini-game without a tips key is left out",
         [](CHintLevel& l, CHintPanel&)
         {
             // The same set-up as the row above except for the item: Gem's record has no tips key,
             // so the search ends with nothing.
             const int push = l.Simple(L"push", L"Gem");
             mCurrentProfile.AddPredmet(L"Gem", 1);
             l.miniGame = {push};
             return -1;
         },
         0,
         0,
         {},
         {}},
        {"the held item's target, without the item hint",
         [](CHintLevel& l, CHintPanel& p)
         {
             // Both targets are clickable and the other one comes first; the item in hand decides.
             // No item is lit on the panel, because it is already held.
             const int other = l.Simple(L"hpush", L"Coin");
             const int held = l.Simple(L"hpush", L"Key");
             l.clickable = {other, held};
             p.inHand = L"Key";
             return held;
         },
         1,
         0,
         {},
         {}},
        {"a mouse object's text beats a clickable mouse object",
         [](CHintLevel& l, CHintPanel&)
         {
             // The cat is clickable but has no text, and the owl has a text but is not clickable.
             // The text wins, and its key goes to the tips as well as the entry to the effect.
             const int plain = l.Simple(L"mouse", L"cat");
             const int owl = l.Simple(L"mouse", L"owl", SADANIE_OPEN, L"t_owl");
             l.clickable = {plain};
             return owl;
         },
         1,
         0,
         {},
         {L"t_owl"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        mCurrentProfile = CUserProfile{};
        CHintLevel l(core);
        CHintPanel p(core);
        mGamePanel = &p;
        const int target = c.build(l, p);
        EXPECT_EQ(l.Hint(0), c.answer);
        if (target < 0)
            EXPECT_TRUE(l.shown.empty());
        else
            EXPECT_EQ(l.shown, (std::vector<SShown>{{target, c.slot}}));
        EXPECT_EQ(p.lit, c.lit);
        EXPECT_EQ(l.tips, c.tips);
        l.shown.clear();
        p.lit.clear();
        EXPECT_EQ(l.Hint(1), c.answer);
        EXPECT_TRUE(l.shown.empty());
        EXPECT_TRUE(p.lit.empty());
        mGamePanel = nullptr;
    }
}

TEST_F(HintSearch, LevelRefusesWhilePaused)
{
    const int find = level.Simple(L"find", L"cup");
    level.clickable = {find};
    // The pause stops only a real press; the query at the end still finds the cup.
    level.Events().push_back(BACK_EVENT_PAUSE);
    EXPECT_EQ(level.Hint(0), 0);
    EXPECT_TRUE(level.shown.empty());
    EXPECT_EQ(level.Hint(1), 1);
}

TEST_F(HintSearch, FinishedRegionClosesAndTheLevelIsHintedInTheSamePress)
{
    const int find = level.Simple(L"find", L"cup");
    level.clickable = {find};
    level.AddRegion(L"Region_1", &region);
    // Nothing left makes the region finished. The press then closes it and goes on to the level's
    // own cup instead of asking for a second press.
    region.left = 0;
    level.OpenAs(&region);
    EXPECT_EQ(level.Hint(0), 1);
    EXPECT_EQ(region.closes, 1);
    // The closing has only begun: its event has replaced the open one, and the close action has
    // not run yet.
    EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_REGION_CLOSE);
    EXPECT_EQ(level.shown, (std::vector<SShown>{{find, 0}}));
    EXPECT_EQ(level.Runs(L"close_region_Region_1"), 0);
    // The close animation ends: the close action runs there, once.
    level.UpdateRegionState(0.1f, nullptr);
    EXPECT_EQ(level.Runs(L"close_region_Region_1"), 1);
    EXPECT_EQ(level.GetFrontEvent(), BACK_EVENT_NONE);
}

TEST_F(HintSearch, RegionHintsThatEndTheLevelsPress)
{
    struct SCase
    {
        const char* what;
        int left;
        int closeAnswer;
        int eventBehind;
        const wchar_t* tipsTask;
        int answer;
        std::vector<std::wstring> tips;
    };
    // In every row the region is open in front of the level and the level has a clickable find of
    // its own. The rows differ in what stops the press from reaching it: the region's own target,
    // a refused Close, or an event waiting behind.
    const std::vector<SCase> cases = {
        {"the region has its own hint", 1, 1, 0, nullptr, 1, {}},
        {"a region already closing shows the default tips", 0, 0, 0, nullptr, 0, {L"t_d_tips"}},
        {"... or the last open tips text", 0, 0, 0, L"t_look_up", 0, {L"t_look_up"}},
        {"another event waits behind the closing region", 0, 1, BACK_EVENT_PAUSE, nullptr, 0, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        mCurrentProfile = CUserProfile{};
        CHintLevel l(core);
        CHintRegion r(core);
        r.SetName(L"Region_1");
        const int mine = r.Simple(L"find", L"coin");
        if (c.left)
            r.clickable = {mine};
        r.left = c.left;
        r.closeAnswer = c.closeAnswer;
        // An open task of kind tips supplies a text that takes the place of the default t_d_tips.
        if (c.tipsTask)
            l.Simple(L"tips", L"t1", SADANIE_OPEN, c.tipsTask);
        const int levelFind = l.Simple(L"find", L"cup");
        l.clickable = {levelFind};
        // The open event must be queued first, so that the row's extra event ends up behind it.
        l.OpenAs(&r);
        if (c.eventBehind)
            l.Events().push_back(c.eventBehind);
        EXPECT_EQ(l.Hint(0), c.answer);
        EXPECT_EQ(l.tips, c.tips);
        EXPECT_TRUE(l.shown.empty()) << "the level behind is not hinted";
        EXPECT_EQ(l.Runs(L"close_region_Region_1"), 0);
    }
}

TEST_F(HintSearch, RegionObjectsAreHintedByWhatTheirRegionHolds)
{
    level.AddRegion(L"Region_1", &region);
    const int chest = level.Simple(L"region", L"Chest", SADANIE_OPEN, L"t_chest");
    // The region is learnt from the object's removal action, run in the scan form:
    // del_region_Chest makes RunAction set the scan name to Region_1. The mc_region_Chest action
    // is a separate run, counted below.
    level.regionBehind[L"del_region_Chest"] = L"Region_1";
    // A hidden-object count of 1 gives the region something to do, which makes the chest worth a
    // hint.
    region.hog = 1;
    EXPECT_EQ(level.Hint(0), 1);
    EXPECT_EQ(level.shown, (std::vector<SShown>{{chest, 0}}));
    EXPECT_EQ(level.tips, (std::vector<std::wstring>{L"t_chest"}));
    EXPECT_EQ(level.Runs(L"mc_region_Chest"), 1);
    EXPECT_EQ(level.ScanRegionName(), L"Region_1");
    // An unknown region behind the object: only the text stage is left.
    level.regionBehind.clear();
    level.shown.clear();
    level.tips.clear();
    EXPECT_EQ(level.Hint(0), 1);
    EXPECT_EQ(level.tips, (std::vector<std::wstring>{L"t_chest"}));
}

TEST_F(HintSearch, WayOutThroughThePortalOrTheMap)
{
    CHintMap map(core, nullptr);
    mMap = &map;
    merrow::test::SEventLog log;
    merrow::test::CRecordingObject door(core, log, "door");
    const int index = level.Add(L"Door", L"TPO_Door", &door);
    map.portal = L"Door";
    map.length = 2;
    // The answer -1 tells a way out from a found target (1) and from nothing at all (0).
    EXPECT_EQ(level.Hint(0), -1);
    EXPECT_EQ(level.shown, (std::vector<SShown>{{index, 0}}));
    // The effect gets the portal's own object, not just its entry index.
    EXPECT_EQ(level.followObject, &door);
    EXPECT_EQ(map.targets, 0);
    EXPECT_EQ(level.Hint(1), 0) << "a query never points the way out";

    // With the map open to the player the same route is marked on the map, and nothing is shown on
    // the portal in the scene.
    mCurrentProfile.MapOpened = 1;
    level.shown.clear();
    EXPECT_EQ(level.Hint(0), -1);
    EXPECT_EQ(map.targets, 1);
    EXPECT_TRUE(level.shown.empty());

    map.portal = L"Nowhere";
    map.length = 0;
    EXPECT_EQ(level.Hint(0), 0);
    // door is a local and is destroyed before the fixture's level, so the entry must drop its
    // pointer here.
    level.At(index).RenderObject = nullptr;
}

TEST_F(HintSearch, HasActionsLeavesVisitedScenesAsTheyAre)
{
    level.AddRegion(L"Region_1", &region);
    // A held object: its task is open, its entry hidden only at run time.
    const int held = level.Simple(L"sfind", L"rope");
    level.At(held).Visible = 1;
    // A started visit means that the entries hold run-time state. Applying the groups again would
    // overwrite it, so HasActions has to count with what is there.
    level.MarkStarted(1);
    region.MarkStarted(1);
    EXPECT_EQ(level.HasActions(), 0);
    EXPECT_EQ(level.At(held).Visible, 1);
    EXPECT_EQ(region.applied, 0);

    level.MarkStarted(0);
    region.MarkStarted(0);
    EXPECT_EQ(level.HasActions(), 0);
    EXPECT_EQ(level.At(held).Visible, 0) << "a scene not being visited is re-applied";
    EXPECT_EQ(region.applied, 1);

    // The set is filled only now, so the two zeros above come from the click test and the 1 from
    // the same open pick-up once it can be clicked.
    level.clickable = {held};
    EXPECT_EQ(level.HasActions(), 1);
}

TEST_F(HintSearch, MorphsNeedAnOpenClickableObject)
{
    const int morph = level.Simple(L"morph", L"cat");
    EXPECT_EQ(level.HasMorphs(), 0);
    level.clickable = {morph};
    EXPECT_EQ(level.HasMorphs(), 1);
    mCurrentProfile.LogicInfo.SetSimpleState(L"morph", L"cat", SADANIE_DONE);
    // The entry is still clickable, so it is the finished task alone that brings the answer back
    // to 0.
    EXPECT_EQ(level.HasMorphs(), 0);
}
} // namespace
