// The line interpreter: run types and delays, addressing other scenes, the camera-move defaults, the
// profile lines, and the camera reset that empties the event queue with everything it holds.

#include "tests/src/scenes/ActionTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Puts an episode and a recording panel around the fixture's scene, so a line that acts outside
// the scene leaves its trace in the `calls` of one of them.
struct ActionLines : SActionFixture
{
    ActionLines()
    {
        back.SetEpisod(&episode);
        mGamePanel = &panel;
    }
    // Drops the interpreter's answer; a test that needs it calls ExecuteActionLine itself, as the
    // last one here does.
    void Exec(SActionLine line, int runType = ACTION_RUN_NORMAL) { back.ExecuteActionLine(line, runType, 1); }

    CRecordingPanel panel{core};
    SEventLog logEvents;
};
} // namespace

TEST_F(ActionLines, SoundLinesRunOnlyOutsideAFlush)
{
    // Queries and region scans are silent as well as both flushes. Run type 3 has no name here and
    // plays like a normal run.
    const std::pair<int, bool> cases[] = {{ACTION_RUN_NORMAL, true},        {ACTION_RUN_FLUSH, false},
                                          {ACTION_RUN_FLUSH_REPEAT, false}, {ACTION_RUN_QUERY, false},
                                          {ACTION_RUN_REGION_SCAN, false},  {3, true}};
    for (const auto& [runType, plays] : cases)
    {
        back.sounds.clear();
        Exec(Probe(L"s"), runType);
        EXPECT_EQ(back.sounds.size(), plays ? 1u : 0u) << runType;
    }
}

TEST_F(ActionLines, ADelayHoldsTheLineInNormalAndFlushOnly)
{
    // A delayed line has three outcomes: held in a normal run or a flush, ignored in a region
    // scan, and played at once under run type 3, which takes no notice of the delay.
    const std::pair<int, bool> cases[] = {
        {ACTION_RUN_NORMAL, true}, {ACTION_RUN_FLUSH, true}, {ACTION_RUN_REGION_SCAN, false}, {3, false}};
    for (const auto& [runType, held] : cases)
    {
        back.sounds.clear();
        // Empties what the previous case left held, so the pending size counts this case alone.
        // The flush adds no sound, because sound lines are skipped in it.
        back.FlushPendingLines();
        Exec(Probe(L"s", 1.0f), runType);
        EXPECT_EQ(back.Pending().size(), held ? 1u : 0u) << runType;
        EXPECT_EQ(back.sounds.size(), (held || runType == ACTION_RUN_REGION_SCAN) ? 0u : 1u) << runType;
    }
    back.FlushPendingLines();
    back.sounds.clear();
    Exec(Probe(L"s", 1.0f));
    // The two steps add up to the one second of delay: after 0.999 the line still waits, and the
    // last 0.001 makes it due.
    back.UpdatePendingLines(0.999f);
    EXPECT_TRUE(back.sounds.empty());
    back.UpdatePendingLines(0.001f);
    EXPECT_EQ(back.sounds.size(), 1u);
}

TEST_F(ActionLines, VisibleObjGoesToTheEpisodeWhenASceneIsNamed)
{
    SActionLine line = Line(EActionName::Visible, EActionType::Obj, L"S_key", L"", L"Back_5");
    line.par_i1 = 1;
    Exec(line);
    // The named scene comes first in the recorded call, then an empty field, the object, and
    // par_i1 as the closing 1.
    EXPECT_EQ(episode.calls, (std::vector<std::wstring>{L"SetObjectVisible Back_5||S_key|1"}));

    // Without an episode the line does nothing.
    back.SetEpisod(nullptr);
    Exec(line);
    // The one call is still the earlier one; a line that reached the episode again would make it
    // two.
    EXPECT_EQ(episode.calls.size(), 1u);
}

TEST_F(ActionLines, CameraMoveStartInAnyCaseWithItsDefaults)
{
    for (const wchar_t* word : {L"START", L"start", L"StArT"})
    {
        back.cameraStarts.clear();
        Exec(Line(EActionName::Run, EActionType::CameraMove, word));
        ASSERT_EQ(back.cameraStarts.size(), 1u) << word;
        // The line gives no numbers, so these four values are the defaults.
        EXPECT_EQ(back.cameraStarts[0], (std::vector<float>{2.0f, 2.0f, 1.0f, 1.0f}));
        // Each start queues an event. Taking it off lets the next spelling begin with an empty
        // queue and makes the check after the loop meaningful.
        back.PopEvent(0);
    }
    EXPECT_EQ(back.GetFrontEvent(), 0);
    Exec(Line(EActionName::Run, EActionType::CameraMove, L"sideways"));
    EXPECT_EQ(back.GetFrontEvent(), 0);
}

