// The story's step machine over the sample's eight steps: where play starts, the ends of the main
// story and the bonus chapter, the replay from the extras, running past the last step, steps that
// start nothing, pause and the fades.
#include "src/shell/GameState.h"
#include "tests/src/logic/LogicTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using merrow::test::CStoryFixture;

class StepMachineTest : public ::testing::Test, public CStoryFixture
{
protected:
    StepMachineTest() { mGameState = mNewGameState = GS_IN_GAME; }
    // Enters play and lets the opening fade run out: the current step has started.
    void Enter()
    {
        ASSERT_EQ(mStory.StartGame(), 1);
        EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_ENTER_PLAY);
        Frame(0.5f);
        EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_ENTER_PLAY) << "the fade lasts a second";
        Frame(0.5f);
    }
    // Plays the running episode to its end: scene fade-in, play, fade-out, the episode's last frame.
    void PlayEpisodeToItsEnd()
    {
        ASSERT_NE(Episod(), nullptr);
        Frames(3, 0.25f);
        ASSERT_EQ(EpisodMode(), EPISOD_MODE_PLAY);
        FinishEpisode();
        Frame(0.01f);
        EXPECT_EQ(EpisodMode(), EPISOD_MODE_FADE_OUT);
        Frames(2, 0.25f); // the scene's fade-out: 0.5 s
        EXPECT_EQ(EpisodMode(), EPISOD_MODE_NONE);
        Frame(0.01f); // the episode reports its end
    }
};

TEST_F(StepMachineTest, AnEmptyOrUnknownResumeStepStartsAtTheFirstStep)
{
    LoadStory();
    mCurrentProfile.NameStep = L"Step_404";
    mCurrentProfile.Predmets.push_back({L"Key", 1});
    ASSERT_EQ(mStory.StartGame(), 1);
    EXPECT_EQ(mStory.GetStepIndex(), 0);
    EXPECT_TRUE(mCurrentProfile.Predmets.empty()) << "the progress was cleared";
    EXPECT_EQ(mLog.Count("No find steps logic Name = Step_404"), 1u);

    mCurrentProfile.NameStep.clear();
    ASSERT_EQ(mStory.StartGame(), 1);
    EXPECT_EQ(mStory.GetStepIndex(), 0);
    EXPECT_EQ(mLog.Count("No find steps logic"), 1u);

    mCurrentProfile.NameStep = L"Step_005";
    ASSERT_EQ(mStory.StartGame(), 1);
    EXPECT_EQ(mStory.GetStepIndex(), 4);
}

TEST_F(StepMachineTest, AnEmptyStepListDoesNotStart)
{
    Write("Data/Logic/Steps.xml", "<Steps/>");
    ASSERT_EQ(mStory.LoadSteps(L"Data\\Logic\\Steps.xml"), 1);
    EXPECT_EQ(mStory.StartGame(), 0);
    EXPECT_EQ(mLog.Count("Empty steps logic."), 1u);
}

TEST_F(StepMachineTest, TheMainStoryRunsToItsEnd)
{
    LoadStory();
    mCurrentProfile.StoryRoute = 1;
    Enter();
    // Step_001 prepared Ep_Main and Step_002 started it with its first scene.
    EXPECT_EQ(mStory.GetStepIndex(), 1);
    EXPECT_EQ(mCurrentProfile.NameStep, L"Step_002");
    EXPECT_EQ(mCurrentProfile.NameEpisod, L"Ep_Main");
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_EPISOD);
    EXPECT_EQ(mStory.mInPlay, 1);
    EXPECT_TRUE(mBack1->Saw(L"InitEpisod 0"));
    EXPECT_TRUE(mBack1->Saw(L"StartBack 1"));
    EXPECT_TRUE(ProfileSaved()) << "preparing the episode saves";

    PlayEpisodeToItsEnd();
    EXPECT_TRUE(mBack1->Saw(L"OnLeave 0"));
    EXPECT_TRUE(mBack1->Saw(L"UnLoad 3"));
    EXPECT_TRUE(mBack1->Saw(L"OnCalculateStepPassed Ep_Main"));
    EXPECT_TRUE(mBack2->Saw(L"OnCalculateStepPassed Ep_Main"));
    // Step_003, the closing clip (a stand-in that ends at its first update).
    EXPECT_EQ(Episod(), nullptr);
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_ROLIK);
    EXPECT_EQ(mStory.GetStepIndex(), 2);
    Frame(0.01f);
    // Reaching Step_004 on the main route ends the main story.
    EXPECT_EQ(mNewGameState, GS_MAIN_MENU);
    EXPECT_EQ(mCurrentProfile.StoryCompletions, 1);
    EXPECT_EQ(mCurrentProfile.BonusOpen, 1);
    EXPECT_TRUE(mCurrentProfile.NameStep.empty());
    EXPECT_EQ(mStory.mInPlay, 0);
}

