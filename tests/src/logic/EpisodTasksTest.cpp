// The episode's answers to its scenes: named-scene forwards, the "camera" rule, complex tasks and
// their pieces, found pieces, items and the panel's item use.
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/logic/Logic.h"
#include "src/shell/EngineGlobals.h"
#include "tests/src/logic/EpisodTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using merrow::test::CEpisodFixture;

// The scenes and the panel write the calls they get as text into one list, mCalls. Saw looks for a
// single entry and Calls joins them in order, so tests can check who was told what and in which
// order, and clear the list to look at one step alone.
class EpisodTasksTest : public ::testing::Test, public CEpisodFixture
{
};

TEST_F(EpisodTasksTest, RunBackActionWithoutASceneRunsTheEpisodesOwnAction)
{
    // The line deletes a task, so its effect on the task state proves that the episode's own
    // action was run and not just offered to the scenes.
    AddAction(L"a_own").Lines.push_back(
        Line(EActionName::Delete, EActionType::Sadanie_simple, L"find", L"Cup"));
    EXPECT_EQ(mEp.RunBackAction(L"", L"", L"a_own", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_TRUE(mEp.IsSimpleDeleted(L"find", L"Cup"));
    EXPECT_TRUE(Saw(L"Back_1.xml: RunAction a_own 0")) << "the episode's runner asks its scenes first";

    mCalls.clear();
    // The scene's own answer comes back unchanged, where the episode's run gave 1 and an unknown
    // scene gives 0. The log is compared as a whole, so no other scene may be asked.
    EXPECT_EQ(mEp.RunBackAction(L"back_2.XML", L"reg", L"a_x", ACTION_RUN_NORMAL, nullptr, -1), 7);
    EXPECT_EQ(Calls(), L"Back_2.xml: RunActionInRegion reg|a_x 0\n")
        << "the scene is found without regard to case";
    EXPECT_EQ(mEp.RunBackAction(L"Back_9.xml", L"", L"a_x", ACTION_RUN_NORMAL, nullptr, -1), 0);
}

// While a scene plays only the current scene receives the target "camera"; in a clip every scene does.
TEST_F(EpisodTasksTest, TheCameraTargetGoesToTheCurrentSceneOnly)
{
    // A push task needs a piece from at least one scene; without it AddComplexObject would give up
    // and tell the scenes nothing.
    mScene1.pieces = {4};
    struct Case
    {
        int mode;
        const wchar_t* target;
        // What the scenes other than the current one receive: an empty target where the camera
        // rule applies, otherwise the target itself.
        const wchar_t* others;
    } cases[] = {
        {EPISOD_MODE_PLAY, L"camera", L""},
        {EPISOD_MODE_FADE_IN, L"CAMERA", L""},
        {EPISOD_MODE_ROLIK, L"camera", L"camera"},
        {EPISOD_MODE_PLAY, L"shelf", L"shelf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode);
        mEp.mMode = c.mode;
        // The middle scene is the current one, so the rule is checked for a scene before it and
        // for one after it.
        mEp.mBack = &mScene2;
        const std::wstring others = c.others;
        mCalls.clear();
        mEp.OpenSimple(L"find", L"Cup", L"text", c.target, 1);
        // Comparing the whole log also fixes the order of the scenes and shows that the current
        // one gets the target in its original spelling, CAMERA included.
        EXPECT_EQ(Calls(), L"Back_1.xml: OpenSimple find|Cup|" + others +
                               L"|1\nBack_2.xml: OpenSimple find|Cup|" + c.target +
                               L"|1\nBack_3.xml: OpenSimple find|Cup|" + others + L"|1\n");
        mCalls.clear();
        mEp.AddComplexObject(L"push", L"Vase", L"", c.target, 0);
        EXPECT_TRUE(Saw(L"Back_1.xml: OpenComplex push|Vase|" + others + L"|0"));
        EXPECT_TRUE(Saw(L"Back_2.xml: OpenComplex push|Vase|" + std::wstring(c.target) + L"|0"));
        mCalls.clear();
        mEp.ShowSimple(L"find", L"Cup", 1, c.target, 0);
        EXPECT_TRUE(Saw(L"Back_3.xml: ShowSimple find|Cup|1|" + others));
        EXPECT_TRUE(Saw(L"Back_2.xml: ShowSimple find|Cup|1|" + std::wstring(c.target)));
    }
    EXPECT_EQ(Tasks().GetSimpleState(L"find", L"Cup"), SADANIE_OPEN);
}

TEST_F(EpisodTasksTest, TaskQuestionsFollowTheTaskState)
{
    // A state runs from 0, never opened, over 1, open, and 2, visible but not open, to 3, done.
    // Simple and complex tasks must answer alike for each of them.
    struct Case
    {
        int state;
        bool visible, open, deleted;
    } cases[] = {
        {0, false, false, false}, {1, true, true, false}, {2, true, false, false}, {3, false, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        Tasks().SetSimpleState(L"find", L"Cup", c.state);
        SSadanieComplex task;
        task.Name = L"Vase";
        task.State = c.state;
        // Removed first, so that each case is judged on a record of its own and not on the one the
        // case before it left.
        Tasks().RemoveComplex(L"push", L"Vase");
        Tasks().SetComplex(L"push", task);
        EXPECT_EQ(mEp.IsSimpleVisible(L"find", L"Cup"), c.visible);
        EXPECT_EQ(mEp.IsSimpleOpen(L"find", L"Cup"), c.open);
        EXPECT_EQ(mEp.IsSimpleDeleted(L"find", L"Cup"), c.deleted);
        EXPECT_EQ(mEp.IsComplexVisible(L"push", L"Vase"), c.visible);
        EXPECT_EQ(mEp.IsComplexOpen(L"push", L"Vase"), c.open);
        EXPECT_EQ(mEp.IsComplexDeleted(L"push", L"Vase"), c.deleted);
        // The task has no pieces, so its rest is 0 in each case; still the answer is yes only
        // while the task is visible. An unopened or finished task counts no pieces.
        EXPECT_EQ(mEp.CountRestKusEquals(L"push", L"Vase", 0), c.visible);
    }
}

TEST_F(EpisodTasksTest, PushPiecesComeFromTheScenesAndTheLastFoundPieceEndsTheTask)
{
    // The pieces are spread over two scenes with one between them that has none, so the task has
    // to collect from all scenes.
    mScene1.pieces = {1};
    mScene3.pieces = {2};
    mEp.AddComplexObject(L"push", L"Vase", L"t", L"", 0);
    const SSadanieComplex* task = nullptr;
    ASSERT_TRUE(Tasks().FindComplex(L"push", L"Vase", task));
    EXPECT_EQ(task->State, SADANIE_OPEN);
    EXPECT_EQ(task->Added, 1);
    ASSERT_EQ(task->Kusoks.size(), 2u);
    EXPECT_TRUE(mEp.CountRestKusEquals(L"push", L"Vase", 2));

    // Found out of order on purpose: the number picks the piece, not its place in the list. One
    // piece is left after this, so the task stays open until the second is found.
    EXPECT_TRUE(mEp.OnFoundObject(L"push", L"Vase", 2, nullptr));
    EXPECT_EQ(Tasks().GetComplexState(L"push", L"Vase"), SADANIE_OPEN);
    EXPECT_TRUE(mEp.OnFoundObject(L"push", L"Vase", 1, nullptr));
    EXPECT_EQ(Tasks().GetComplexState(L"push", L"Vase"), SADANIE_DONE);

    // No scene knows a piece: logged, and the old task is gone.
    mScene1.pieces.clear();
    mScene3.pieces.clear();
    mEp.AddComplexObject(L"push", L"Vase", L"t", L"", 0);
    EXPECT_EQ(mLog.Count("AddComplexObject. No find kuski sadanie push Vase"), 1u);
    // The finished record is removed before new pieces are looked for, so a failed opening leaves
    // no task at all, not even the old one.
    EXPECT_FALSE(Tasks().FindComplex(L"push", L"Vase", task));
}

// Both kinds of hidden-object list: the eight-line "hog" and the four-line "hog2".
TEST_F(EpisodTasksTest, AHogPieceThePanelRefusesIsNotFound)
{
    for (const wchar_t* kind : {L"hog", L"hog2"})
    {
        SCOPED_TRACE(::testing::Message() << kind);
        mCalls.clear();
        // Set anew in each round, because the round ends with the panel taken away.
        mGamePanel = &mPanel;
        mScene2.pieces = {1, 2};
        mEp.AddComplexObject(kind, L"Shells", L"", L"", 0);
        mPanel.takesHog = false;
        // The panel is asked before the task state is touched. A refusal therefore leaves both
        // pieces to be found, and the panel's word list is not written again.
        EXPECT_FALSE(mEp.OnFoundObject(kind, L"Shells", 1, nullptr));
        EXPECT_EQ(Tasks().GetRestKusCount(kind, L"Shells"), 2) << "the task state is left as it is";
        EXPECT_FALSE(Saw(L"panel: SetHogList Shells"));

        mPanel.takesHog = true;
        EXPECT_TRUE(mEp.OnFoundObject(kind, L"Shells", 1, nullptr));
        EXPECT_EQ(Tasks().GetRestKusCount(kind, L"Shells"), 1);
        EXPECT_TRUE(Saw(L"panel: SetHogList Shells"));

        mGamePanel = nullptr;
        // Without a panel the find is refused in the same way, and the count stays at the 1 left
        // by the find before.
        EXPECT_FALSE(mEp.OnFoundObject(kind, L"Shells", 2, nullptr)) << "no panel, no hidden-object list";
        EXPECT_EQ(Tasks().GetRestKusCount(kind, L"Shells"), 1);
    }
}

TEST_F(EpisodTasksTest, DeletingTasks)
{
    mScene1.pieces = {1};
    mEp.AddComplexObject(L"push", L"Vase", L"t", L"", 0);
    mCalls.clear();
    mEp.DeleteComplex(L"push", L"Vase");
    const SSadanieComplex* task = nullptr;
    // Deleting keeps the record and marks it done, with its pieces and Added cleared, so later
    // questions about the task can still be answered.
    ASSERT_TRUE(Tasks().FindComplex(L"push", L"Vase", task));
    EXPECT_EQ(task->State, SADANIE_DONE);
    EXPECT_TRUE(task->Kusoks.empty());
    EXPECT_EQ(task->Added, 0);
    EXPECT_TRUE(Saw(L"Back_3.xml: DeleteComplex push|Vase"));

    mCalls.clear();
    // Neither Cup nor Key was opened before: a task that was never opened can be marked as deleted
    // as well.
    mEp.MarkSimpleDeleted(L"find", L"Cup");
    EXPECT_TRUE(mEp.IsSimpleDeleted(L"find", L"Cup"));
    EXPECT_TRUE(mCalls.empty()) << "the scenes are not told";
    mEp.DeleteSimple(L"find", L"Key");
    EXPECT_TRUE(mEp.IsSimpleDeleted(L"find", L"Key"));
    // One call for each of the three scenes, while MarkSimpleDeleted made none.
    EXPECT_EQ(mCalls.size(), 3u);
}

TEST_F(EpisodTasksTest, AnItemForTheItemWindowNeedsAScene)
{
    mEp.mBack = &mScene1;
    // The same scene is current in both halves of the test; only the mode decides whether the item
    // window is used.
    mEp.mMode = EPISOD_MODE_ROLIK;
    mEp.AddPredmet(L"Key", L"predmet_menu");
    EXPECT_TRUE(mCalls.empty()) << "in a clip nothing shows the item";
    mEp.mMode = EPISOD_MODE_PLAY;
    // The different spelling is deliberate: this target is recognised without regard to case.
    mEp.AddPredmet(L"Key", L"Predmet_Menu");
    EXPECT_EQ(Calls(), L"Back_1.xml: QueueItemWindow Key\n");
    mCalls.clear();
    mEp.AddPredmet(L"Key", L"after_hog");
    EXPECT_EQ(Calls(), L"panel: AddPredmet Key|after_hog|00\n") << "the target passes unchanged to the panel";
}

TEST_F(EpisodTasksTest, TheMapHookAndThePanelItemUse)
{
    mEp.OnUnknownAction(L"a_openmap", 0);
    // Unlike scene names and targets, this action name counts only in its exact spelling.
    EXPECT_EQ(mCurrentProfile.MapOpened, 0) << "exact comparison";
    mEp.OnUnknownAction(L"a_OpenMap", 0);
    EXPECT_EQ(mCurrentProfile.MapOpened, 1);
    mCalls.clear();

    mEp.mBack = &mScene2;
    // Outside play an item used on the panel is ignored: neither the scene nor an action hears of
    // it.
    mEp.mMode = EPISOD_MODE_MINI_GAME;
    mEp.OnPanelItemUsed(L"Key");
    EXPECT_TRUE(mCalls.empty());
    mEp.mMode = EPISOD_MODE_PLAY;
    mEp.OnPanelItemUsed(L"Key");
    ASSERT_GE(mCalls.size(), 2u);
    // The current scene gets the item first, then the clearing action named after the item is run.
    // That run asks the scenes in turn, so its first entry comes from Back_1 although Back_2 is
    // current.
    EXPECT_EQ(mCalls[0], L"Back_2.xml: OnCursorItem Key");
    EXPECT_EQ(mCalls[1], L"Back_1.xml: RunAction gpanel_clear_p_Key 0");

    // The name joins two items, Key and Lock. HasPanelAction finds it by the first, and
    // FindPanelPartner goes from the second back to the first.
    AddAction(L"gpanel_mc_Key_Lock");
    EXPECT_TRUE(mEp.HasPanelAction(L"Key"));
    EXPECT_FALSE(mEp.HasPanelAction(L""));
    std::wstring partner;
    EXPECT_TRUE(mEp.FindPanelPartner(L"Lock", partner));
    EXPECT_EQ(partner, L"Key");
}

// Find items come from the item definitions: a model file with the whole item and its pieces.
class EpisodFindItemsTest : public EpisodTasksTest
{
protected:
    // Counting piece meshes needs real models, so the file system and the renderer have to be set
    // up before LoadPredmets. The data is copied to a temporary folder because an item list is
    // written into it.
    EpisodFindItemsTest()
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(MERROW_FIXTURES) / "logic" / "Data", mDir / "Data", fs::copy_options::recursive);
        mCore.GetFileSystem()->SetRoot(mDir.Str());
        qelfile::CFileSystem::SetCurrent(mCore.GetFileSystem());
        mRender.Init(nullptr, merrow::test::Params(1024, 768));
        mGameCore = &mCore;
        mRenderSys = &mRender;
        // Vase has no count, so its pieces must come from the model, while Coin states 3. Key is a
        // push item and also listed in a replace group, which the last test relies on.
        merrow::test::WriteDataFile(mDir / "Data/Logic/predmets.xml", R"(<Panel><Predmets>
            <find Name="Vase" Model="Data\Models\Vase3.QELM"/>
            <find Name="Coin" Model="Data\Models\Coin1.QELM" count="3"/>
            <push Name="Key" Model="Data\Models\Key.QELM" Count="2"/>
            <replace Name="Any"><push Name="Key"/></replace>
          </Predmets></Panel>)");
        mStory.LoadPredmets(L"Data\\Logic\\predmets.xml");
    }
    ~EpisodFindItemsTest() override
    {
        // Has to be done here: mStory belongs to a base class and would otherwise outlive mCore, a
        // member of this class through which the models were loaded.
        mStory.Release();
        mGameCore = nullptr;
        mRenderSys = nullptr;
        qelfile::CFileSystem::SetCurrent(nullptr);
    }
    std::vector<int> Pieces(const wchar_t* name)
    {
        std::vector<int> nums;
        const SSadanieComplex* task = nullptr;
        if (Tasks().FindComplex(L"find", name, task))
        {
            for (const SSadanieKusok& piece : task->Kusoks)
                nums.push_back(piece.Active ? piece.Num : -piece.Num);
        }
        return nums;
    }

    merrow::test::TempDir mDir;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    // A reference into the core, so it has to be declared after mCore.
    qelcore::CRenderSystem& mRender = *mCore.GetRender();
};

TEST_F(EpisodFindItemsTest, PiecesComeFromTheCountOrThePieceMeshes)
{
    ASSERT_EQ(mStory.GetFindPredmets().count(L"Vase"), 1u);
    mEp.AddComplexObject(L"find", L"Coin", L"", L"", 0);
    EXPECT_EQ(Pieces(L"Coin"), (std::vector<int>{1, 2, 3})) << "a count given";
    mEp.AddComplexObject(L"find", L"Vase", L"", L"", 0);
    EXPECT_EQ(Pieces(L"Vase"), (std::vector<int>{1, 2})) << "count 0: one piece per piece mesh";

    mEp.AddComplexObject(L"find", L"Nope", L"", L"", 0);
    EXPECT_EQ(mLog.Count("No find complex predmet Nope"), 1u);
    // Placed by hand under a kind the episode does not know, to show that AddComplexObject removes
    // the old record even when it can store no new one.
    SSadanieComplex old;
    old.Name = L"Coin";
    old.State = SADANIE_OPEN;
    Tasks().SetComplex(L"mouse", old);
    mEp.AddComplexObject(L"mouse", L"Coin", L"", L"", 0);
    const SSadanieComplex* task = nullptr;
    EXPECT_FALSE(Tasks().FindComplex(L"mouse", L"Coin", task))
        << "an unknown prefix removes and stores nothing";
    EXPECT_TRUE(Saw(L"Back_1.xml: OpenComplex mouse|Coin||0")) << "the scenes are still told";
}

TEST_F(EpisodFindItemsTest, AnItemGetsItsCountEvenWhenNothingShowsIt)
{
    // In a clip no window shows the item, but the profile must receive it all the same.
    mEp.mMode = EPISOD_MODE_ROLIK;
    mEp.AddPredmet(L"Key", L"predmet_menu");
    EXPECT_TRUE(mCurrentProfile.HasPredmet(L"Key"));
    mEp.AddPredmet(L"Stone", L"predmet_menu");
    EXPECT_FALSE(mCurrentProfile.HasPredmet(L"Stone")) << "not a push item";
    EXPECT_TRUE(mEp.IsReplacePredmet(L"Key"));
    // Item names in replace groups are compared exactly, unlike scene names.
    EXPECT_FALSE(mEp.IsReplacePredmet(L"key"));
}
} // namespace
