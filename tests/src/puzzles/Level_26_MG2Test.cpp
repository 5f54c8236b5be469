// The mirrors and light rays: a release on a mirror turns it back a state and the light reaches the
// crystal (the completion once, the fade two seconds later); a state without a ray stops the light;
// a ray at its full length tests no more; small frames keep the light; the skip (once); a broken
// file; the rays drawn along their way; queries, a return, and a return after the story's win.
#include "src/puzzles/Level_26_MG2.h"

#include "engine/objects/TriangleObject3D.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>

namespace
{
using merrow::test::SPiece;
constexpr float kHalfPi = 1.5707964f;

// The source at the origin shines along +x; mirror 1 (hit at (146, -2)) stands in its way. In its
// start state 0 it sends the light up, in state 3 down onto the crystal (hit at (144, -300)), in
// state 2 back along -x, in state 1 nowhere. Mirror 2 stands far off to the left, unlit.
constexpr const char* kMirrors = R"(<MirrorsInfo IncomingRayAng="0" facRaySpeed="500" MountX="0" MountZ="0">
  <Mirror ModelName0="S_M1_0" ModelName1="S_M1_1" ModelName2="S_M1_2" ModelName3="S_M1_3"
          Ang0="1.5707964" Ang1="99" Ang2="3.1415927" Ang3="-1.5707964" HitModelName="T_Mirror1"
          State="0" WinState="3"/>
  <Mirror ModelName0="S_M2_0" HitModelName="T_Mirror2" State="2" WinState="1"/>
</MirrorsInfo>)";

class Mirrors : public merrow::test::PuzzleFixture
{
protected:
    Mirrors()
    {
        WriteScene("Level", "Back_26_MG2",
                   {{"S_B26Back", "", -480, -360},
                    {"A_Luch_04", "", -400, 300},
                    {"S_M1_0", "T_Mirror1", 146, -2},
                    {"S_M1_1", "", 166, 40},
                    {"S_M1_2", "", 186, 40},
                    {"S_M1_3", "", 206, 40},
                    {"S_Zerkalo1_01", "", 146, 60},
                    {"S_Zerkalo1_02", "", 166, 60},
                    {"S_Zerkalo1_03", "", 186, 60},
                    {"S_Zerkalo1_04", "", 206, 60},
                    {"S_M2_0", "T_Mirror2", -300, 200},
                    {"S_Zerkalo2_01", "", -300, 240},
                    {"S_Zerkalo2_02", "", -280, 240},
                    {"S_Zerkalo2_03", "", -260, 240},
                    {"S_Zerkalo2_04", "", -240, 240},
                    {"S_Crystal", "TM_B26MG2Luch04", 144, -300}});
        Write("Data/Animation/a_b26_mg2_mirrors_info.xml", kMirrors);
        game = &Open<CLevel_26_MG2>("Level", "Back_26_MG2.xml");
        Start();
    }
    void Run(const wchar_t* action) { game->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    CLevel_26_MG2::CMirror& First() { return game->Mirror(0); }

    merrow::test::TObserved<CLevel_26_MG2>* game = nullptr;
};
} // namespace