TEST_F(ActionLines, ProfileLinesDiaryMapAndScrolls)
{
    // A page other than the first shows that "clear" empties the notes but leaves the page alone.
    mCurrentProfile.DnevnikPage = 4;
    mCurrentProfile.DnevnikNotes = {L"n1"};
    Exec(Line(EActionName::Open, EActionType::Page, L"clear"));
    EXPECT_TRUE(mCurrentProfile.DnevnikNotes.empty());
    EXPECT_EQ(mCurrentProfile.DnevnikPage, 4);

    Exec(Line(EActionName::Open, EActionType::Page, L"n2"));
    Exec(Line(EActionName::Open, EActionType::Page, L"n2"));
    // The repeated note adds no second entry and plays no second effect; the page has moved from 4
    // to 1.
    EXPECT_EQ(mCurrentProfile.DnevnikNotes, (std::vector<std::wstring>{L"n2"}));
    EXPECT_EQ(mCurrentProfile.DnevnikPage, 1);
    EXPECT_EQ(panel.calls, (std::vector<std::wstring>{L"PlayDiaryEffect 1"}));

    Exec(Line(EActionName::Open, EActionType::MapLevel, L"m"));
    Exec(Line(EActionName::Open, EActionType::MapLevel, L"m"));
    // A place is stored once however often it is opened, so a single delete is enough to remove
    // it.
    EXPECT_EQ(mCurrentProfile.MapLocations.size(), 1u);
    Exec(Line(EActionName::Delete, EActionType::MapLevel, L"m"));
    EXPECT_TRUE(mCurrentProfile.MapLocations.empty());

    // Stop Morf collects a scroll once; one already collected does nothing.
    back.Add(L"S_scroll", L"", new CRecordingObject(core, logEvents, "scroll"));
    SActionLine morf = Line(EActionName::Stop, EActionType::Morf, L"S_scroll");
    morf.par_i1 = 3;
    panel.calls.clear();
    Exec(morf);
    Exec(morf);
    EXPECT_EQ(mCurrentProfile.Scrolls, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(panel.calls, (std::vector<std::wstring>{L"AddCollectible"}));
}

TEST_F(ActionLines, TheCameraResetEmptiesTheQueueWithEverythingItHolds)
{
    Exec(Line(EActionName::Run, EActionType::CameraMove, L"start"));
    SActionLine pause = Line(EActionName::Run, EActionType::Pause, L"after");
    // Thousandths of a second: 500 becomes the TimeLeft of 0.5 checked at the end.
    pause.par_i1 = 500;
    Exec(pause);
    SActionLine item = Line(EActionName::Add, EActionType::Predmet, L"key", L"predmet_menu");
    Exec(item);
    // One event each for the camera move, the pause and the item window; input stays closed while
    // they wait.
    ASSERT_EQ(back.Events().size(), 3u);
    EXPECT_FALSE(back.IsReadyForInput());

    Exec(Line(EActionName::Run, EActionType::CameraMove, L"end2"));
    EXPECT_EQ(back.Active(), 0);
    EXPECT_EQ(back.Blocking(), 0);
    // The queue and the job lists are checked separately, since a job left behind would outlive
    // the event it belongs to.
    EXPECT_TRUE(back.Events().empty());
    EXPECT_TRUE(back.PauseJobs().empty());
    EXPECT_TRUE(back.ItemWindows().empty());
    EXPECT_TRUE(back.CameraJobs().empty());
    EXPECT_TRUE(back.IsReadyForInput());
    EXPECT_TRUE(back.IsEventQueueEmpty());
    // No finish ran: the item window's close actions did not reach the episode.
    EXPECT_EQ(episode.calls, (std::vector<std::wstring>{L"StorePredmetCount key"}));

    // The same item can be queued again, and a new pause uses its own job.
    EXPECT_TRUE(back.QueueItemWindow(L"key"));
    // Takes the item window off again, so the pause is queued on its own.
    back.PopEvent(0);
    Exec(pause);
    ASSERT_EQ(back.PauseJobs().size(), 1u);
    EXPECT_FLOAT_EQ(back.PauseJobs()[0].TimeLeft, 0.5f);
}

TEST_F(ActionLines, AttachmentsAndUnknownPairs)
{
    const int target = back.Add(L"S_door", L"");
    const int glass = back.Add(L"S_glass", L"");
    SActionLine attach = Line(EActionName::Add, EActionType::TruncateAlpha, L"S_door", L"S_glass");
    Exec(attach);
    EXPECT_EQ(back.At(target).ExtraObjectA, glass);
    // par_i1 picks the place of the attachment: 0 fills ExtraObjectA, 1 fills ExtraObjectB. Both
    // hold an entry's index, with -1 for none.
    attach.par_i1 = 1;
    Exec(attach);
    EXPECT_EQ(back.At(target).ExtraObjectB, glass);
    // A name that finds nothing detaches; an entry that does not exist changes nothing.
    Exec(Line(EActionName::Add, EActionType::TruncateAlpha, L"S_door", L"missing"));
    EXPECT_EQ(back.At(target).ExtraObjectA, -1);
    Exec(Line(EActionName::Add, EActionType::TruncateAlpha, L"missing", L"S_glass"));

    // Unknown verbs and pairs the table does not hold do nothing and still answer 1.
    SActionLine unknown;
    EXPECT_EQ(back.ExecuteActionLine(unknown, ACTION_RUN_NORMAL, 1), 1);
    SActionLine cursor = Line(EActionName::Cursor, EActionType::Predmet, L"keep");
    EXPECT_EQ(back.ExecuteActionLine(cursor, ACTION_RUN_NORMAL, 1), 1);
}