TEST_F(StepMachineTest, TheBonusChapterEndsOnReachingTheReplayStep)
{
    LoadStory();
    mCurrentProfile.StoryRoute = 2;
    mCurrentProfile.NameStep = L"Step_004";
    Enter();
    EXPECT_EQ(mCurrentProfile.NameEpisod, L"Ep_Bonus");
    EXPECT_TRUE(mBack2->Saw(L"StartBack 1"));
    PlayEpisodeToItsEnd();
    EXPECT_EQ(mStory.GetStepIndex(), 5);
    Frame(0.01f);
    EXPECT_EQ(mNewGameState, GS_MAIN_MENU);
    EXPECT_EQ(mCurrentProfile.StoryCompletions, 1);
}

TEST_F(StepMachineTest, AReplayFromTheExtrasJumpsIntoItsSceneAndNeverSaves)
{
    LoadStory();
    mCurrentProfile.StoryRoute = 2;
    mCurrentProfile.ExtrasReplay = 1;
    mCurrentProfile.ReplayMiniGame = L"MG11";
    mCurrentProfile.NameStep = L"Step_007";
    Enter();
    EXPECT_EQ(mStory.GetStepIndex(), 7);
    ASSERT_NE(Episod(), nullptr);
    EXPECT_EQ(Episod()->GetCurrentBack(), mBack2) << "a_open_E2_MG11 opened its scene";
    mStory.SaveProgress(1);
    PlayEpisodeToItsEnd();
    // Past the last step: back to the main menu through the two fades, with nothing left to close;
    // that is how every replay ends, not an error.
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_LEAVE_PLAY);
    EXPECT_EQ(mLog.Count("Invalid TempSteps."), 0u);
    Frames(4, 0.3f);
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_MENU_FADE_IN);
    Frames(4, 0.3f);
    EXPECT_EQ(mNewGameState, GS_MAIN_MENU);
    EXPECT_FALSE(ProfileSaved());
}

TEST_F(StepMachineTest, RunningPastTheLastStepRightAfterAClip)
{
    Write("Data/Logic/Steps.xml", R"(<Steps><Rolik NameStep="s1" Value="Rolik_MainEnd"/></Steps>)");
    ASSERT_EQ(mStory.LoadSteps(L"Data\\Logic\\Steps.xml"), 1);
    ASSERT_EQ(mStory.LoadRoliki(), 1);
    mCurrentProfile.StoryRoute = 2;
    Enter();
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_ROLIK);
    Frame(0.01f);
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_LEAVE_PLAY);
    EXPECT_EQ(mLog.Count("Invalid TempSteps."), 1u) << "outside a replay this is an error";
    Frames(8, 0.3f);
    EXPECT_EQ(mNewGameState, GS_MAIN_MENU);
    EXPECT_TRUE(ProfileSaved()) << "leaving play saves progress";
}

