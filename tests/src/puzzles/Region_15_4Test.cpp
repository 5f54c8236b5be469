// The ventilator's close-up: the dark sequence's timeline (two seconds in, the still picture, half
// a second out, the find task), a close in the middle with and without the pig taken, queries and a
// return. The videos themselves are not in the written scene: the hook then leaves every entry to
// the base.
#include "src/puzzles/Region_15_4.h"

#include "engine/video/VideoObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/TutorialFixture.h"

namespace
{
class Ventilator : public merrow::test::PuzzleFixture
{
protected:
    Ventilator()
    {
        WriteScene("Regions", "Back_15_reg_4", {{"S_R154_back", "", -300.0f, -200.0f}});
        region = &Open<CRegion_15_4>("Regions", "Back_15_reg_4.xml");
        Start();
    }
    void Run(const wchar_t* action) { region->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }

    merrow::test::TObserved<CRegion_15_4>* region = nullptr;
};

TEST_F(Ventilator, TheDarkSequenceFadesInShowsTheStillFadesOutAndOpensTheFind)
{
    Wait(1.0f);
    EXPECT_EQ(region->GetDarkAlpha(), 0.0f) << "dark before the story asked";
    Run(L"B15_R4_start_dark_video");
    constexpr float dt = 1.0f / 60.0f;
    float t = 0.0f, still = -1.0f, find = -1.0f;
    for (; t < 5.0f && find < 0.0f; t += dt)
    {
        Frame(dt);
        if (still < 0.0f && region->Ran(L"B15_R4_show_static") == 1)
        {
            still = t;
            EXPECT_EQ(region->GetStage(), CRegion_15_4::kFadingOut);
            EXPECT_EQ(region->GetDarkAlpha(), 1.0f);
        }
        if (region->Ran(L"B15_R4_open_find") == 1)
            find = t;
    }
    EXPECT_NEAR(still, 2.0f, 2 * dt);
    EXPECT_NEAR(find - still, 0.5f, 2 * dt);
    EXPECT_EQ(region->GetStage(), CRegion_15_4::kDone);
    EXPECT_EQ(region->IsDark(), 0);
    Wait(3.0f);
    EXPECT_EQ(region->Ran(L"B15_R4_show_static"), 1);
    EXPECT_EQ(region->Ran(L"B15_R4_open_find"), 1);
    // The light loops stay off until the next start.
    LeaveAndReturn();
    EXPECT_EQ(region->GetStage(), CRegion_15_4::kFadingIn);
    EXPECT_EQ(region->GetDarkAlpha(), 0.0f);
}

TEST_F(Ventilator, ClosingInTheMiddleStopsTheSequenceAndRunsBothScriptsOnlyWithThePig)
{
    Run(L"B15_R4_start_dark_video");
    Wait(1.0f);
    Run(L"close_region");
    EXPECT_EQ(region->IsDark(), 0);
    Wait(3.0f);
    EXPECT_EQ(region->Ran(L"B15_R4_show_static"), 0);
    EXPECT_EQ(region->Ran(L"B15_R4_open_find"), 0);

    mCurrentProfile.LogicInfo.SetSimple(L"find", SSadanieSimple{L"B15_R4_take_pig", 1, L""});
    ASSERT_EQ(mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B15_R4_take_pig"), 1);
    Run(L"close_region");
    EXPECT_EQ(region->Ran(L"B15_R4_show_static"), 1);
    EXPECT_EQ(region->Ran(L"B15_R4_open_find"), 1);
    // A query changes nothing.
    EXPECT_EQ(region->OnAction(L"B15_R4_start_dark_video", ACTION_RUN_QUERY), 1);
    EXPECT_EQ(region->IsDark(), 0);
}

class VentilatorSample : public merrow::test::PuzzleFixture
{
};

// The sample's close-up: its four loops are video objects, and the switch's dark sequence runs.
TEST_F(VentilatorSample, TheSamplesLoopsAreVideosAndTheSequenceRuns)
{
    UseSampleGame();
    auto& scene = Adopt(std::unique_ptr<CBaseRegion>(CreateRegionByFile(L"back_15_reg_4.xml")), "Regions",
                        "Back_15_reg_4.xml");
    auto* region = dynamic_cast<CRegion_15_4*>(&scene);
    ASSERT_NE(region, nullptr);
    Start();
    for (const wchar_t* name :
         {L"A_VideoLigth", L"A_VideoVentilatorLight", L"A_VideoDark", L"A_VideoVentilatorDark"})
        EXPECT_NE(dynamic_cast<qelgame::CVideoObject3D*>(scene.GetPointObject(name)), nullptr)
            << std::string(name, name + std::wcslen(name));
    scene.RunActionE(L"B15_R4_start_dark_video", ACTION_RUN_NORMAL, nullptr, -1);
    Wait(2.6f);
    EXPECT_EQ(region->GetStage(), CRegion_15_4::kDone);
    Draw();
    EXPECT_EQ(log.Count("Invalid dynamic cast"), 0u) << log.Text();
}
} // namespace
