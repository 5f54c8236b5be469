// Path groups at run time: free and queued runs, restarts, stops and finishes, and end actions that
// start or restart groups while the scene walks its runs.

#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/AppConfig.h"
#include "tests/src/scenes/ActionTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace merrow::test;

namespace
{
// Opens the path groups, the runs and the waiting requests of CActionBack by reference, so a test
// can add groups without a level file, change a run in place and look at the lists between two
// updates.
class CPathBack : public CActionBack
{
public:
    using CActionBack::CActionBack;
    std::vector<SPathObject>& Paths() { return mPathObjects; }
    std::vector<SRunningPath>& Runs() { return mRunningPaths; }
    std::vector<SRunningPath>& Requests() { return mQueuedPaths; }
};

// Roll moves the cart, while Fly and the endless Circle share the bird. Each path covers 100 units
// in 1 second, so t seconds into a run x is 100 * t, and any step longer than 1 second ends a run
// that is not endless.
struct PathGroups : SSceneFixture
{
    PathGroups()
    {
        back.SetName(L"Back_T");
        cart = back.Add(L"S_cart", L"", new CRecordingObject(core, events, "cart"));
        bird = back.Add(L"S_bird", L"", new CRecordingObject(core, events, "bird"));
        AddGroup(L"Roll", cart, 1.0f, false);
        AddGroup(L"Fly", bird, 1.0f, false);
        AddGroup(L"Circle", bird, 1.0f, true);
    }
    // A group moving one entry 100 units along x over seconds.
    SPathObject& AddGroup(const std::wstring& name, int entry, float seconds, bool endless)
    {
        // The time is written twice, as the length of the path and as the T of its last key, so x
        // = 100 is reached exactly when the run ends. For 1 second both read "1.000000".
        const std::string xml = "<GroupPath Name=\"g\" Infinity=\"" + std::string(endless ? "1" : "0") +
                                "\"><Path Name=\"P\" Time=\"" + std::to_string(seconds) +
                                "\"><Key T=\"0\" X=\"0\" Y=\"0\" Z=\"0\"/><Key T=\"" +
                                std::to_string(seconds) + "\" X=\"100\" Y=\"0\" Z=\"0\"/></Path></GroupPath>";
        TiXmlDocument doc;
        EXPECT_TRUE(doc.Parse(xml));
        SPathObject group;
        group.Name = name;
        EXPECT_TRUE(group.Path.Load(doc.RootElement()));
        SPathObjectItem item;
        item.Index = entry;
        // Must equal the Name of the Path element in the XML above, which is how the item finds
        // its track in the group.
        item.PathName = L"P";
        group.Objects.push_back(item);
        back.Paths().push_back(std::move(group));
        // The reference points into the vector, so adding another group may invalidate it.
        return back.Paths().back();
    }
    SActionLine RunPath(const std::wstring& name, const std::wstring& endAction, int queued)
    {
        SActionLine line = Line(EActionName::Run, EActionType::Path, name, endAction);
        // The flag decides how the script line starts the group: 1 queues the run as an event, 0
        // starts it free.
        line.par_i1 = queued;
        return line;
    }
    void Exec(SActionLine line) { back.ExecuteActionLine(line, ACTION_RUN_NORMAL, 1); }
    float X(int entry) { return back.At(entry).RenderObject->GetPosition3D().x; }
    // The group names of the runs, with "*" for a queued run.
    std::vector<std::wstring> Runs()
    {
        std::vector<std::wstring> out;
        // A run stores its group as an index into Paths(), so the names are right only while the
        // order of the groups stays as it was when the run started.
        for (const SRunningPath& run : back.Runs())
            out.push_back(back.Paths()[static_cast<std::size_t>(run.Group)].Name + (run.Queued ? L"*" : L""));
        return out;
    }
    using Names = std::vector<std::wstring>;

    // Declared before the scene and so destroyed after it: the recording objects in the scene
    // write to this log.
    SEventLog events;
    CLogCapture log;
    CPathBack back{core};
    int cart = -1;
    int bird = -1;
};
} // namespace

TEST_F(PathGroups, AQueuedRequestForAFreelyRunningGroupIsDroppedAndItsEventEnds)
{
    EXPECT_EQ(back.StartPathObject(L"Roll", L"", 0), 1);
    back.Define(L"rolled", {Probe(L"rolled")});
    // The call still answers 1 although nothing is queued. A caller cannot tell from the answer
    // that its request was dropped.
    EXPECT_EQ(back.StartPathObject(L"Roll", L"rolled", 1), 1);
    EXPECT_TRUE(back.Events().empty());
    EXPECT_TRUE(back.Requests().empty());
    EXPECT_EQ(Runs(), (Names{L"Roll"}));
    // 1.5 s is past the 1 s path, so the free run ends here. The sound list stays empty because
    // the end action of the dropped request was not handed to the run already going.
    back.UpdatePathObjects(1.5f);
    EXPECT_TRUE(back.sounds.empty());
    EXPECT_TRUE(Runs().empty());
}

