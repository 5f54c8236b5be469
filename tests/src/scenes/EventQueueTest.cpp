// The event queue: one event at a time, pauses, draining everything at once, and finishes whose
// actions change the queue they are being removed from.

#include "src/logic/Logic.h"
#include "src/minigame/BaseMiniGame.h"
#include "tests/src/scenes/ActionTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
struct EventQueue : SActionFixture
{
    EventQueue()
    {
        back.SetEpisod(&episode);
        mGamePanel = &panel;
    }
    void Exec(SActionLine line) { back.ExecuteActionLine(line, ACTION_RUN_NORMAL, 1); }
    SActionLine Pause(const std::wstring& action, int ms)
    {
        SActionLine line = Line(EActionName::Run, EActionType::Pause, action);
        line.par_i1 = ms;
        return line;
    }
    SActionLine Camera(const std::wstring& mode, const std::wstring& endAction)
    {
        return Line(EActionName::Run, EActionType::CameraMove, mode, L"", endAction);
    }

    CRecordingPanel panel{core};
};

// A mini-game that closes itself after a number of its frames, as a derived puzzle window does.
class CScriptedMiniGame : public CBaseMiniGame
{
public:
    CScriptedMiniGame(qelgame::CGameCore* core, int modal, int win)
        : CBaseMiniGame(core), mModal(modal), mWin(win)
    {
        SetName(L"Clock");
    }
    int IsModal() override { return mModal; }
    int IsWin() override { return mWin; }
    int OnStart() override
    {
        ++starts;
        return 0;
    }
    int Update(float, qelgame::CMouseCursor*) override
    {
        // Closed at once: the state a finished closing fade leaves.
        if (++frames == closeAfter)
        {
            mClosing = 1;
            mState = STATE_OPEN;
        }
        return 0;
    }
    int UnLoad(int) override
    {
        ++unloads;
        return 1;
    }

    int mModal, mWin;
    int starts = 0, frames = 0, unloads = 0, closeAfter = 3;
};
} // namespace

// The Run MiniGame line opens the window the story data names: a modal one behind a screen fade-in
// and before a fade-out, the scene's input held while it runs; its close runs "end_mini_<name>" for a
// win or "close_mini_<name>" otherwise, once, and the window is unloaded and forgotten.
TEST_F(EventQueue, AMiniGameWindowRunsBetweenItsFadesAndEndsByItsOwnClose)
{
    CLogic logic;
    mLogic = &logic;
    struct SCase
    {
        int modal, win;
        const wchar_t* action;
        std::vector<int> queued;
    };
    const SCase cases[] = {
        {1,
         1,
         L"end_mini_Clock",
         {BACK_EVENT_SCREEN_FADE_IN, BACK_EVENT_MINI_GAME, BACK_EVENT_SCREEN_FADE_OUT}},
        {0, 0, L"close_mini_Clock", {BACK_EVENT_MINI_GAME}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.action);
        CScriptedMiniGame game(core, c.modal, c.win);
        mMiniGames = {&game};
        back.sounds.clear();
        back.Define(L"end_mini_Clock", {Probe(L"end_mini_Clock")});
        back.Define(L"close_mini_Clock", {Probe(L"close_mini_Clock")});
        Exec(Line(EActionName::Run, EActionType::MiniGame, L"clock"));
        EXPECT_EQ(std::vector<int>(back.Events().begin(), back.Events().end()), c.queued);
        // The fade-in is left to its own update; the window's turn comes next.
        while (!back.Events().empty() && back.Events().front() != BACK_EVENT_MINI_GAME)
            back.PopEvent(0);
        ASSERT_FALSE(back.Events().empty());
        EXPECT_EQ(game.starts, 1);
        EXPECT_EQ(back.IsReadyForInput(), false);
        for (int frame = 0; frame < 2; ++frame)
            back.UpdateMiniGame(0.1f, nullptr);
        EXPECT_TRUE(back.sounds.empty()) << "closed before its own close";
        back.UpdateMiniGame(0.1f, nullptr);
        EXPECT_EQ(back.sounds, (std::vector<std::wstring>{c.action}));
        EXPECT_EQ(game.unloads, 1);
        EXPECT_NE(back.GetFrontEvent(), BACK_EVENT_MINI_GAME);
        back.EndAllEvents();
        EXPECT_EQ(back.sounds.size(), 1u) << "the finish ran the close action again";
        EXPECT_TRUE(back.IsEventQueueEmpty());
        // A name the story data does not know opens nothing.
        Exec(Line(EActionName::Run, EActionType::MiniGame, L"Nothing"));
        EXPECT_TRUE(back.IsEventQueueEmpty());
        mMiniGames.clear();
    }
    mLogic = nullptr;
}

TEST_F(EventQueue, AnEventQueuedBehindAnotherStartsWhenItsTurnComes)
{
    Exec(Pause(L"", 100));
    back.QueueItemWindow(L"key");
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_EQ(back.Active(), 1);
    back.UpdateItemWindow(0.1f, 0);
    back.UpdatePauseEvent(0.1f);
    EXPECT_EQ(panel.calls, (std::vector<std::wstring>{L"ShowPredmetMenu key"}));
    EXPECT_EQ(back.GetFrontEvent(), BACK_EVENT_ITEM_WINDOW);
    EXPECT_EQ(back.Active(), 1);
    EXPECT_FALSE(back.QueueItemWindow(L"key"));

    panel.menuAnswer = -1;
    back.UpdateItemWindow(0.1f, 0);
    EXPECT_EQ(episode.calls.back(), L"AddPredmet key|p_menu");
    panel.menuAnswer = -2;
    back.UpdateItemWindow(0.1f, 0);
    EXPECT_TRUE(back.IsEventQueueEmpty());
    EXPECT_EQ(episode.calls.back(), L"RunAction a_add_predmet_key");
}