TEST_F(StepMachineTest, StepsThatStartNothingAreLoggedAndSkipped)
{
    LoadStory();
    Write("Data/Logic/Steps.xml", R"(<Steps>
        <Map NameStep="s1"/>
        <Level NameStep="s2" NameState="InitEpisod" Value="Ep_Main"/>
        <Level NameStep="s3" NameState="CalculateEpisod" Value="Ep_Main"/>
        <Map NameStep="s4"/>
        <Level NameStep="s5" NameState="Other" Value="x"/>
        <Rolik NameStep="s6" Value="Rolik_MainEnd"/>
      </Steps>)");
    ASSERT_EQ(mStory.LoadSteps(L"Data\\Logic\\Steps.xml"), 1);
    mCurrentProfile.StoryRoute = 2;
    Enter();
    // Resumed on a Map step: skipped to the episode.
    EXPECT_EQ(mStory.GetStepIndex(), 2);
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_EPISOD);
    EXPECT_EQ(mLog.Count("Step starts nothing"), 1u);
    PlayEpisodeToItsEnd();
    // After the episode: the Map and the Level step were skipped to the clip.
    EXPECT_EQ(mStory.GetStepIndex(), 5);
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_ROLIK);
    EXPECT_EQ(mLog.Count("Step starts nothing"), 3u);
    EXPECT_EQ(mLog.Count("Invalid temp episod"), 0u);

    // Resumed on the Level step of an unknown NameState.
    mCurrentProfile.NameStep = L"s5";
    Enter();
    EXPECT_EQ(mStory.GetStepIndex(), 5);
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_ROLIK);
    EXPECT_EQ(mLog.Count("Step starts nothing"), 4u);
}

TEST_F(StepMachineTest, AnEpisodeAsksForThePauseMenuAndRunsOnAfterUnPause)
{
    LoadStory();
    Enter();
    Frames(3, 0.25f);
    ASSERT_EQ(EpisodMode(), EPISOD_MODE_PLAY);
    Episod()->RequestMenu();
    Frame(0.01f); // the request is applied after the frame's drawing
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_EPISOD);
    Frame(0.01f);
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_PAUSED);
    EXPECT_EQ(mNewGameState, GS_PAUSE);
    mStory.UnPause();
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_EPISOD);
    Frame(0.01f);
    EXPECT_EQ(EpisodMode(), EPISOD_MODE_PLAY);

    Episod()->RequestGuide();
    Frames(2, 0.01f);
    EXPECT_EQ(mNewGameState, GS_OPEN_GUIDE);
    // Leaving for the main menu from the pause saves and closes the scene.
    mStory.LeaveGame();
    Frames(4, 0.3f);
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_MENU_FADE_IN);
    EXPECT_TRUE(mBack1->Saw(L"UnLoad 3"));
    EXPECT_EQ(mCurrentProfile.NameStep, L"Step_002");
}

TEST_F(StepMachineTest, AnEpisodeThatCannotBePreparedIsLoggedAsWrittenAndSkipped)
{
    LoadStory();
    Write("Data/Logic/Steps.xml", R"(<Steps><Level NameStep="s1" NameState="InitEpisod" Value="Ep_None"/>
        <Rolik NameStep="s2" Value="Rolik_MainEnd"/></Steps>)");
    ASSERT_EQ(mStory.LoadSteps(L"Data\\Logic\\Steps.xml"), 1);
    mCurrentProfile.StoryRoute = 2;
    Enter();
    EXPECT_EQ(mLog.Count("Init episod Name = %<"), 1u) << "the text ends in its own per cent sign";
    EXPECT_EQ(mStory.GetMode(), LOGIC_MODE_ROLIK);
}

TEST_F(StepMachineTest, TheFadesTakeOneSecond)
{
    mStory.StartFadeOut();
    EXPECT_EQ(mStory.UpdateFade(0.4f), 1);
    EXPECT_EQ(mStory.UpdateFade(0.4f), 1);
    EXPECT_FLOAT_EQ(mStory.GetFadeAlpha(), 0.8f);
    EXPECT_EQ(mStory.UpdateFade(0.2f), 0);
    EXPECT_FLOAT_EQ(mStory.GetFadeAlpha(), 1.0f);
    EXPECT_EQ(mStory.UpdateFade(0.2f), 0);
    mStory.StartFadeIn();
    EXPECT_EQ(mStory.UpdateFade(0.99f), 1);
    EXPECT_EQ(mStory.UpdateFade(0.02f), 0);
    EXPECT_FLOAT_EQ(mStory.GetFadeAlpha(), 0.0f);
}
} // namespace
