// The event queue: one event at a time, pauses, draining everything at once, and finishes whose
// actions change the queue they are being removed from.

#include "src/logic/Logic.h"
#include "src/minigame/BaseMiniGame.h"
#include "tests/src/scenes/ActionTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Joins scene, episode and panel. Script lines are executed directly, and the update or pop calls
// then stand for the frames of a running game.
struct EventQueue : SActionFixture
{
    EventQueue()
    {
        back.SetEpisod(&episode);
        mGamePanel = &panel;
    }
    void Exec(SActionLine line) { back.ExecuteActionLine(line, ACTION_RUN_NORMAL, 1); }
    // The duration is in milliseconds while the updates take seconds, so 1500 ends after 1.5 of
    // update time.
    SActionLine Pause(const std::wstring& action, int ms)
    {
        SActionLine line = Line(EActionName::Run, EActionType::Pause, action);
        line.par_i1 = ms;
        return line;
    }
    SActionLine Camera(const std::wstring& mode, const std::wstring& endAction)
    {
        // The mode goes in the first parameter and the end action in the third; the second, left
        // empty here, lies between them.
        return Line(EActionName::Run, EActionType::CameraMove, mode, L"", endAction);
    }

    CRecordingPanel panel{core};
};

// A mini-game that closes when told, with the answer it is given.
class CRecordingMiniGame : public CBaseMiniGame
{
public:
    CRecordingMiniGame(qelgame::CGameCore* core, std::vector<std::wstring>& calls)
        : CBaseMiniGame(core), mCalls(calls)
    {
        // Tests start the game as "clock", so the lookup ignores case, while the names of its end
        // and close actions use this spelling.
        SetName(L"Clock");
    }
    int Update(float, qelgame::CMouseCursor*) override
    {
        mCalls.push_back(L"Update");
        if (finish)
        {
            // The window is unloaded within the same scene update that sees this close, so the
            // recorded "UnLoad 3" directly follows "Update".
            Close();
            mState = STATE_OPEN;
        }
        return 0;
    }
    int Render() override
    {
        mCalls.push_back(L"Render");
        return 0;
    }
    int UnLoad(int flags) override
    {
        mCalls.push_back(L"UnLoad " + std::to_wstring(flags));
        return 1;
    }
    int OnStart() override
    {
        mCalls.push_back(L"OnStart");
        mClosing = 0; // a derived game starts each run open
        return 0;
    }
    // Decides whether the scene puts screen fades around the game's event.
    int IsModal() override { return modal; }
    int IsWin() override { return win; }

    int modal = 1, win = 0;
    bool finish = false;

private:
    std::vector<std::wstring>& mCalls;
};

// Registers one game and defines both actions that can follow it, each with a sound of its own, so
// the recorded sound tells which of them ran.
struct MiniGameWindow : EventQueue
{
    MiniGameWindow()
    {
        mMiniGames.push_back(game);
        mLogic = &logic;
        back.Define(L"end_mini_Clock", {Probe(L"won")});
        back.Define(L"close_mini_Clock", {Probe(L"closed")});
    }
    // Clears the pointer before the logic member is destroyed.
    ~MiniGameWindow() override { mLogic = nullptr; }
    void Start() { Exec(Line(EActionName::Run, EActionType::MiniGame, L"clock")); }

    std::vector<std::wstring> calls;
    // The order of these members matters: the game keeps a reference to calls, and logic, declared
    // last, is destroyed first and takes the game with it while calls still exists.
    CRecordingMiniGame* game = new CRecordingMiniGame(core, calls);
    CLogic logic; // owns the mini-game through mMiniGames
};
} // namespace

// The item window is updated once while the pause is in front, which must do nothing. The 0.1 step
// then ends the 100 ms pause and opens the window.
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
    // An item that is already waiting or open is refused, so it cannot appear twice.
    EXPECT_FALSE(back.QueueItemWindow(L"key"));

    // The menu's answer of -1 adds the item and leaves the window open; -2 then closes it, which
    // ends the event and runs the item's add action.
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
    // Fourteen steps make 1.4 seconds, short of 1.5. The last step is 0.11 rather than 0.1, so the
    // sum of 1.51 passes the mark despite float rounding.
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