TEST_F(PathGroups, TwoQueuedGroupsRunOneAfterTheOther)
{
    back.Define(L"endRoll", {Probe(L"endRoll")});
    back.Define(L"endFly", {Probe(L"endFly")});
    Exec(RunPath(L"Roll", L"endRoll", 1));
    Exec(RunPath(L"Fly", L"endFly", 1));
    EXPECT_EQ(Runs(), (Names{L"Roll*"}));
    // Both events are queued at once, but only the front one has a run. Fly waits as a request
    // until Roll's event is gone.
    EXPECT_EQ(back.Events().size(), 2u);

    back.UpdatePathObjects(0.5f);
    EXPECT_FLOAT_EQ(X(cart), 50.0f);
    EXPECT_FLOAT_EQ(X(bird), 0.0f) << "the second waits";
    // 0.5 + 0.6 = 1.1 s, past Roll's end. This one update runs the end action, pops the event and
    // starts Fly.
    back.UpdatePathObjects(0.6f);
    EXPECT_EQ(back.sounds, (Names{L"endRoll"}));
    EXPECT_EQ(Runs(), (Names{L"Fly*"})) << "the second starts once the first event is popped";
    EXPECT_EQ(back.Events().size(), 1u);

    // 1.1 s is longer than the whole path by itself, so Fly ends here whether or not it was given
    // the time left over from Roll.
    back.UpdatePathObjects(1.1f);
    EXPECT_FLOAT_EQ(X(bird), 100.0f);
    EXPECT_EQ(back.sounds, (Names{L"endRoll", L"endFly"}));
    EXPECT_TRUE(back.Events().empty());
    EXPECT_TRUE(Runs().empty());
}

TEST_F(PathGroups, ARestartRunsThePreviousEndActionAtOnce)
{
    back.Define(L"first", {Probe(L"first")});
    back.Define(L"second", {Probe(L"second")});
    back.StartPathObject(L"Roll", L"first", 0);
    back.UpdatePathObjects(0.5f);
    // The restart comes at 0.5 s, halfway through. The end action of the interrupted run is run
    // inside this call, before any further update.
    back.StartPathObject(L"Roll", L"second", 0);
    EXPECT_EQ(back.sounds, (Names{L"first"}));
    EXPECT_EQ(Runs(), (Names{L"Roll"}));
    // On the old clock this would be 0.5 + 0.6 = 1.1 s and the run would be over. The new run is
    // only at 0.6 s, so "second" must not be heard until the next step brings it to 1.1 s.
    back.UpdatePathObjects(0.6f);
    EXPECT_EQ(back.sounds, (Names{L"first"})) << "restarted: a whole run again";
    back.UpdatePathObjects(0.5f);
    EXPECT_EQ(back.sounds, (Names{L"first", L"second"}));
}

TEST_F(PathGroups, EndActionsThatStartGroupsLeaveOneRunPerGroup)
{
    // Ending Roll restarts Roll and starts Fly, from a stop and from the end of a run.
    back.Define(L"again", {RunPath(L"Roll", L"again", 0), RunPath(L"Fly", L"", 0), Probe(L"again")});
    // The end action names itself for the next run, so every ending of Roll that runs its action
    // starts Roll again.
    back.StartPathObject(L"Roll", L"again", 0);

    // The 1 asks for the end action, which adds runs while the stop is still at work on the list.
    // Roll must be taken out once and come back once.
    EXPECT_EQ(back.StopPathObject(L"Roll", 1), 1);
    EXPECT_EQ(back.sounds, (Names{L"again"}));
    EXPECT_EQ(Runs(), (Names{L"Roll", L"Fly"}));

    // Both runs pass their end in this step while Roll's end action starts both groups anew. A
    // second "again" and no third shows that the new Roll run is not carried to its own end by the
    // same 1.5 s.
    back.UpdatePathObjects(1.5f);
    EXPECT_EQ(back.sounds, (Names{L"again", L"again"}));
    EXPECT_EQ(Runs(), (Names{L"Roll", L"Fly"}));

    // A stop without its end action.
    EXPECT_EQ(back.StopPathObject(L"Fly", 0), 1);
    EXPECT_EQ(Runs(), (Names{L"Roll"}));
    EXPECT_EQ(back.sounds.size(), 2u);
}

