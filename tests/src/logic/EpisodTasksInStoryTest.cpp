// The episode's task state: what clicks and lines open, find and remove is written to the live task
// state and told to every scene; removal names are asked of the scene being played first, so its
// script can refuse them; Run Action lines reach the episode or a named scene.
#include "tests/src/logic/LogicTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using merrow::test::CRecordingLevel;
using merrow::test::CStoryFixture;

// A level that records what the episode tells it and answers actions as it is told.
class CTaskLevel : public CRecordingLevel
{
public:
    using CRecordingLevel::CRecordingLevel;
    void OpenSadanieSimple(const wchar_t* kind, const wchar_t* name, const wchar_t* param, int) override
    {
        mTold.push_back(std::wstring(L"open ") + kind + L" " + name + L" [" + param + L"]");
    }
    void OpenSadanieComplex(const wchar_t* kind, const wchar_t* name, const wchar_t*, int) override
    {
        mTold.push_back(std::wstring(L"open complex ") + kind + L" " + name);
    }
    void DeleteSadanieSimple(const wchar_t* kind, const wchar_t* name) override
    {
        mTold.push_back(std::wstring(L"delete ") + kind + L" " + name);
    }
    void DeleteSadanieComplex(const wchar_t* kind, const wchar_t* name) override
    {
        mTold.push_back(std::wstring(L"delete complex ") + kind + L" " + name);
    }
    void CollectComplexPieces(const wchar_t*, SSadanieComplex& task) override
    {
        for (int num : mPieces)
            task.Kusoks.push_back(SSadanieKusok{num, 1, 0, {}});
    }
    int RunAction(const wchar_t* name, int runType, const SActionLine*, int) override
    {
        mRuns.push_back(std::wstring(name) + L" " + std::to_wstring(runType));
        return mAnswer;
    }
    int RunActionInRegion(const wchar_t* region, const wchar_t* name, int, const SActionLine*, int) override
    {
        mRuns.push_back(std::wstring(L"in [") + region + L"] " + name);
        return 1;
    }

    std::vector<std::wstring> mTold, mRuns;
    std::vector<int> mPieces;
    int mAnswer = 1;
};

class EpisodTasksInStoryTest : public ::testing::Test, public CStoryFixture
{
protected:
    EpisodTasksInStoryTest()
    {
        LoadStory();
        // The story's two scenes, replaced by recording ones.
        delete mBack1;
        delete mBack2;
        mBack1 = mRoom1 = new CTaskLevel(L"Back_1.xml");
        mBack2 = mRoom2 = new CTaskLevel(L"Back_2.xml");
        mLevels = {mBack1, mBack2};
        mCurrentProfile.LogicInfo = mStory.GetEpisodLogics().at(L"Ep_Main")->LogicInfo;
        EXPECT_EQ(mEp.Init(), 1);
    }
    // Started and played until Back_1 is the current scene.
    void Play()
    {
        ASSERT_TRUE(mEp.Start());
        for (int i = 0; i < 4 && mEp.GetMode() != EPISOD_MODE_PLAY; ++i)
        {
            mEp.Update(0.25f, nullptr);
            mEp.Render();
        }
        ASSERT_EQ(mEp.GetCurrentBack(), mBack1);
    }
    SLogicInfo& Tasks() { return mCurrentProfile.LogicInfo; }

    CTaskLevel* mRoom1 = nullptr;
    CTaskLevel* mRoom2 = nullptr;
    CBaseEpisod mEp;
};

TEST_F(EpisodTasksInStoryTest, SimpleTasksAreStoredAndToldToEveryScene)
{
    mEp.OpenSimple(L"find", L"Key", L"t_key", L"", 0);
    EXPECT_EQ(Tasks().GetSimpleState(L"find", L"Key"), 1);
    EXPECT_TRUE(mEp.IsSimpleOpen(L"find", L"Key"));
    EXPECT_TRUE(mEp.IsSimpleVisible(L"find", L"Key"));
    EXPECT_FALSE(mEp.IsSimpleDeleted(L"find", L"Key"));
    for (CTaskLevel* room : {mRoom1, mRoom2})
        EXPECT_EQ(room->mTold, std::vector<std::wstring>{L"open find Key []"});

    // Found by a click: only the state changes, the scene did the rest itself.
    mEp.MarkSimpleDeleted(L"find", L"Key");
    EXPECT_TRUE(mEp.IsSimpleDeleted(L"find", L"Key"));
    EXPECT_FALSE(mEp.IsSimpleVisible(L"find", L"Key"));
    EXPECT_EQ(mRoom2->mTold.size(), 1u);

    // Removed by a line: every scene removes it too.
    mEp.OpenSimple(L"push", L"Key", L"", L"", 0);
    mEp.DeleteSimple(L"push", L"Key");
    EXPECT_EQ(Tasks().GetSimpleState(L"push", L"Key"), 3);
    EXPECT_EQ(mRoom1->mTold.back(), L"delete push Key");
    EXPECT_EQ(mRoom2->mTold.back(), L"delete push Key");
    EXPECT_FALSE(mEp.IsSimpleOpen(L"find", L"Rag")) << "a task never opened";
}