// The end action of the front event clears the very queue that event is being popped from. The pop
// must notice this and neither remove a second event nor start the item window.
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
    // This close action is run through the episode, which passes it back to the scene, so its line
    // queues the "map" window while the "key" window is still being removed.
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
    // The first line empties the queue, including the waiting item window, and the second queues a
    // new pause of 200 ms. Removing the finished pause afterwards must not take the new one with
    // it.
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
    // A count of 2 here would mean that the new pause had been started twice.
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
    // The request is accepted, yet the window cannot open without a panel, so its event ends at
    // once and its name leaves the list.
    EXPECT_TRUE(back.QueueItemWindow(L"key"));
    EXPECT_TRUE(back.IsEventQueueEmpty());
    EXPECT_TRUE(back.ItemWindows().empty());
    back.QueueEvent(BACK_EVENT_MINI_GAME, 0);
    EXPECT_TRUE(back.IsEventQueueEmpty());
}

// Plays the same game twice, first won and then not won. Popping the fade-in starts the game, and
// the game's closing leaves only the fade-out in the queue.
TEST_F(MiniGameWindow, AModalWindowRunsBetweenFadesAndEndsByItsResult)
{
    for (const int win : {1, 0})
    {
        SCOPED_TRACE(win);
        calls.clear();
        back.sounds.clear();
        game->win = win;
        game->finish = false;
        Start();
        EXPECT_EQ(panel.calls.back(), L"ReleasePredmet 1");
        EXPECT_EQ(back.Events(), (std::deque<int>{BACK_EVENT_SCREEN_FADE_IN, BACK_EVENT_MINI_GAME,
                                                  BACK_EVENT_SCREEN_FADE_OUT}));
        back.PopEvent(0);
        EXPECT_EQ(calls, (std::vector<std::wstring>{L"OnStart"}));
        EXPECT_FALSE(back.IsReadyForInput());

        back.UpdateMiniGame(0.1f, nullptr);
        back.RenderMiniGame();
        EXPECT_EQ(back.GetFrontEvent(), BACK_EVENT_MINI_GAME);
        game->finish = true;
        back.UpdateMiniGame(0.1f, nullptr);
        EXPECT_EQ(calls,
                  (std::vector<std::wstring>{L"OnStart", L"Update", L"Render", L"Update", L"UnLoad 3"}));
        // A won game runs the "end_mini_" action, a game closed without a win the "close_mini_"
        // action.
        EXPECT_EQ(back.sounds, (std::vector<std::wstring>{win ? L"won" : L"closed"}));
        // The window is gone: its event ended without a second close action.
        EXPECT_EQ(back.Events(), (std::deque<int>{BACK_EVENT_SCREEN_FADE_OUT}));
        back.UpdateMiniGame(0.1f, nullptr);
        EXPECT_EQ(calls.size(), 5u);
        // Drains the remaining fade-out so that the second pass starts with an empty queue.
        back.EndAllEvents();
    }
}

TEST_F(MiniGameWindow, AWindowEndedFromOutsideRunsItsCloseActionUnlessFlushed)
{
    // A window that isn't modal gets no fades, so its own event is the only one queued.
    game->modal = 0;
    Start();
    EXPECT_EQ(back.Events(), (std::deque<int>{BACK_EVENT_MINI_GAME}));
    back.PopEvent(0);
    EXPECT_EQ(back.sounds, (std::vector<std::wstring>{L"closed"}));

    back.sounds.clear();
    Start();
    // The flush skips the sound of the close action, so silence is expected here where the single
    // pop above played it.
    back.EndAllEvents();
    EXPECT_TRUE(back.sounds.empty());
    EXPECT_TRUE(back.IsEventQueueEmpty());
}

TEST_F(MiniGameWindow, AnUnknownMiniGameQueuesNothing)
{
    Exec(Line(EActionName::Run, EActionType::MiniGame, L"no_such_game"));
    EXPECT_TRUE(back.Events().empty());
    // The name is checked before anything else happens: not even the panel's item is released.
    EXPECT_TRUE(panel.calls.empty());
}
