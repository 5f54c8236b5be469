// Tips and the hint window of a scene: which tips open (with their sound) and which stay silent, and
// the hint window as an event that waits its turn and turns the tutorial off when its box is ticked.

#include "engine/gui/DialogManager.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/HintMenu.h"
#include "src/logic/Logic.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/src/scenes/ActionTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace merrow::test;

namespace
{
// A hint window that answers what the test sets.
class CFakeHintWindow : public CHintMenu
{
public:
    using CHintMenu::CHintMenu;
    int Update(float, qelgame::CMouseCursor*) override
    {
        ++updates;
        // The test sets the result, so a window can be kept open or made to finish without a
        // cursor or any drawing.
        return answer;
    }
    int GetCheck() const override { return check; }

    int answer = 0;
    int check = 0;
    int updates = 0;
};

class CTipsBack : public CActionBack
{
public:
    using CActionBack::CActionBack;
    void SetHintWindow(CHintMenu* window) { mHintWindow = window; }
    // These accessors open up the scene's hint state, which the tests cannot reach from outside.
    const std::wstring& HintMessage() const { return mHintMessage; }
    int HintEffect() const { return mHintOnObjectShown; }
};

class CHintPanel : public CGamePanel
{
public:
    using CGamePanel::CGamePanel;
    void ShowHint(const qelmath::Vec3<float>& position, qelgame::CBaseGeometryObject*, int slot) override
    {
        // Position and slot become one row of floats, so a whole series of hints can be compared
        // at once. The height y is left out.
        hints.push_back({position.x, position.z, static_cast<float>(slot)});
    }
    std::vector<std::vector<float>> hints;
};

struct Tips : ::testing::Test
{
    Tips()
    {
        // The profile is global, so the tutorial flag turned off by one test would otherwise carry
        // over into the next.
        mCurrentProfile = CUserProfile{};
        EXPECT_GE(dialogs.Load(L"gui/Dialogs.xml", 3), 0);
        EXPECT_TRUE(gui.core.GetTextManager()->Load(L"gui/SceneTips.xml"));
        // Published after the dialogs and texts have loaded, so scene code finds them ready
        // through the globals.
        mDialogManager = &dialogs;
        mTextManager = gui.core.GetTextManager();
        back.SetHintWindow(&window);
    }
    ~Tips() override
    {
        mDialogManager = nullptr;
        mTextManager = nullptr;
        // One test points the global panel at a local variable, so it is reset here together with
        // the managers.
        mGamePanel = nullptr;
        mCurrentProfile = CUserProfile{};
    }
    // The dialog shown and its phrase, or "" when none runs; the dialog is then stopped.
    std::wstring Shown()
    {
        if (!dialogs.IsRunning())
            return L"";
        // Name and text are read before the stop. Stopping matters to a loop of cases: a dialog
        // left running would be taken for the result of the next one.
        std::wstring shown = dialogs.GetRunningName() + L": " + dialogs.GetCurrentText();
        dialogs.Stop();
        return shown;
    }
    void QueuePause()
    {
        SActionLine line = Line(EActionName::Run, EActionType::Pause, L"");
        // A pause of one second in milliseconds, which UpdatePauseEvent(1.0f) therefore brings to
        // its end in a single call.
        line.par_i1 = 1000;
        back.ExecuteActionLine(line, ACTION_RUN_NORMAL, 1);
    }

    // First because the dialogs, the scene and the window are all built on its core.
    SGuiScene gui;
    qelgame::CDialogManager dialogs{&gui.core};
    CTipsBack back{&gui.core};
    CFakeHintWindow window{&gui.core};
};
} // namespace

TEST_F(Tips, TipsOpenWithTheirSoundOnlyWhenTheyHaveSomethingToSay)
{
    struct SCase
    {
        std::function<void(CBaseBack&)> show;
        // The dialog name and the phrase joined by ": ". The table shows the choice of dialog: the
        // general tip opens in tips_gp, a particular one in tips2_gp, and a dialog named in the
        // call takes the place of that choice.
        std::wstring shown; // "" : nothing opens and no sound plays
    } cases[] = {
        {[](CBaseBack& b) { b.ShowTips(L""); }, L"tips_gp: A TIP"},
        {[](CBaseBack& b) { b.ShowTips(L"tip_door"); }, L"tips2_gp: THE DOOR"},
        {[](CBaseBack& b) { b.ShowTips(L"no_such_tip"); }, L""},
        {[](CBaseBack& b) { b.ShowTipsFromTable(L"", L"k_level", nullptr); }, L"tips_gp: A TIP"},
        {[](CBaseBack& b) { b.ShowTipsFromTable(L"hint_1", L"k_level", nullptr); }, L"tips2_gp: LOOK UP"},
        {[](CBaseBack& b) { b.ShowTipsFromTable(L"hint_1", L"k_level", L"tips_gp"); }, L"tips_gp: LOOK UP"},
        {[](CBaseBack& b) { b.ShowTipsFromTable(L"tip_door", L"k_level", nullptr); }, L""},
        {[](CBaseBack& b) { b.ShowTipsText(L"PLAIN"); }, L"tips2_gp: PLAIN"},
        {[](CBaseBack& b) { b.ShowTipsText(L""); }, L""},
        {[](CBaseBack& b) { b.ShowPredmetTips(L"key"); }, L""},
    };
    for (const SCase& c : cases)
    {
        back.sounds.clear();
        c.show(back);
        const std::wstring shown = Shown();
        EXPECT_EQ(shown, c.shown);
        // The expected sounds follow from the expected dialog: exactly one when something opens,
        // none otherwise. An exact comparison also catches a sound played twice.
        const std::vector<std::wstring> sound = c.shown.empty()
                                                    ? std::vector<std::wstring>{}
                                                    : std::vector<std::wstring>{L"I_Poyavlenie_podskazki_2"};
        EXPECT_EQ(back.sounds, sound) << shown;
    }

    // No dialog manager, no tips.
    mDialogManager = nullptr;
    back.sounds.clear();
    back.ShowTips(L"");
    back.ShowTipsText(L"PLAIN");
    EXPECT_TRUE(back.sounds.empty());
}