TEST_F(EpisodTasksInStoryTest, ComplexTasksTakeTheirPiecesAndEndWithTheLast)
{
    mRoom2->mPieces = {1, 2};
    mEp.AddComplexObject(L"push", L"Gear", L"", L"", 0);
    EXPECT_TRUE(mEp.IsComplexOpen(L"push", L"Gear"));
    EXPECT_TRUE(mEp.CountRestKusEquals(L"push", L"Gear", 2));
    EXPECT_EQ(mRoom1->mTold, std::vector<std::wstring>{L"open complex push Gear"});

    EXPECT_TRUE(mEp.OnFoundObject(L"push", L"Gear", 2, nullptr));
    EXPECT_TRUE(mEp.CountRestKusEquals(L"push", L"Gear", 1));
    EXPECT_TRUE(mEp.OnFoundObject(L"push", L"Gear", 1, nullptr));
    EXPECT_TRUE(mEp.IsComplexDeleted(L"push", L"Gear"));
    EXPECT_FALSE(mEp.CountRestKusEquals(L"push", L"Gear", 0)) << "a done task counts no pieces";

    // No scene knows pieces of it, or no item of that name: logged, nothing stored, nobody told.
    mRoom2->mPieces.clear();
    mEp.AddComplexObject(L"hog", L"Shells", L"", L"", 0);
    mEp.AddComplexObject(L"find", L"Vase", L"", L"", 0);
    EXPECT_EQ(Tasks().GetComplexState(L"hog", L"Shells"), 0);
    EXPECT_EQ(Tasks().GetComplexState(L"find", L"Vase"), 0);
    EXPECT_EQ(mRoom1->mTold.size(), 1u);
    EXPECT_NE(mLog.Text().find("AddComplexObject. No find kuski sadanie hog Shells"), std::string::npos);
    EXPECT_NE(mLog.Text().find("No find complex predmet Vase"), std::string::npos);

    // A hidden-object piece waits for the panel's word list, which refuses until it is built.
    mRoom2->mPieces = {1};
    mEp.AddComplexObject(L"hog", L"Shells", L"", L"", 0);
    EXPECT_FALSE(mEp.OnFoundObject(L"hog", L"Shells", 1, nullptr));
    EXPECT_TRUE(mEp.CountRestKusEquals(L"hog", L"Shells", 1));

    mEp.DeleteComplex(L"hog", L"Shells");
    EXPECT_TRUE(mEp.IsComplexDeleted(L"hog", L"Shells"));
    EXPECT_EQ(mRoom1->mTold.back(), L"delete complex hog Shells");
}

TEST_F(EpisodTasksInStoryTest, TheSceneBeingPlayedIsAskedFirstAndMayRefuse)
{
    Play();
    ASSERT_FALSE(HasFatalFailure());
    // The scene refuses: the episode's own Open Level line does not run.
    mRoom1->mAnswer = 0;
    EXPECT_EQ(mEp.RunAction(L"a_open_back_Back_2", ACTION_RUN_NORMAL, nullptr, -1), 0);
    EXPECT_EQ(mRoom1->mRuns.back(), L"a_open_back_Back_2 0");
    EXPECT_EQ(mEp.GetOpeningBack(), mBack1);

    // Asked as a query, nothing is opened either.
    mRoom1->mAnswer = 1;
    EXPECT_EQ(mEp.RunAction(L"a_open_back_Back_2", ACTION_RUN_QUERY, nullptr, -1), 1);
    EXPECT_EQ(mEp.GetOpeningBack(), mBack1);

    // A Run Action line without a scene is the episode's own run; with one, that scene's.
    EXPECT_EQ(mEp.RunBackAction(L"", L"", L"a_open_back_Back_2", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_EQ(mEp.GetOpeningBack(), mBack2);
    EXPECT_EQ(mEp.RunBackAction(L"back_2.xml", L"Reg", L"a_x", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_EQ(mRoom2->mRuns.back(), L"in [Reg] a_x");
    EXPECT_EQ(mEp.RunBackAction(L"Back_9.xml", L"", L"a_x", ACTION_RUN_NORMAL, nullptr, -1), 0);
}
} // namespace
