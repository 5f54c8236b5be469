/*
 * Runs the panel's three item strips (inventory, HogPush and Hog2Push) with scripted mouse input
 * and checks what they hold, where items stand and which calls and sounds they cause. Mouse events
 * are queued in the core's input, and one simulated frame passes them through the cursor to a
 * strip's update. A fake episode logs the panel's calls and decides whether an action is allowed.
 * The fixture points several globals, among them the logic and the current profile, at its own
 * data before it loads anything that depends on them, and clears them before its members go.
 */
#include "engine/file/FileSystem.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUILabel.h"
#include "engine/objects/StaticObject3D.h"
#include "src/interface/GamePanel.h"
#include "src/interface/InterfaceSound.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using Vec3 = qelmath::Vec3<float>;
using merrow::test::CLogCapture;

// Sound names in the order the panel played them. It is global because the observer that fills it
// is a lambda without captures.
std::vector<std::wstring> gSounds;

// The episode calls of the strips, logged; actions answer 1 unless told otherwise.
class CStripEpisod : public CBaseEpisod
{
public:
    CStripEpisod() { mMode = EPISOD_MODE_PLAY; }
    // The call is logged before the answer is looked up, so refused actions are counted too. An
    // answer of 0 refuses.
    int RunAction(const wchar_t* name, int, const SActionLine*, int) override
    {
        calls.push_back(L"run " + std::wstring(name));
        auto it = answers.find(name);
        return it == answers.end() ? 1 : it->second;
    }
    void OnPanelItemUsed(const Text& item) override { calls.push_back(L"used " + item); }
    // Logs only the prefix and the name; the other arguments are not checked by these tests.
    void OpenSimple(const Text& prefix, const Text& name, const Text&, const Text&, int) override
    {
        calls.push_back(L"open " + prefix + L" " + name);
    }
    // True tells the panel that the scene draws the held item itself, and the panel then leaves it
    // out.
    bool QueryBack() const override { return sceneDrawsItem; }
    // Counts whole entries, such as "used I01", not parts of them.
    int Count(const std::wstring& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::wstring> calls;
    std::map<std::wstring, int> answers;
    bool sceneDrawsItem = false;
};

// A core on the 1024 x 768 design area (window pixel (px, py) is (px - 512, 384 - py)), the strip
// items of the fixtures, the panel's arrows and counter, a fake episode and a fresh profile.
class GamePanelPredmetsTest : public ::testing::Test
{
public:
    GamePanelPredmetsTest() : core(merrow::test::GuiCoreOptions(true)), cursor(&core)
    {
        // The root has to be set first, since the font, the texts and both strip files below are
        // given relative to it.
        core.GetFileSystem()->SetRoot(MERROW_FIXTURES);
        core.GetFileSystem()->InsertPath(L"interface", 0, qelfile::CATEGORY_MODELS);
        core.GetInput()->Init(nullptr);
        qelcore::CRenderSystem& render = *core.GetRender();
        render.Init(nullptr, merrow::test::Params(1024, 768));
        render.Set2DSizeInfo(1024, 768);
        render.Set2DOrthoInfo(1024, 768);
        qelgame::CalculateInterfaceKoef(&core);
        render.AddResourceFont(L"Pixel", L"font/MerrowPixel.ttf", L"gui/Pixel.xml", L"en");
        core.GetTextManager()->Load(L"gui/Texts.xml");
        render.Begin();
        // These globals point into this fixture, which is why the destructor sets them back to
        // null.
        mRenderSys = &render;
        mTextManager = core.GetTextManager();
        mLogic = &logic;
        // A new profile holds no finished tasks and no items, so nothing from an earlier test
        // marks an item as used.
        mCurrentProfile = CUserProfile();
        // Reads the definitions that the strips look up by name; an item without one cannot be
        // added.
        EXPECT_EQ(logic.LoadPredmets(L"interface/Strip.xml"), 1) << log.Text();
        // The form alone: the panel's own loading belongs to the panel core.
        EXPECT_GE(panel.qelgame::CGUIForm::Load(L"interface/StripPanel.xml", 3, nullptr), 0) << log.Text();
        panel.SetEpisod(&episode);
        gSounds.clear();
        SetInterfaceSoundObserver([](const wchar_t* name) { gSounds.emplace_back(name); });
    }
    ~GamePanelPredmetsTest() override
    {
        // Removed first, so nothing played during the rest of the teardown is reported.
        SetInterfaceSoundObserver(nullptr);
        panel.SetEpisod(nullptr);
        mCurrentProfile = CUserProfile();
        mLogic = nullptr;
        mRenderSys = nullptr;
        mTextManager = nullptr;
    }

