// The scene effect levels in the sample's bonus chapter, in process: each plaque of the hall opens
// its scene, the scene's scripts drive its class by mouse, and its arrow leads back to the hall.
#include "src/interface/GamePanel.h"
#include "src/puzzles/Level_19.h"
#include "src/puzzles/Level_34.h"
#include "src/puzzles/Level_35.h"
#include "src/puzzles/Level_37_Hog.h"
#include "src/puzzles/Level_4_MG2.h"
#include "src/puzzles/Level_6.h"
#include "src/puzzles/Region_15_4.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
class EffectLevelsInStory : public merrow::test::StoryFixture
{
protected:
    EffectLevelsInStory() : StoryFixture(Player()) {}
    // The bonus chapter open, the player on no route yet.
    static CUserProfile Player()
    {
        CUserProfile player;
        player.Name = L"Tester";
        player.BonusOpen = 1;
        return player;
    }
    void PlayToHall()
    {
        StartToMainMenu();
        ASSERT_FALSE(HasFatalFailure());
        // As the play window's bonus button does for a player on no route.
        mCurrentProfile.ResetProgress();
        mCurrentProfile.StoryRoute = 2;
        mCurrentProfile.NameStep = L"Step_004";
        mNewGameState = GS_IN_GAME;
        AwaitScene(L"Back_10.xml");
        // Past the first visit's tip.
        Frames(120);
    }
    void AwaitScene(const wchar_t* name)
    {
        ASSERT_TRUE(WaitForScene(name, 625)) << mLog.Text();
        Frames(60);
    }
    // The plaque of the hall's board at (x, z) opens the scene; the scene's arrow leads back.
    template <class T> T* Enter(float x, float z, const wchar_t* scene)
    {
        ClickAt(x, z);
        AwaitScene(scene);
        return dynamic_cast<T*>(Level());
    }
    void BackToHall()
    {
        ClickAt(460.0f, 0.0f);
        AwaitScene(L"Back_10.xml");
    }
};
} // namespace

TEST_F(EffectLevelsInStory, EachPlaqueLeadsToItsSceneWhoseScriptsDriveItsEffect)
{
    PlayToHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_34* cellar = Enter<CLevel_34>(-270.0f, 260.0f, L"Back_34.xml");
    ASSERT_NE(cellar, nullptr) << mLog.Text();
    ClickAt(-120.0f, 60.0f);
    Seconds(1.2f);
    EXPECT_EQ(cellar->GetMode(), CLevel_34::SHAKING_UP) << "the bell";
    Seconds(3.0f);
    EXPECT_EQ(cellar->GetMode(), CLevel_34::STILL) << "calm after three seconds and one more";
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    // The storm and its twin.
    for (const auto& [x, scene] : {std::pair{-180.0f, L"Back_35.xml"}, std::pair{0.0f, L"Back_35_1.xml"}})
    {
        SCOPED_TRACE(scene);
        CLevel_35* pass = Enter<CLevel_35>(x, 260.0f, scene);
        ASSERT_NE(pass, nullptr);
        int gusts = 0;
        for (int i = 0, current = -1; i < 400; ++i)
        {
            Frame();
            gusts += pass->GetCurrent() >= 0 && current < 0;
            current = pass->GetCurrent();
        }
        EXPECT_GE(gusts, 1);
        BackToHall();
        ASSERT_FALSE(HasFatalFailure());
    }

    CLevel_6* flooded = Enter<CLevel_6>(-90.0f, 340.0f, L"Back_6.xml");
    ASSERT_NE(flooded, nullptr);
    ClickAt(180.0f, -200.0f);
    EXPECT_EQ(flooded->GetShownKey(), 1) << "the third key";
    ClickAt(380.0f, 120.0f);
    EXPECT_EQ(flooded->GetShownKey(), CLevel_6::kNoKey) << "the fire";
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_37_Hog* corner = Enter<CLevel_37_Hog>(180.0f, 260.0f, L"Back_37_Hog.xml");
    ASSERT_NE(corner, nullptr);
    ClickAt(-250.0f, -110.0f);
    EXPECT_EQ(corner->IsCarried(), 1) << "the match";
    ClickAt(250.0f, -60.0f);
    EXPECT_EQ(corner->IsCarried(), 0) << "the lamp";
    EXPECT_EQ(mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"H37_Spicka_lampada"), 1);
    ClickAt(-250.0f, -110.0f);
    EXPECT_EQ(corner->IsCarried(), 0) << "no flame once the lamp burns";
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_19* observatory = Enter<CLevel_19>(-270.0f, 300.0f, L"Back_19.xml");
    ASSERT_NE(observatory, nullptr);
    EXPECT_EQ(observatory->IsGliding(), 1) << "the first visit glides in";
    Seconds(2.2f);
    EXPECT_EQ(observatory->IsGliding(), 0);
    EXPECT_FLOAT_EQ(observatory->GetScale(), 1.0f);
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(AllComplaints(), "");
}

// The lightning scene is left by its arrow, clear of the panel, and ends on its crystal; the
// ventilator's switch, a click task of its close-up, starts the dark sequence.
TEST_F(EffectLevelsInStory, TheLightningEndsOnItsCrystalAndTheVentilatorsSwitchDarkensItsRoom)
{
    PlayToHall();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_NE(Enter<CLevel_4_MG2>(-360.0f, 340.0f, L"Back_4_MG2.xml"), nullptr) << mLog.Text();
    ClickAt(430.0f, -200.0f);
    AwaitScene(L"Back_10.xml");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Enter<CLevel_4_MG2>(-360.0f, 340.0f, L"Back_4_MG2.xml"), nullptr);
    Seconds(1.5f);
    ClickAt(0.0f, -150.0f);
    AwaitScene(L"Back_10.xml");
    ASSERT_FALSE(HasFatalFailure());

    auto* ventilator = OpenRegionByPlaque<CRegion_15_4>(37);
    ASSERT_NE(ventilator, nullptr) << mLog.Text();
    EXPECT_EQ(ventilator->GetStage(), 0);
    // The close-up stands 50 units up the screen.
    ClickAt(0.0f, -90.0f);
    EXPECT_EQ(ventilator->IsDark(), 1) << "the switch";
    // The dark loops fade in over two seconds and out again; then the pig can be found.
    Seconds(4.0f);
    EXPECT_EQ(ventilator->GetStage(), CRegion_15_4::kDone);
    EXPECT_EQ(Task(L"B15_R4_take_pig"), 1);
    CloseRegion();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(AllComplaints(), "");
}