TEST_F(Mirrors, AReleaseOnTheMirrorSendsTheLightToTheCrystalAndTheRaysFadeOut)
{
    ASSERT_EQ(game->MirrorCount(), 2);
    EXPECT_TRUE(game->IsActive());
    Wait(0.5f);
    EXPECT_TRUE(First().IsLit());
    EXPECT_FALSE(game->Mirror(1).IsLit());
    EXPECT_FALSE(game->Crystal().IsLit());
    // The press alone does nothing; the release turns the mirror.
    const auto [x, z] = PointOn("T_Mirror1");
    MoveTo(x, z);
    Button(true);
    Frame();
    EXPECT_EQ(Look(), L"cur_click");
    EXPECT_EQ(First().State(), 0);
    Button(false);
    Frame();
    EXPECT_EQ(First().State(), 3);
    EXPECT_EQ(SoundCount(L"26_Povorachivaem_zerkalo"), 1);
    Wait(1.0f);
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(game->Ran(L"a_Back_26_MG2_complete"), 1);
    EXPECT_EQ(game->FadeLevel(), 0.0f);
    // A second of pause, a second of fading.
    Wait(1.1f);
    EXPECT_GT(game->FadeLevel(), 0.0f);
    EXPECT_LT(game->FadeLevel(), 1.0f);
    Wait(1.0f);
    EXPECT_EQ(game->FadeLevel(), 1.0f);
    // Solved: the mirrors take no more clicks, nothing runs again.
    ClickOn("T_Mirror1");
    Run(L"a_skip");
    Wait(0.5f);
    EXPECT_EQ(First().State(), 3);
    EXPECT_EQ(game->Ran(L"a_Back_26_MG2_complete"), 1);
    EXPECT_EQ(KeyCount(L"B26_MG2"), 0);
}

TEST_F(Mirrors, EachReleaseTurnsTheMirrorBackAState)
{
    for (int want : {3, 2, 1, 0, 3})
    {
        ClickOn("T_Mirror1");
        EXPECT_EQ(First().State(), want);
    }
    // Out of range a state is not taken, and the ray starts again all the same.
    Wait(0.5f);
    ASSERT_GT(First().Ray().Length(), 0.0f);
    for (int bad : {-1, 4})
    {
        First().SetState(bad);
        EXPECT_EQ(First().State(), 3);
        EXPECT_EQ(First().Ray().Length(), 0.0f);
    }
}

TEST_F(Mirrors, AStateWithoutARayStopsTheLightAtTheMirror)
{
    ClickOn("T_Mirror1");
    ClickOn("T_Mirror1");
    ClickOn("T_Mirror1");
    ASSERT_EQ(First().State(), 1);
    Wait(3.0f);
    EXPECT_TRUE(First().IsLit());
    EXPECT_FALSE(First().Ray().HasRay());
    EXPECT_EQ(First().Ray().Length(), 0.0f);
    EXPECT_FALSE(game->IsSolved());
    // Lit, the mirror shows its state's glow; no ray is drawn from it.
    const auto drawn = Drawn(Draw());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "S_Zerkalo1_02"), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "S_Zerkalo1_01"), 0);
    // The state model, then its hover overlay; no other state's model.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "S_M1_1"), 2);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "S_M1_0"), 0);
}

TEST_F(Mirrors, ARayAtItsFullLengthTestsNoMore)
{
    // State 0 sends the light up, where nothing stands: the ray stops at 1000.
    Wait(3.0f);
    EXPECT_EQ(First().Ray().Length(), CLevel_26_MG2::kMaxLength);
    // The crystal moved under the ray's end is not lit while the ray keeps its length.
    auto* crystal = game->Crystal().HitObject();
    ASSERT_NE(crystal, nullptr);
    // The end stands at (146, 998); at 995 the growing ray will reach it again.
    crystal->SetPosition3D({145.5f, 0.0f, 990.5f});
    ASSERT_TRUE(game->Crystal().HitTest(First().Ray().End()));
    Wait(0.5f);
    EXPECT_FALSE(game->IsSolved());
    // Turned away and back (four releases), the ray grows again and finds it.
    for (int i = 0; i < 4; ++i)
        ClickOn("T_Mirror1");
    Wait(2.5f);
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(game->Ran(L"a_Back_26_MG2_complete"), 1);
}

TEST_F(Mirrors, FramesShorterThanTheStepKeepTheLight)
{
    // Steps of exactly 0.01 s leave nothing over.
    Wait(0.5f, 0.01f);
    ASSERT_TRUE(First().IsLit());
    const float length = First().Ray().Length();
    for (float dt : {0.004f, 0.005f})
    {
        Frame(dt);
        EXPECT_TRUE(First().IsLit()) << dt;
        EXPECT_EQ(First().Ray().Length(), length) << dt;
    }
    // Together the two reach a step: it is taken once.
    Frame(0.002f);
    EXPECT_TRUE(First().IsLit());
    EXPECT_NEAR(First().Ray().Length(), length + 5.0f, 1e-3f);
    // Five steps in one frame: the light is put out once, before them, and found again.
    Frame(0.05f);
    EXPECT_TRUE(First().IsLit());
    EXPECT_NEAR(First().Ray().Length(), length + 30.0f, 1e-2f);
}