TEST_F(EventQueue, APauseRunsItsActionOnTimeAndTheNextEventStartsInTheSameFrame)
{
    back.Define(L"after", {Probe(L"after")});
    Exec(Pause(L"after", 1500));
    back.QueueItemWindow(L"key");
    for (int i = 0; i < 14; ++i)
        back.UpdatePauseEvent(0.1f);
    EXPECT_TRUE(back.sounds.empty());
    back.UpdatePauseEvent(0.11f);
    EXPECT_EQ(back.sounds, (std::vector<std::wstring>{L"after"}));
    EXPECT_EQ(back.GetFrontEvent(), BACK_EVENT_ITEM_WINDOW);
    EXPECT_EQ(panel.calls, (std::vector<std::wstring>{L"ShowPredmetMenu key"}));
}

TEST_F(EventQueue, EndAllEventsDrainsAMixedQueueAndEndsCameraMovesInAFlush)
{
    back.Define(L"zoomed", {Probe(L"zoom sound")});
    back.Define(L"paused", {Probe(L"pause sound")});
    Exec(Camera(L"start", L"zoomed"));
    Exec(Pause(L"paused", 1000));
    back.QueueItemWindow(L"key");
    Exec(Camera(L"end", L""));
    ASSERT_EQ(back.Events().size(), 4u);

    back.EndAllEvents();
    EXPECT_TRUE(back.Events().empty());
    EXPECT_EQ(back.Active(), 0);
    EXPECT_EQ(back.Blocking(), 0);
    EXPECT_TRUE(back.IsReadyForInput());
    // The end action ran in the flush (its sound skipped); a pause ended early runs no action; the
    // item window's close actions go through the episode.
    EXPECT_EQ(back.hooks,
              (std::vector<std::wstring>{L"zoomed/2", L"a_close_pmenu_key/0", L"a_add_predmet_key/0"}));
    EXPECT_TRUE(back.sounds.empty());
    EXPECT_TRUE(back.CameraJobs().empty());
    EXPECT_TRUE(back.PauseJobs().empty());
    EXPECT_TRUE(back.ItemWindows().empty());
}

TEST_F(EventQueue, ACameraEndActionThatResetsTheCamera)
{
    back.Define(L"zoomed", {Camera(L"end2", L"")});
    Exec(Camera(L"start", L"zoomed"));
    back.QueueItemWindow(L"key");
    back.PopEvent(0);
    // The reset emptied the queue: nothing else was removed or started.
    EXPECT_TRUE(back.Events().empty());
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_EQ(back.Active(), 0);
    EXPECT_TRUE(back.IsReadyForInput());
}

TEST_F(EventQueue, ACloseActionThatQueuesAnotherItemWindow)
{
    back.Define(L"a_close_pmenu_key",
                {Line(EActionName::Add, EActionType::Predmet, L"map", L"predmet_menu")});
    back.QueueItemWindow(L"key");
    back.PopEvent(0);
    // Only the finished window went; the new one is in front and has started once.
    EXPECT_EQ(back.ItemWindows(), (std::vector<std::wstring>{L"map"}));
    EXPECT_EQ(back.Events().size(), 1u);
    EXPECT_EQ(panel.calls, (std::vector<std::wstring>{L"ShowPredmetMenu key", L"ShowPredmetMenu map"}));
    EXPECT_EQ(back.Active(), 1);
}

TEST_F(EventQueue, APauseActionThatEmptiesTheQueueAndQueuesAPause)
{
    back.Define(L"first", {Camera(L"end2", L""), Pause(L"second", 200)});
    back.Define(L"second", {Probe(L"second")});
    Exec(Pause(L"first", 100));
    back.QueueItemWindow(L"key");
    back.UpdatePauseEvent(0.1f);
    // The new pause stands alone in the queue, started once, with its own job.
    ASSERT_EQ(back.Events().size(), 1u);
    EXPECT_EQ(back.GetFrontEvent(), BACK_EVENT_PAUSE);
    ASSERT_EQ(back.PauseJobs().size(), 1u);
    EXPECT_EQ(back.PauseJobs()[0].ActionName, L"second");
    EXPECT_EQ(back.Active(), 1);
    back.UpdatePauseEvent(0.2f);
    EXPECT_EQ(back.sounds, (std::vector<std::wstring>{L"second"}));
    EXPECT_TRUE(back.IsEventQueueEmpty());
    EXPECT_TRUE(panel.calls.empty());
}

TEST_F(EventQueue, MissingPanelOrEpisodeEndsTheEvent)
{
    mGamePanel = nullptr;
    back.SetEpisod(nullptr);
    EXPECT_TRUE(back.QueueItemWindow(L"key"));
    EXPECT_TRUE(back.IsEventQueueEmpty());
    EXPECT_TRUE(back.ItemWindows().empty());
    back.QueueEvent(BACK_EVENT_MINI_GAME, 0);
    EXPECT_TRUE(back.IsEventQueueEmpty());
}