TEST_F(PathGroups, StopsAndFinishesLeaveQueuedAndEndlessRunsAlone)
{
    back.StartPathObject(L"Circle", L"", 0);
    back.StartPathObject(L"Roll", L"", 1);
    EXPECT_EQ(Runs(), (Names{L"Circle", L"Roll*"}));
    EXPECT_EQ(back.StopPathObject(L"Roll", 1), 0) << "a queued run is the story's";
    EXPECT_EQ(back.StopPathObject(L"Nope", 1), 0);

    back.Define(L"rolled", {Probe(L"rolled")});
    // Roll was queued with no end action, so one is put straight into its run. Index 1 is Roll, as
    // the list checked above shows.
    back.Runs()[1].EndAction = L"rolled";
    // Finishing is not the same as stopping: the cart is put at the last key, x = 100, before the
    // end action runs and the run is removed.
    back.FinishPathObjects(1);
    EXPECT_EQ(Runs(), (Names{L"Circle"}));
    EXPECT_FLOAT_EQ(X(cart), 100.0f) << "finished at its end";
    EXPECT_EQ(back.sounds, (Names{L"rolled"}));
    back.FinishPathObjects(1);
    EXPECT_EQ(Runs(), (Names{L"Circle"})) << "an endless free run goes on";
    EXPECT_EQ(back.GetFrontEvent(), BACK_EVENT_PATH_OBJECT) << "finishing leaves the event to its caller";

    // The event's own finish (a drain) ends the next queued run.
    back.StartPathObject(L"Fly", L"", 1);
    // Roll's event is still at the front, because finishing did not pop it. The drain must remove
    // that one as well as Fly's.
    back.EndAllEvents();
    EXPECT_TRUE(back.Events().empty());
}

TEST_F(PathGroups, StartAndEndSettingsAndUnknownNames)
{
    // The reference stays good for the whole test because no group is added after it is taken.
    SPathObjectItem& item = back.Paths()[0].Objects[0];
    item.StartVisible = -1;
    item.EndVisible = 0;
    item.SaveEndPos = 1;
    back.At(cart).Visible = 1;
    back.StartPathObject(L"Roll", L"", 0);
    EXPECT_EQ(back.At(cart).Visible, 1) << "StartVisible -1 keeps the visibility";
    // With -1 nothing is saved either: the scene has no stored visibility for the cart until the
    // end of the run sets one.
    int saved = -1;
    EXPECT_FALSE(back.GetObjectVisible(cart, saved));
    // The end of the run both applies and stores its settings: EndVisible 0 hides the cart and is
    // saved, and SaveEndPos 1 saves the position at x = 100.
    back.UpdatePathObjects(1.5f);
    EXPECT_EQ(back.At(cart).Visible, 0);
    EXPECT_TRUE(back.GetObjectVisible(cart, saved));
    EXPECT_EQ(saved, 0);
    qelmath::Vec3<float> position;
    EXPECT_TRUE(back.GetObjectPosition(cart, position));
    EXPECT_FLOAT_EQ(position.x, 100.0f);

    // The cart is hidden by the previous run, so a visible cart after the start can only come from
    // StartVisible.
    item.StartVisible = 1;
    back.StartPathObject(L"Roll", L"", 0);
    EXPECT_EQ(back.At(cart).Visible, 1);

    EXPECT_EQ(back.StartPathObject(L"Nope", L"", 0), 0);
    EXPECT_NE(log.Text().find("StartPathObject: No find path object Nope"), std::string::npos);
}

TEST(SamplePathGroups, TheCartOfTheSecondRoomRollsAsAQueuedEventAndKeepsItsEndPosition)
{
    // The profile is global, so it is emptied first; state from another test must not reach this
    // room.
    mCurrentProfile = CUserProfile{};
    SNullScene sample(std::string(MERROW_SOURCE_DIR) + "/data/sample");
    CAppConfig config;
    ASSERT_TRUE(config.Load(L"DataLoc\\config.xml"));
    config.InitFileSystem(sample.core.GetFileSystem(), L"en");
    CPathBack room(&sample.core);
    room.SetName(L"Back_2.xml");
    ASSERT_EQ(room.LoadBack(L"Data\\Level\\Back_2.xml"), 1);
    ASSERT_EQ(room.Load(0), 1);
    const int cart = room.IndexByModelName(L"S_B2_cart");
    ASSERT_GE(cart, 0);
    qelgame::CBaseGeometryObject* object = room.At(cart).RenderObject;
    ASSERT_NE(object, nullptr);
    const float startX = object->GetPosition3D().x;

    ASSERT_EQ(room.StartPathObject(L"CartRoll", L"", 1), 1);
    EXPECT_EQ(room.GetFrontEvent(), BACK_EVENT_PATH_OBJECT);
    // The loop leaves as soon as the event is popped. The bound of 40 steps, 4 seconds in all,
    // keeps a run that never ends from hanging the test.
    for (int i = 0; i < 40 && room.GetFrontEvent() != 0; ++i)
        room.UpdatePathObjects(0.1f);
    EXPECT_EQ(room.GetFrontEvent(), 0);
    // Only the distance from the start is compared, so the check does not depend on where the
    // level places the cart. The saved position must show the same 220 units.
    EXPECT_NEAR(object->GetPosition3D().x - startX, 220.0f, 0.01f);
    qelmath::Vec3<float> saved;
    ASSERT_TRUE(room.GetObjectPosition(cart, saved));
    EXPECT_NEAR(saved.x - startX, 220.0f, 0.01f);
    // (The test engine has no emitter list or render settings; only the path's own messages count.)
    EXPECT_EQ(sample.log.Text().find("PathObject"), std::string::npos);
    mCurrentProfile = CUserProfile{};
}