TEST_F(Mirrors, TheSkipTurnsTheMirrorsOnceAndTheLightSolvesIt)
{
    Run(L"a_skip");
    EXPECT_EQ(First().State(), 3);
    EXPECT_EQ(game->Mirror(1).State(), 1);
    EXPECT_FALSE(game->IsSolved()) << "the light has still to get there";
    // Turned away again, a second skip does nothing.
    ClickOn("T_Mirror1");
    Run(L"a_skip");
    EXPECT_EQ(First().State(), 2);
    Wait(2.0f);
    EXPECT_FALSE(game->IsSolved());
    // A new start may skip again.
    Start();
    Run(L"a_skip");
    Wait(1.5f);
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(game->Ran(L"a_Back_26_MG2_complete"), 1);
}

TEST_F(Mirrors, TheRaysAreDrawnAlongTheirWay)
{
    ClickOn("T_Mirror1");
    Wait(0.5f);
    ASSERT_TRUE(First().IsLit());
    // The source's ray stands at the source (y 200), the mirror's at its hit model.
    const auto at = [](const qelcore::SDrawRecord& d, float x, float y, float z)
    {
        return std::abs(d.world.m[3][0] - x) < 0.5f && std::abs(d.world.m[3][1] - y) < 0.5f &&
               std::abs(d.world.m[3][2] - z) < 0.5f;
    };
    const qelcore::SDrawRecord* source = nullptr;
    const qelcore::SDrawRecord* reflected = nullptr;
    const auto draws = Draw();
    for (const qelcore::SDrawRecord& d : draws)
        if (at(d, 0.0f, 200.0f, 0.0f))
            source = &d;
        else if (at(d, 146.0f, 0.0f, -2.0f))
            reflected = &d;
    ASSERT_NE(source, nullptr);
    ASSERT_NE(reflected, nullptr);
    // The model's x axis runs along the ray, as long as the ray over the model's length.
    const std::pair<const qelcore::SDrawRecord*, const CLevel_26_MG2::CRay*> rays[] = {
        {source, &game->SourceRay()}, {reflected, &First().Ray()}};
    for (const auto& [d, ray] : rays)
    {
        const float k = ray->Length() / CLevel_26_MG2::kRayModelLength;
        EXPECT_GT(k, 0.1f);
        EXPECT_NEAR(d->world.m[0][0], k * std::cos(ray->Angle()), 1e-3f);
        EXPECT_NEAR(d->world.m[0][2], k * std::sin(ray->Angle()), 1e-3f);
    }
    EXPECT_NEAR(First().Ray().Angle(), -kHalfPi, 1e-6f);
}

TEST_F(Mirrors, ABrokenFileGivesNoMirrors)
{
    const struct
    {
        const char* text;
        int logged;
    } cases[] = {{"<MirrorsInfo><Mirror", 1}, {"<Other/>", 0}};
    for (const auto& c : cases)
    {
        Write("Data/Animation/a_b26_mg2_mirrors_info.xml", c.text);
        const std::size_t before = log.Count("Some error occurred when trying to read");
        LeaveAndReturn();
        EXPECT_EQ(game->MirrorCount(), 0) << c.text;
        const int count = static_cast<int>(log.Count("Some error occurred when trying to read") - before);
        EXPECT_EQ(count, c.logged) << c.text;
        // The settings of the last good reading stay: the source still shines along +x.
        EXPECT_EQ(game->RaySpeed(), 500.0f);
        Wait(0.3f);
        EXPECT_NEAR(game->SourceRay().Length(), 150.0f, 6.0f);
        Draw();
    }
}

