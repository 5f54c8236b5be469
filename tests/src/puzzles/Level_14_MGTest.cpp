// The magnet: carried over the nail it catches it, the nail slides up onto it and the win runs once;
// how it is put down again; the screen clamp; the skip before the start; the nail spot's actions;
// queries and a return.
#include "src/puzzles/Level_14_MG.h"

#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "tests/src/puzzles/PuzzleFixture.h"

namespace
{
using merrow::test::SPiece;

class Magnet : public merrow::test::PuzzleFixture
{
protected:
    Magnet()
    {
        WriteScene("Level", "Back_14_MG",
                   {{"S_B14Back", "", -480, -360},
                    {"A_Mognit", "T_Magnit", -300, -100},
                    {"S_Gvozd_01", "T_Gvozd_01", 200, 0},
                    {"", "TFP_B14Gvozd", 300, -150}});
        game = &Open<CLevel_14_MG>("Level", "Back_14_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { game->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    qelmath::Vec3<float> MagnetAt() { return game->GetStaticObject(L"A_Mognit")->GetPosition3D(); }
    qelmath::Vec3<float> NailAt() { return game->GetStaticObject(L"S_Gvozd_01")->GetPosition3D(); }
    // Picked up by a click: the pointer 2 units right of and above the magnet's origin.
    void PickUp()
    {
        ClickOn("T_Magnit");
        ASSERT_TRUE(game->IsCarried());
    }
    // Carried so that the magnet's origin stands at (x, z).
    void CarryTo(float x, float z)
    {
        MoveTo(x + 2.0f, z + 2.0f);
        Frame();
    }

    merrow::test::TObserved<CLevel_14_MG>* game = nullptr;
};
} // namespace

TEST_F(Magnet, CarriedOverTheNailItCatchesItAndWinsOnce)
{
    Run(L"Level_14_MG_Start");
    PickUp();
    CarryTo(0.0f, 50.0f);
    EXPECT_NEAR(MagnetAt().x, 0.0f, 1e-3f);
    EXPECT_NEAR(MagnetAt().z, 50.0f, 1e-3f);
    EXPECT_FALSE(game->IsCaught());
    // Over the nail's hit model: caught 100 units below the magnet.
    CarryTo(203.0f, 3.0f);
    EXPECT_TRUE(game->IsCaught());
    EXPECT_TRUE(game->IsNailDrawn());
    EXPECT_EQ(SoundCount(L"14_K_magnitu_chto-to_prikleilos"), 1);
    EXPECT_NEAR(NailAt().z, 3.0f - CLevel_14_MG::kCatchDrop + 100.0f * 5.0f / 60.0f, 0.5f);
    EXPECT_EQ(game->GetPhase(), CLevel_14_MG::kPlaying);
    // The nail slides up in 0.2 s (its slide ends exactly on the magnet), only then the win.
    CarryTo(150.0f, 60.0f);
    Wait(0.1f);
    EXPECT_EQ(game->Ran(L"a_Back_14_MG_complete"), 0);
    Wait(0.15f);
    EXPECT_EQ(game->GetPhase(), CLevel_14_MG::kSolved);
    EXPECT_EQ(game->Ran(L"a_Back_14_MG_complete"), 1);
    EXPECT_EQ(SoundCount(L"14_K_magnitu_chto-to_prikleilos"), 1);
    // The magnet registers no mini-game; nothing runs again.
    Wait(1.0f);
    ClickAt(150.0f, 60.0f);
    EXPECT_EQ(game->Ran(L"a_Back_14_MG_complete"), 1);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(Magnet, ASecondClickOrARightClickAnywherePutsItDown)
{
    Run(L"Level_14_MG_Start");
    const struct
    {
        const char* what;
        bool right;
        float x, z;
    } drops[] = {
        {"a click on the carried magnet", false, -100.0f, -50.0f},
        {"a right click on it", true, -100.0f, 100.0f},
        {"a right click anywhere", true, 400.0f, 300.0f},
    };
    for (const auto& d : drops)
    {
        const auto [px, pz] = std::pair{MagnetAt().x + 2.0f, MagnetAt().z + 2.0f};
        ClickAt(px, pz);
        ASSERT_TRUE(game->IsCarried()) << d.what;
        CarryTo(-100.0f, d.z);
        const qelmath::Vec3<float> at = MagnetAt();
        MoveTo(d.right ? d.x : at.x + 2.0f, d.right ? d.z : at.z + 2.0f);
        Button(true, d.right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
        Frame();
        Button(false, d.right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
        Frame();
        EXPECT_FALSE(game->IsCarried()) << d.what;
        MoveTo(0.0f, 0.0f);
        Frame();
        EXPECT_NEAR(MagnetAt().x, -100.0f, 1e-3f) << d.what;
        EXPECT_NEAR(MagnetAt().z, d.z, 1e-3f) << d.what;
    }
    // A right click with nothing carried picks nothing up.
    ClickAt(MagnetAt().x + 2.0f, MagnetAt().z + 2.0f);
    EXPECT_TRUE(game->IsCarried());
}

TEST_F(Magnet, ADrawnFrameKeepsItOnTheScreen)
{
    Run(L"Level_14_MG_Start");
    PickUp();
    const struct
    {
        float x, z, wantX, wantZ;
    } cases[] = {{700, 500, 512, 384 - 30}, {-700, -500, -512, -(384 - 200)}, {100, 100, 100, 100}};
    for (const auto& c : cases)
    {
        CarryTo(c.x, c.z);
        Draw();
        EXPECT_NEAR(MagnetAt().x, c.wantX, 1e-3f) << c.x << "," << c.z;
        EXPECT_NEAR(MagnetAt().z, c.wantZ, 1e-3f) << c.x << "," << c.z;
        EXPECT_NEAR(game->GetTriangleObject(L"T_Magnit")->GetPosition3D().x, c.wantX, 1e-3f);
    }
}

TEST_F(Magnet, TheSkipBeforeTheStartStillFliesToTheNailAndWins)
{
    Run(L"a_skip");
    // A third of a second of flight, then the catch.
    Wait(0.3f);
    EXPECT_FALSE(game->IsCaught());
    Wait(0.1f);
    EXPECT_TRUE(game->IsCaught());
    EXPECT_NEAR(MagnetAt().x, 200.0f, 1e-3f);
    EXPECT_NEAR(MagnetAt().z, 0.0f, 1e-3f);
    Wait(0.3f);
    EXPECT_EQ(game->Ran(L"a_Back_14_MG_complete"), 1);
    // A return starts over: idle, nothing caught, the magnet where the file puts it.
    LeaveAndReturn();
    EXPECT_EQ(game->GetPhase(), CLevel_14_MG::kIdle);
    EXPECT_FALSE(game->IsCaught());
    EXPECT_NEAR(MagnetAt().x, -300.0f, 1e-3f);
    ClickOn("T_Magnit");
    EXPECT_FALSE(game->IsCarried()) << "idle until the scripts start it";
}

TEST_F(Magnet, TheNailSpotAsksTheScriptsWhileTheYokeIsTaken)
{
    const auto [x, z] = PointOn("TFP_B14Gvozd");
    MoveTo(x, z);
    Frame();
    EXPECT_EQ(game->Ran(L"B14_MG_check_gvozd_on_cursor"), 0);
    mCurrentProfile.LogicInfo.SetSimpleState(L"mouse", L"B14YarmoKysok", 1);
    Wait(0.05f);
    EXPECT_EQ(game->Ran(L"B14_MG_check_gvozd_on_cursor"), 3) << "every frame over the spot";
    ClickAt(x, z);
    EXPECT_EQ(game->Ran(L"B14_MG_show_tip"), 0);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B14_MG_gvozd_on_cursor", 1);
    ClickAt(x, z);
    EXPECT_EQ(game->Ran(L"B14_MG_show_tip"), 1);
    // Queries change nothing.
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"Level_14_MG_Start", L"b28_mg2_find_quest"})
        EXPECT_EQ(game->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(game->GetPhase(), CLevel_14_MG::kIdle);
}

TEST_F(Magnet, TheSampleSceneCatchesTheNailWithItsEffect)
{
    UseSampleGame();
    // The game's emitter list, which the ripples' effect names.
    core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml");
    auto& sample = Open<CLevel_14_MG>("Level", "Back_14_MG.xml");
    Start();
    game = &sample;
    Run(L"Level_14_MG_Start");
    const qelmath::Vec3<float> start = MagnetAt();
    ClickAt(start.x + 2.0f, start.z + 2.0f);
    ASSERT_TRUE(sample.IsCarried());
    const qelmath::Vec3<float> nail = sample.GetTriangleObject(L"T_Gvozd_01")->GetPosition3D();
    CarryTo(nail.x, nail.z);
    ASSERT_TRUE(sample.IsCaught());
    auto* effect = dynamic_cast<ParticleEngine::CParticleEffect*>(sample.GetPointObject(L"part_Krygi"));
    ASSERT_NE(effect, nullptr) << log.Text();
    EXPECT_NEAR(effect->GetPosition3D().x, nail.x + CLevel_14_MG::kEffectOffsetX, 1e-3f);
    EXPECT_NEAR(effect->GetPosition3D().z, nail.z - CLevel_14_MG::kCatchDrop, 1e-3f);
    Wait(0.3f);
    EXPECT_EQ(sample.Ran(L"a_Back_14_MG_complete"), 1) << log.Text();
}