TEST_F(Tips, TheHintWindowWaitsItsTurnAndATickedBoxTurnsTheTutorialOff)
{
    QueuePause();
    // The hint is accepted with 1 but queued behind the pause, so it does not count as shown until
    // it reaches the front.
    EXPECT_EQ(back.ShowHint(L"HintMap"), 1);
    EXPECT_EQ(back.GetFrontEvent(), BACK_EVENT_PAUSE);
    EXPECT_FALSE(back.IsHintShown());

    // Behind another event: the window is updated but nothing ends, and hiding does nothing.
    window.answer = 0x80;
    back.UpdateHintWindow(0.1f, nullptr);
    back.HideHint(L"HintMap");
    back.CloseHintWindow();
    EXPECT_EQ(window.updates, 1);
    ASSERT_EQ(back.Events().size(), 2u);
    EXPECT_EQ(back.HintMessage(), L"HintMap");

    // Ending the pause moves the hint to the front. An answer of 0 then keeps it there.
    back.UpdatePauseEvent(1.0f);
    ASSERT_TRUE(back.IsHintShown());
    window.answer = 0;
    back.UpdateHintWindow(0.1f, nullptr);
    EXPECT_TRUE(back.IsHintShown()) << "the window still has something to show";

    window.answer = 0x80 | 0x20;
    // The ticked box is read as the hint ends, and the tutorial flag goes from the 1 of a fresh
    // profile to 0.
    window.check = 1;
    back.UpdateHintWindow(0.1f, nullptr);
    EXPECT_FALSE(back.IsHintShown());
    EXPECT_TRUE(back.Events().empty());
    EXPECT_EQ(mCurrentProfile.ShowTutorial, 0);
    EXPECT_TRUE(back.HintMessage().empty());
}

TEST_F(Tips, TheHintEventEndsWithoutAWindowOrWhenClosedAndAnUntickedBoxKeepsTheTutorial)
{
    struct SCase
    {
        CHintMenu* window;
        // Chooses how the hint ends: by closing it while the window would still stay open, or by
        // an update that finds no window at all.
        bool close;
    } cases[] = {{nullptr, false}, {&window, true}};
    for (const SCase& c : cases)
    {
        back.SetHintWindow(c.window);
        window.answer = 0;
        back.ShowHint(L"HintMap");
        ASSERT_TRUE(back.IsHintShown());
        if (c.close)
            back.CloseHintWindow();
        else
            back.UpdateHintWindow(0.1f, nullptr);
        EXPECT_FALSE(back.IsHintShown());
        // The box was never ticked in this test, so neither way of ending may touch the flag.
        EXPECT_EQ(mCurrentProfile.ShowTutorial, 1);
    }

    // The stand-in window shows nothing, so it has nothing more to show.
    CHintMenu standIn(&gui.core);
    // A plain hint menu takes the place of the fake one, and a single update is enough to end the
    // event, so it cannot block the queue.
    back.SetHintWindow(&standIn);
    back.ShowHint(L"HintMap");
    back.UpdateHintWindow(0.1f, nullptr);
    EXPECT_FALSE(back.IsHintShown());
}

TEST_F(Tips, AHintOnAnObjectTakesItsDrawnObjectElseItsHitModel)
{
    CHintPanel panel(&gui.core);
    mGamePanel = &panel;
    auto* drawn = new qelgame::CTriangleObject3D(&gui.core);
    drawn->SetPosition3D({10.0f, 0.0f, 20.0f});
    auto* hit = new qelgame::CTriangleObject3D(&gui.core);
    hit->SetPosition3D({30.0f, 0.0f, 40.0f});
    const int both = back.Add(L"S_a", L"T_a", drawn);
    // This entry has both objects, and the hit model is left without a position of its own. A hint
    // taken from the wrong one would therefore not land at 10, 20.
    back.At(both).TriangleObject = new qelgame::CTriangleObject3D(&gui.core);
    const int hitOnly = back.Add(L"", L"T_b");
    back.At(hitOnly).TriangleObject = hit;
    const int none = back.Add(L"S_c", L"");

    // With neither a drawn object nor a hit model there is no place to point at, so the panel is
    // not called and the effect flag stays 0.
    back.ShowHintOnObject(none, nullptr, 0);
    EXPECT_TRUE(panel.hints.empty());
    EXPECT_EQ(back.HintEffect(), 0);
    back.ShowHintOnObject(both, nullptr, 0);
    back.ShowHintOnObject(hitOnly, nullptr, 1);
    // Rows are x, z and slot: the first comes from the drawn object, the second from the hit model
    // because that entry has nothing drawn.
    EXPECT_EQ(panel.hints, (std::vector<std::vector<float>>{{10.0f, 20.0f, 0.0f}, {30.0f, 40.0f, 1.0f}}));
    EXPECT_EQ(back.HintEffect(), 1);
}
