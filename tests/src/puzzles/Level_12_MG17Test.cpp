// The torn parchment: every piece carried home wins once; a drop short of the snap stays on top; the
// top one of overlapping pieces is taken; a piece put down outside is pulled back by a drawn frame;
// pieces in place stay; the skip; the story flags at the start; queries and a return.
#include "src/puzzles/Level_12_MG17.h"

#include "engine/objects/StaticObject3D.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

std::pair<float, float> Home(int k)
{
    return {-250.0f + 100.0f * static_cast<float>(k % 6), 150.0f - 100.0f * static_cast<float>(k / 6)};
}
std::pair<float, float> Scatter(int k)
{
    const auto& s = CLevel_12_MG17::kScatter[static_cast<std::size_t>(k)];
    return {s[0], s[1]};
}

class Parchment : public merrow::test::PuzzleFixture
{
protected:
    Parchment()
    {
        std::vector<SPiece> pieces = {{"S_B12Back", "", -480, -360}};
        for (int k = 0; k < CLevel_12_MG17::kPieces; ++k)
        {
            char model[32], hit[32];
            std::snprintf(model, sizeof model, "S_Part_%.2d", k + 1);
            std::snprintf(hit, sizeof hit, "T_Part_%.2d", k + 1);
            pieces.push_back({model, hit, Home(k).first, Home(k).second});
        }
        WriteScene("Level", "Back_12_MG17", pieces);
        game = &Open<CLevel_12_MG17>("Level", "Back_12_MG17.xml");
        Start();
    }
    void Run(const wchar_t* action) { game->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // Picks the piece lying at (x, z) (its origin) and puts it down with its origin at (toX, toZ).
    void Carry(float x, float z, float toX, float toZ)
    {
        ClickAt(x + 2.0f, z + 2.0f);
        MoveTo(toX + 2.0f, toZ + 2.0f);
        Frame();
        ClickAt(toX + 2.0f, toZ + 2.0f);
    }
    void CarryHome(int k) { Carry(Scatter(k).first, Scatter(k).second, Home(k).first, Home(k).second); }

    merrow::test::TObserved<CLevel_12_MG17>* game = nullptr;
};
} // namespace

TEST_F(Parchment, EveryPieceCarriedHomeWinsOnce)
{
    Run(L"a_start_mg_b12mg17pergament");
    for (int k = 0; k < CLevel_12_MG17::kPieces; ++k)
    {
        CarryHome(k);
        EXPECT_TRUE(game->IsInPlace(k)) << k;
    }
    EXPECT_EQ(SoundCount(L"12_Berem_kusochek"), CLevel_12_MG17::kPieces);
    EXPECT_EQ(SoundCount(L"12_Kladem_kusochek"), CLevel_12_MG17::kPieces);
    EXPECT_EQ(KeyCount(L"B12_MG17"), 1);
    EXPECT_EQ(game->Ran(L"a_Back_12_MG17_complete"), 1);
    EXPECT_FALSE(game->IsActive());
    // Pieces in place stay, and nothing runs again.
    ClickAt(Home(3).first + 2.0f, Home(3).second + 2.0f);
    EXPECT_EQ(game->Carried(), -1);
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B12_MG17"), 1);
    EXPECT_EQ(game->Ran(L"a_Back_12_MG17_complete"), 1);
}

TEST_F(Parchment, ADropShortOfTheSnapStaysOnTopAndTheTopPieceIsTaken)
{
    Run(L"a_start_mg_b12mg17pergament");
    const auto [hx, hz] = Home(0);
    // 30 units off stays; 29 snaps.
    Carry(Scatter(0).first, Scatter(0).second, hx + 30.0f, hz);
    EXPECT_FALSE(game->IsInPlace(0));
    EXPECT_NEAR(game->Position(0).x, hx + 30.0f, 1e-3f);
    EXPECT_EQ(game->DrawOrder().back(), 0) << "put down last, drawn on top";
    // Piece 2 put down on piece 1: a click there takes piece 2, the one on top.
    Carry(Scatter(1).first, Scatter(1).second, 0.0f, 0.0f);
    Carry(Scatter(2).first, Scatter(2).second, 0.0f, 0.0f);
    ClickAt(2.0f, 2.0f);
    EXPECT_EQ(game->Carried(), 2);
    MoveTo(102.0f, 2.0f);
    Frame();
    ClickAt(102.0f, 2.0f);
    ClickAt(2.0f, 2.0f);
    EXPECT_EQ(game->Carried(), 1);
    ClickAt(2.0f, 2.0f);
    Carry(hx + 30.0f, hz, hx + 29.0f, hz);
    EXPECT_TRUE(game->IsInPlace(0));
    EXPECT_EQ(game->Position(0).x, hx) << "snapped onto its exact place";
    EXPECT_EQ(game->InPlaceCount(), 1);
}