    // Turns design coordinates into window pixels: (-216, -370) becomes (296, 754). The pixel is
    // kept so that Click can send its events from the same place.
    void MoveTo(float x, float z)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = mPx = static_cast<int>(std::lround(x + 512));
        e.motion.y = mPy = static_cast<int>(std::lround(384 - z));
        core.GetInput()->HandleEvent(e);
    }
    // Queues a press and a release at the last MoveTo position. Neither has an effect until the
    // next Frame reads the input.
    void Click(int button)
    {
        for (bool down : {true, false})
        {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = static_cast<Uint8>(button == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = mPx;
            e.button.y = mPy;
            core.GetInput()->HandleEvent(e);
        }
    }
    // One frame of a strip; click: -1 none, 0 left, 1 right (press and release in the frame).
    void Frame(int click = -1,
               void (CGamePanel::*update)(float, qelgame::CMouseCursor*) = &CGamePanel::UpdatePredmets)
    {
        // The click must be queued before the input update, and the cursor moved before the
        // strip's update, or the strip would see the state of the previous frame.
        if (click >= 0)
            Click(click);
        core.GetInput()->Update();
        cursor.UpdatePosition();
        (panel.*update)(0.05f, &cursor);
    }
    // Adds I01, I02 and so on with both ends included; the two digits match the names in the strip
    // definitions.
    void AddItems(int from, int to)
    {
        for (int i = from; i <= to; ++i)
        {
            wchar_t name[8];
            std::swprintf(name, 8, L"I%02d", i);
            panel.AddPredmet(name, L"start", 0, 0);
        }
    }
    SPanelPredmet& Inv(int i) { return *panel.inventory[i]; }
    // Reads the label that shows how many HogPush items are still to be used.
    std::wstring Counter()
    {
        return dynamic_cast<qelgame::CGUILabel*>(panel.GetChild(L"LOstalosUse"))->GetText();
    }

    int mPx = 0, mPy = 0;
    CLogCapture log;
    qelgame::CGameCore core;
    qelgame::CMouseCursor cursor;
    CLogic logic;
    CStripEpisod episode;
    CGamePanel panel{&core};
};

// What each strip takes and refuses.
TEST_F(GamePanelPredmetsTest, StripsRefuseOverflowDuplicatesUnknownAndUsedItems)
{
    // One refusal case: what is done, the number of items each strip must hold afterwards, and a
    // log line to expect, or null where none is checked.
    struct SCase
    {
        const char* what;
        std::function<void(GamePanelPredmetsTest&)> act;
        int inventory, hogPush, hog2Push;
        const char* logLine;
    };
    const SCase cases[] = {
        {"the 51st inventory item", [](auto& t) { t.AddItems(1, 51); }, 50, 0, 0, "Too many items"},
        {"the 5th Hog2Push item",
         [](auto& t)
         {
             // Five different names, of which only the first four fit.
             for (const wchar_t* n : {L"H1", L"H2", L"H3", L"I01", L"I02"})
                 t.panel.AddHog2PushPredmet(n, 0, {});
         },
         0, 0, 4, "Too many Hog2PushPredmet"},
        {"duplicates",
         [](auto& t)
         {
             // The check for duplicates works per strip: H1 may stand in HogPush and in Hog2Push
             // at once, but not twice in either, so every count ends at 1.
             for (int i = 0; i < 2; ++i)
             {
                 t.panel.AddPredmet(L"I01", L"start", 0, 0);
                 t.panel.AddHogPushPredmet(L"H1");
                 t.panel.AddHog2PushPredmet(L"H1", 0, {});
             }
         },
         1, 1, 1, nullptr},
        {"no definition",
         [](auto& t)
         {
             t.panel.AddPredmet(L"Nope", L"start", 0, 0);
             t.panel.AddHogPushPredmet(L"Nope");
             t.panel.AddHog2PushPredmet(L"Nope", 0, {});
         },
         0, 0, 0, "AddSimpleObject. No find predmet for logic Nope"},
        {"a Hog2Push item already used",
         [](auto& t)
         {
             // The entry must be in the profile before the add, because the add is where the strip
             // looks it up and refuses the item.
             mCurrentProfile.LogicInfo.SetSimple(L"push", {L"H1", 3, L""});
             t.panel.AddHog2PushPredmet(L"H1", 0, {});
         },
         0, 0, 0, nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptying the strips and the profile keeps the cases independent of each other and of
        // their order.
        panel.ClearPredmets();
        mCurrentProfile = CUserProfile();
        // The log collects lines over all cases, so a case is judged by what it adds to the count
        // from before.
        const std::size_t before = c.logLine ? log.Count(c.logLine) : 0;
        c.act(*this);
        EXPECT_EQ(panel.inventoryCount, c.inventory);
        EXPECT_EQ(panel.hogPushCount, c.hogPush);
        EXPECT_EQ(panel.hog2PushCount, c.hog2Push);
        if (c.logLine)
        {
            EXPECT_GE(log.Count(c.logLine), before + 1);
        }
    }
    // Of the 51 items only the last was refused, so the message must appear a single time.
    EXPECT_EQ(log.Count("Too many items"), 1u);

    // A HogPush item whose task is done stays in the strip, marked used, and is not counted.
    panel.ClearPredmets();
    mCurrentProfile.LogicInfo.SetSimple(L"hpush", {L"H2", 3, L""});
    for (const wchar_t* n : {L"H1", L"H2", L"H3"})
        panel.AddHogPushPredmet(n);
    // All three records are in the strip, but H2 is finished, so the counter shows 2 and drops to
    // 1 when H1 is removed.
    EXPECT_EQ(panel.hogPushCount, 3);
    EXPECT_EQ(panel.hogPushStrip[1]->state, SPanelPredmet::STATE_FINISHED);
    EXPECT_EQ(Counter(), L" 2");
    panel.RemovePredmet(L"H1");
    EXPECT_EQ(Counter(), L" 1");
}

// Records are refilled over and over: every model is deleted exactly once (ASan) and none is lost
// (LeakSanitizer at exit).
TEST_F(GamePanelPredmetsTest, RefilledRecordsNeitherDeleteTwiceNorLeak)
{
    // Remembers the addresses of the records. Removing items may reorder them, but the strip must
    // go on using the same set.
    const std::set<SPanelPredmet*> records(panel.inventory.begin(), panel.inventory.end());
    // The second round fills records that have already been used and emptied once.
    for (int round = 0; round < 2; ++round)
    {
        AddItems(1, 3);
        for (const wchar_t* n : {L"I01", L"I02", L"I03"})
            panel.RemovePredmet(n);
        // Half a second of frames lets the removals finish; the count is 0 and the models are gone
        // only after that.
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_EQ(panel.inventoryCount, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(panel.inventory[i]->model, nullptr);
    }
    EXPECT_EQ(std::set<SPanelPredmet*>(panel.inventory.begin(), panel.inventory.end()), records);

    for (const wchar_t* n : {L"H1", L"H2", L"H3"})
        panel.AddHogPushPredmet(n);
    // A HogPush item carries a second, small model, which has to be released together with the
    // main one.
    ASSERT_NE(panel.hogPushStrip[0]->smallModel, nullptr) << log.Text();
    panel.hogPushCount = 0; // what the switch to "hpush" does
    // The count was set to 0 without releasing anything, so these adds meet records that still
    // hold the old models and have to free them first.
    for (const wchar_t* n : {L"H1", L"H2", L"H3"})
        panel.AddHogPushPredmet(n);
    panel.ResetPredmets();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(panel.hogPushStrip[i]->model, nullptr);
        EXPECT_EQ(panel.hogPushStrip[i]->smallModel, nullptr);
    }
    for (const wchar_t* n : {L"H1", L"H2", L"H3"})
        panel.AddHogPushPredmet(n);
    panel.AddHog2PushPredmet(L"H1", 0, {});
    panel.ResetPredmets();
    // Left filled on purpose, so the panel's destructor also has to release a strip that is in
    // use.
    panel.AddHog2PushPredmet(L"H1", 0, {});
}

TEST_F(GamePanelPredmetsTest, ALeftClickTakesAnItemOnlyWhenBothActionsAgree)
{
    struct SCase
    {
        int mc, inCursor;
        bool taken;
        int inCursorRuns;
    };
    // The first action is asked with the item's name in lower case, the second with the name as it
    // stands. A refusal by the first ends the matter: 0 and 1 give no run of the second action.
    for (const SCase& c : {SCase{0, 1, false, 0}, SCase{1, 0, false, 1}, SCase{1, 1, true, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.mc << c.inCursor);
        panel.ClearPredmets();
        // Empties the hand between cases. The log is cleared after it, so calls caused by the
        // release are not counted.
        panel.ReleasePredmet(2);
        episode.calls.clear();
        episode.answers = {{L"gpanel_mc_t_i01", c.mc}, {L"gpanel_in_cursor_I01", c.inCursor}};
        gSounds.clear();
        AddItems(1, 2);
        // 30 units right of and below the first slot at (-246, -340), which still hits the first
        // item.
        MoveTo(-246 + 30, -340 - 30);
        Frame(0);
        // One more frame without a click shows that the actions are not run again.
        Frame();
        EXPECT_EQ(panel.IsPredmetInHand(L"I01"), c.taken);
        EXPECT_EQ(Inv(0).state, c.taken ? SPanelPredmet::STATE_IN_HAND : SPanelPredmet::STATE_REST);
        EXPECT_EQ(episode.Count(L"run gpanel_mc_t_i01"), 1);
        EXPECT_EQ(episode.Count(L"run gpanel_in_cursor_I01"), c.inCursorRuns);
        EXPECT_EQ(std::count(gSounds.begin(), gSounds.end(), L"I_Vzyatie_obekta"), c.taken ? 1 : 0);
    }
    // The last case was the one that succeeded, so I01 is still in hand here. The hand uses the
    // strip's own model and no copy.
    EXPECT_EQ(panel.heldModel, Inv(0).model);

    // A right click anywhere flies it back, announced once.
    MoveTo(200, 200);
    Frame(1);
    EXPECT_TRUE(panel.IsHandEmpty());
    EXPECT_EQ(episode.Count(L"used I01"), 1);
    EXPECT_EQ(Inv(0).state, SPanelPredmet::STATE_FLYING_IN);
    gSounds.clear();
    // 25 frames are 1.25 s, long enough for the flight back to end.
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_EQ(Inv(0).state, SPanelPredmet::STATE_REST);
    EXPECT_EQ(gSounds, std::vector<std::wstring>{L"I_Popadanie_obekta"});
    // An item from the inventory returns to its slot, so no scene object may be opened for it.
    EXPECT_EQ(episode.Count(L"open sfind I01"), 0);
}

TEST_F(GamePanelPredmetsTest, AHeldSceneObjectIgnoresTheFirstClickAndFliesBackToItsPlace)
{
    qelgame::CStaticObject3D object(&core);
    // The place at the moment of taking; the flight must end here and not where the hand has
    // carried the object since.
    object.SetPosition3D({100.0f, 0.0f, 50.0f});
    panel.TakePredmet(L"Obj", &object);
    EXPECT_TRUE(panel.HasPredmetObjectInHand());
    // Marks the object as coming from the scene, which decides where it goes on release.
    EXPECT_EQ(panel.heldFromPanel, 0);
    object.SetPosition3D({160.0f, 249.0f, 5.0f}); // where the hand drew it

    MoveTo(110, 60);
    Frame(0);
    EXPECT_TRUE(panel.IsPredmetInHand(L"Obj")) << "the click that picked it up";
    MoveTo(140, 60);
    Frame(0);
    EXPECT_TRUE(panel.IsPredmetInHand(L"Obj")) << "30 units away";
    MoveTo(110, 60);
    // Of the three left clicks only this one releases: the first is ignored as part of picking up,
    // and the second is too far away.
    Frame(0);
    EXPECT_TRUE(panel.IsHandEmpty());
    // The whole log is compared, so the order is fixed too: the use is announced, the scene object
    // opened and then its return action run.
    EXPECT_EQ(episode.calls,
              (std::vector<std::wstring>{L"used Obj", L"open sfind Obj", L"run a_return_sfind_Obj"}));
    // 0.35 s are enough for the flight; the panel then lets go of the model.
    for (int i = 0; i < 7; ++i)
        Frame();
    EXPECT_EQ(panel.flyModel, nullptr);
    const Vec3 p = object.GetPosition3D();
    EXPECT_NEAR(p.x, 100.0f, 0.01f);
    EXPECT_NEAR(p.z, 50.0f, 0.01f);

    // A right click gives it back as well (announced once).
    episode.calls.clear();
    panel.TakePredmet(L"Obj", &object);
    // A right click needs no waiting: it works in the first frame after taking, when a left click
    // would still be ignored.
    Frame(1);
    EXPECT_TRUE(panel.IsHandEmpty());
    EXPECT_EQ(episode.Count(L"used Obj"), 1);
    EXPECT_EQ(episode.Count(L"open sfind Obj"), 1);
}

// The Cursor SetPredmet line with a name no strip holds: a name in hand and nothing to draw.
TEST_F(GamePanelPredmetsTest, ANameWithoutModelInHandDrawsNothingAndReleasesCleanly)
{
    panel.TakePredmet(L"Ghost", nullptr);
    EXPECT_TRUE(panel.IsPredmetInHand(L"Ghost"));
    EXPECT_FALSE(panel.HasPredmetObjectInHand());
    // The update has to cope with a name that has no model behind it.
    Frame();
    // Starts an empty draw record, so whatever is found below comes from RenderPredmetInHand.
    core.GetRender()->Begin();
    panel.RenderPredmetInHand();
    EXPECT_TRUE(core.GetRender()->GetDrawRecords().empty());
    panel.ReleasePredmet(1);
    EXPECT_TRUE(panel.IsHandEmpty());
    // With no model there is nothing to fly back, but the use is still announced.
    EXPECT_EQ(panel.flyModel, nullptr);
    EXPECT_EQ(episode.Count(L"used Ghost"), 1);

    // An item in hand is drawn at the cursor, unless the scene draws it itself.
    AddItems(1, 1);
    // No object is passed, yet the strip holds I01, so its model is the one put in the hand.
    panel.TakePredmet(L"I01", nullptr);
    MoveTo(0, 0);
    Frame();
    for (bool sceneDraws : {false, true})
    {
        episode.sceneDrawsItem = sceneDraws;
        core.GetRender()->Begin();
        panel.RenderPredmetInHand();
        EXPECT_EQ(core.GetRender()->GetDrawRecords().empty(), sceneDraws);
    }
    // With the cursor at (0, 0) the held item stands 60 to the right and 45 below, which leaves
    // the pointer uncovered.
    const Vec3 p = Inv(0).model->GetPosition3D();
    EXPECT_FLOAT_EQ(p.x, 60.0f);
    EXPECT_FLOAT_EQ(p.z, -45.0f);
}

TEST_F(GamePanelPredmetsTest, ScrollArrowsMoveTheWindowBySevenWithinTheStrip)
{
    struct SCase
    {
        int items, scroll;
        const wchar_t* arrow;
        float x;
        int expected;
    };
    // Seven slots are visible. From 2 a step left would give -5 and stops at 0; from 10 a step
    // right would give 17 and stops at 20 - 7 = 13; from 3 it reaches 10 unhindered.
    for (const SCase& c : {SCase{9, 2, L"BLeft", -300, 0}, SCase{20, 10, L"BRight", 300, 13},
                           SCase{20, 3, L"BRight", 300, 10}})
    {
        SCOPED_TRACE(testing::Message() << c.items << " " << c.scroll);
        panel.ClearPredmets();
        AddItems(1, c.items);
        panel.SetInventoryScroll(c.scroll);
        MoveTo(c.x, -300);
        Frame(0);
        EXPECT_EQ(panel.inventoryScroll, c.expected);
        // The item at the scroll index must own the leftmost slot.
        EXPECT_FLOAT_EQ(Inv(c.expected).slot.x, -246.0f);
    }
    // Moved off the window, the items slide to their slots at 500 units per second.
    const float before = Inv(0).base.x, target = Inv(0).slot.x;
    // A frame covers 500 * 0.05 = 25 units. With less distance left the item would stop at its
    // slot and the check below would mean nothing.
    ASSERT_GT(std::fabs(target - before), 25.0f);
    Frame();
    EXPECT_FLOAT_EQ(Inv(0).base.x, before + (target > before ? 25.0f : -25.0f));
}

TEST_F(GamePanelPredmetsTest, AHog2PushRemovalMovesTheRestUpSoANewItemGetsAPlaceOfItsOwn)
{
    const auto hog2 = &CGamePanel::UpdateHog2PushPredmets;
    // They stand at -226, -135 and -44. Once H1 is gone, H2 and H3 move one slot to the left.
    for (const wchar_t* n : {L"H1", L"H2", L"H3"})
        panel.AddHog2PushPredmet(n, 0, {});
    panel.RemovePredmet(L"H1");
    for (int i = 0; i < 10; ++i)
        Frame(-1, hog2);
    // The new item must receive the third slot, at -44, and not the one H3 has moved into.
    panel.AddHog2PushPredmet(L"I01", 0, {});
    for (int i = 0; i < 10; ++i)
        Frame(-1, hog2);
    ASSERT_EQ(panel.hog2PushCount, 3);
    std::vector<std::wstring> names;
    for (int i = 0; i < 3; ++i)
    {
        names.push_back(panel.hog2PushStrip[i]->name);
        EXPECT_FLOAT_EQ(panel.hog2PushStrip[i]->slot.x, -226.0f + 91.0f * i);
        // The items have also arrived, not just been given their slots.
        EXPECT_FLOAT_EQ(panel.hog2PushStrip[i]->base.x, panel.hog2PushStrip[i]->slot.x);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"H2", L"H3", L"I01"}));
}

TEST_F(GamePanelPredmetsTest, AnItemFlyingInArcsIntoItsSlotAndLandsWithOneSound)
{
    const auto hog2 = &CGamePanel::UpdateHog2PushPredmets;
    const Vec3 from{100.0f, 0.0f, 80.0f}, base{-226.0f, 0.0f, -342.0f};
    // The 1 asks for a flight from the given point; with 0 the other tests add items without one.
    panel.AddHog2PushPredmet(L"H1", 1, from);
    SPanelPredmet& item = *panel.hog2PushStrip[0];
    ASSERT_EQ(item.state, SPanelPredmet::STATE_FLYING_IN);
    for (int i = 0; i < 10; ++i)
        Frame(-1, hog2);
    // The distance is about 533, so half way the item stands 0.35 * 533, or about 187 units, above
    // the straight line: x is -63 and z about 55.6.
    const float d = std::hypot(from.x - base.x, from.z - base.z);
    EXPECT_NEAR(item.draw.x, (from.x + base.x) / 2, 0.01f);
    EXPECT_NEAR(item.draw.z, (from.z + base.z) / 2 + 0.35f * d, 0.05f);
    // 30 frames in all, well past the landing, so a sound repeated while at rest would show up in
    // the list.
    for (int i = 0; i < 20; ++i)
        Frame(-1, hog2);
    EXPECT_EQ(item.state, SPanelPredmet::STATE_REST);
    EXPECT_FLOAT_EQ(item.draw.x, base.x);
    EXPECT_EQ(gSounds, std::vector<std::wstring>{L"I_Popadanie_obekta"});
}

TEST_F(GamePanelPredmetsTest, AResetRebuildsTheInventoryFromTheProfileAtRest)
{
    // Three items fit into the seven slots; nine do not, and the strip has to scroll.
    for (int count : {3, 9})
    {
        SCOPED_TRACE(count);
        mCurrentProfile.Predmets.clear();
        for (int i = 1; i <= count; ++i)
        {
            wchar_t name[8];
            std::swprintf(name, 8, L"I%02d", i);
            mCurrentProfile.Predmets.push_back({name, 1});
        }
        // Something in hand before the reset shows that the reset empties the hand as well.
        panel.TakePredmet(L"I01", nullptr);
        panel.ResetPredmets();
        EXPECT_TRUE(panel.IsHandEmpty());
        ASSERT_EQ(panel.inventoryCount, count);
        // The strip is scrolled to its end: nine items start at index 2, so the last seven are
        // visible.
        const int scroll = std::max(0, count - 7);
        EXPECT_EQ(panel.inventoryScroll, scroll);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(Inv(i).state, SPanelPredmet::STATE_REST);
            // Items before the window get places left of it: with nine items the first stands at
            // -410, the third at -246 and the last at 246.
            EXPECT_FLOAT_EQ(Inv(i).draw.x, -246.0f + 82.0f * (i - scroll));
        }
        // The next free place is counted from the first item without the scroll, so nine items
        // give 492.
        EXPECT_FLOAT_EQ(panel.nextSlotPos.x, -246.0f + 82.0f * count);
    }
    // The panel point of an item brings it into the window; an unknown name gives the origin.
    const Vec3 p = panel.GetPredmetPosition(L"I01", 1);
    EXPECT_EQ(panel.inventoryScroll, 0);
    EXPECT_FLOAT_EQ(p.x, -246.0f);
    EXPECT_FLOAT_EQ(p.z, -340.0f);
    // I09 has index 8. Scrolling to 2 puts it into the seventh slot: -246 + 82 * 6 = 246.
    EXPECT_FLOAT_EQ(panel.GetPredmetPosition(L"I09", 1).x, 246.0f);
    EXPECT_EQ(panel.inventoryScroll, 2);
    const Vec3 none = panel.GetPredmetPosition(L"Nope", 1);
    EXPECT_FLOAT_EQ(none.x, 0.0f);
    EXPECT_FLOAT_EQ(none.z, 0.0f);
}
} // namespace