TEST_F(Mirrors, AReturnRebuildsFromTheFileAndAStoryWinShowsItSolved)
{
    ClickOn("T_Mirror1");
    for (const wchar_t* name : {L"a_back_start", L"a_skip"})
        EXPECT_EQ(game->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(First().State(), 3);
    Wait(0.2f);
    LeaveAndReturn();
    ASSERT_EQ(game->MirrorCount(), 2);
    EXPECT_EQ(First().State(), 0);
    EXPECT_EQ(game->Mirror(1).State(), 2);
    EXPECT_EQ(game->SourceRay().Length(), 0.0f);
    EXPECT_TRUE(game->IsActive());
    // The story remembers the win: the solved arrangement, inert and faded.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"b26_mg2_fake_game_complete", 1);
    LeaveAndReturn();
    EXPECT_FALSE(game->IsActive());
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(First().State(), 3);
    EXPECT_EQ(game->FadeLevel(), 1.0f);
    ClickOn("T_Mirror1");
    Wait(1.0f);
    EXPECT_EQ(First().State(), 3);
    EXPECT_EQ(game->SourceRay().Length(), 0.0f);
    EXPECT_EQ(game->Ran(L"a_Back_26_MG2_complete"), 0);
}

TEST_F(Mirrors, TheSampleSceneLeadsTheLightToItsCrystal)
{
    const std::size_t errors = log.Count("class=\"error\"");
    UseSampleGame();
    auto& sample = Open<CLevel_26_MG2>("Level", "Back_26_MG2.xml");
    game = &sample;
    Start();
    ASSERT_EQ(sample.MirrorCount(), 3) << log.Text();
    // Each mirror turned back from its start state to its win state, by releases over it.
    for (int m = 0; m < 3; ++m)
    {
        CLevel_26_MG2::CMirror& mirror = sample.Mirror(m);
        const auto at = mirror.HitObject()->GetPosition3D();
        while (mirror.State() != mirror.WinState())
            ClickAt(at.x, at.z);
    }
    Wait(4.0f);
    EXPECT_EQ(sample.Ran(L"a_Back_26_MG2_complete"), 1) << log.Text();
    for (int m = 0; m < 3; ++m)
        EXPECT_TRUE(sample.Mirror(m).IsLit()) << m;
    EXPECT_EQ(log.Count("class=\"error\""), errors) << log.Text();
}

// The episode asks every scene it holds for an action it does not know, so a start may be heard
// by a scene whose objects are not loaded.
TEST_F(Mirrors, AStartHeardWhileNotLoadedComplainsOfNothing)
{
    CLevel_26_MG2 other;
    other.SetName(L"Back_26_MG2.xml");
    ASSERT_EQ(other.LoadBack(L"Data\\Level\\Back_26_MG2.xml"), 1);
    const std::size_t errors = log.Count("class=\"error\"");
    other.RunActionE(L"a_back_start", ACTION_RUN_NORMAL, nullptr, -1);
    other.UpdateScene(0.5f, &cursor);
    EXPECT_EQ(log.Count("class=\"error\""), errors) << log.Text();
    ASSERT_EQ(other.MirrorCount(), 2);
    // Loaded and started, its pieces are found.
    ASSERT_EQ(other.Load(1), 1);
    other.RunActionE(L"a_back_start", ACTION_RUN_NORMAL, nullptr, -1);
    EXPECT_NE(other.Mirror(0).HitObject(), nullptr);
    EXPECT_NE(other.Mirror(0).GetPosition().x, 0.0f);
    // A model name the scene does not have is still reported.
    Write("Data/Animation/a_b26_mg2_mirrors_info.xml",
          R"(<MirrorsInfo><Mirror ModelName0="S_Nothing"/></MirrorsInfo>)");
    LeaveAndReturn();
    EXPECT_EQ(log.Count("S_Nothing"), 1u);
}