TEST_F(Parchment, APiecePutDownOutsideIsPulledBackByADrawnFrame)
{
    Run(L"a_start_mg_b12mg17pergament");
    ClickAt(Scatter(4).first + 2.0f, Scatter(4).second + 2.0f);
    const struct
    {
        float x, z, wantX, wantZ;
    } cases[] = {{700, 500, 512, 384 - 30}, {-700, -500, -512, 200 - 384}};
    for (const auto& c : cases)
    {
        MoveTo(c.x + 2.0f, c.z + 2.0f);
        Frame();
        Draw();
        EXPECT_NEAR(game->GetStaticObject(L"S_Part_05")->GetPosition3D().x, c.wantX, 1e-3f);
        EXPECT_NEAR(game->GetStaticObject(L"S_Part_05")->GetPosition3D().z, c.wantZ, 1e-3f);
    }
    ClickAt(-700.0f, -500.0f);
    ASSERT_EQ(game->Carried(), -1);
    Draw();
    EXPECT_NEAR(game->Position(4).x, -512.0f, 1e-3f);
    EXPECT_NEAR(game->Position(4).z, 200.0f - 384.0f, 1e-3f);
    // It can be taken again where it is drawn.
    ClickAt(-512.0f + 2.0f, 200.0f - 384.0f + 2.0f);
    EXPECT_EQ(game->Carried(), 4);
}

TEST_F(Parchment, TheSkipFliesTheLoosePiecesHomeWithoutTheCompletion)
{
    Run(L"a_start_mg_b12mg17pergament");
    CarryHome(0);
    ClickAt(Scatter(1).first + 2.0f, Scatter(1).second + 2.0f);
    ASSERT_EQ(game->Carried(), 1);
    Run(L"a_skip");
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B12_MG17"), 1);
    EXPECT_FALSE(game->IsActive());
    Wait(0.3f);
    for (int k = 0; k < CLevel_12_MG17::kPieces; ++k)
    {
        EXPECT_TRUE(game->IsInPlace(k)) << k;
        EXPECT_EQ(game->GetStaticObject(L"S_Part_01")->GetPosition3D().x, Home(0).first);
    }
    EXPECT_EQ(game->Ran(L"a_Back_12_MG17_complete"), 0);
}

TEST_F(Parchment, TheStoryFlagsDecideTheStartAndAReturnScattersAgain)
{
    Run(L"a_start_mg_b12mg17pergament");
    CarryHome(0);
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"a_start_mg_b12mg17pergament"})
        EXPECT_EQ(game->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(KeyCount(L"B12_MG17"), 0);
    EXPECT_TRUE(game->IsActive());
    // Away and back: scattered again, inactive until the scripts start it.
    LeaveAndReturn();
    EXPECT_FALSE(game->IsActive());
    for (int k = 0; k < CLevel_12_MG17::kPieces; ++k)
    {
        EXPECT_FALSE(game->IsInPlace(k)) << k;
        EXPECT_EQ(game->Position(k).x, Scatter(k).first) << k;
    }
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B12MG17Active", 1);
    LeaveAndReturn();
    EXPECT_TRUE(game->IsActive());
    // Completed in the story: every piece at home, nothing to play.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B12MG17Completed", 1);
    LeaveAndReturn();
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(game->InPlaceCount(), CLevel_12_MG17::kPieces);
    EXPECT_EQ(game->GetStaticObject(L"S_Part_07")->GetPosition3D().x, Home(6).first);
}

TEST_F(Parchment, TheSampleSceneIsPutTogether)
{
    UseSampleGame();
    auto& sample = Open<CLevel_12_MG17>("Level", "Back_12_MG17.xml");
    game = &sample;
    // The places are the sample's models' own.
    std::vector<qelmath::Vec3<float>> homes;
    for (int k = 0; k < CLevel_12_MG17::kPieces; ++k)
    {
        wchar_t name[32];
        std::swprintf(name, 32, L"S_Part_%.2d", k + 1);
        ASSERT_NE(sample.GetStaticObject(name), nullptr);
        homes.push_back(sample.GetStaticObject(name)->GetPosition3D());
    }
    Start();
    Run(L"a_start_mg_b12mg17pergament");
    // The sample's pieces overlap where they lie: the top one first.
    for (int k = CLevel_12_MG17::kPieces - 1; k >= 0; --k)
        Carry(Scatter(k).first, Scatter(k).second, homes[static_cast<std::size_t>(k)].x,
              homes[static_cast<std::size_t>(k)].z);
    EXPECT_EQ(sample.Ran(L"a_Back_12_MG17_complete"), 1) << log.Text();
    EXPECT_EQ(KeyCount(L"B12_MG17"), 1);
}
