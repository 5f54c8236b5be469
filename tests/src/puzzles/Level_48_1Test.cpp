// The debris pile: flicking the pieces off the key's points wins once; a flick needs more than five
// units of motion, takes the lowest-numbered piece under the pointer, is capped on x and z and never
// moves a piece up or down the screen; the ten neighbour nudges of a run; the skip; the return after
// the key was freed; queries; the sample's own scene.
#include "src/puzzles/Level_48_1.h"

#include "engine/base/GameRand.h"
#include "engine/objects/BaseGeometryObject.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

constexpr int kCluster = 8;   // pieces 08..13 lie close together
constexpr int kLonePair = 14; // pieces 14 and 15 lie side by side, far from the others

int Record(int number)
{
    return CLevel_48_1::kPieces - number;
}

// Where the written scene puts piece n (its triangle's corner).
std::pair<float, float> Place(int n)
{
    // Pieces 01..04 lie on the key's points, each with the point 2 units inside.
    if (n <= 4)
    {
        const auto& p = CLevel_48_1::kKeyPoints[static_cast<std::size_t>(n - 1)];
        return {p[0] - 2.0f, p[1] - 2.0f};
    }
    if (n == 6 || n == 7)
        return {-100.0f, 250.0f};
    if (n >= kCluster && n < kCluster + 6)
        return {15.0f * static_cast<float>((n - kCluster) % 3),
                200.0f + 15.0f * static_cast<float>((n - kCluster) / 3)};
    if (n == kLonePair || n == kLonePair + 1)
        return {300.0f + 10.0f * static_cast<float>(n - kLonePair), 0.0f};
    return {100.0f + 80.0f * static_cast<float>(n % 5), -350.0f + 80.0f * static_cast<float>(n / 5)};
}

class DebrisPile : public merrow::test::PuzzleFixture
{
protected:
    DebrisPile()
    {
        qelcore::GameSrand(7);
        std::vector<SPiece> pieces = {{"A_PuhLetaet_01", "", 480, 360}};
        for (int n = 1; n <= CLevel_48_1::kPieces; ++n)
        {
            char model[32], hit[32];
            std::snprintf(model, sizeof model, "S_Predmet_%.2d", n);
            std::snprintf(hit, sizeof hit, "T_Predmet_%.2d", n);
            pieces.push_back({model, hit, Place(n).first, Place(n).second});
        }
        WriteScene("Level", "Back_48_1", pieces);
        game = &Open<CLevel_48_1>("Level", "Back_48_1.xml");
        Start();
    }
    void Run(const wchar_t* action) { game->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // Presses at (x, z), moves the pointer by (dx, dz), releases: a frame each.
    void Flick(float x, float z, float dx, float dz)
    {
        MoveTo(x, z);
        Button(true);
        Frame();
        MoveTo(x + dx, z + dz);
        Frame();
        Button(false);
        Frame();
    }
    void FlickPiece(int number, float dx, float dz = 0.0f)
    {
        const auto at = game->Piece(Record(number)).pos;
        Flick(at.x + 2.0f, at.z + 2.0f, dx, dz);
    }
    qelmath::Vec3<float> ModelAt(int number)
    {
        wchar_t name[32];
        std::swprintf(name, 32, L"S_Predmet_%.2d", number);
        const auto* model = game->GetPointObject(name);
        return model ? model->GetPosition3D() : qelmath::Vec3<float>{0.0f, 0.0f, 0.0f};
    }
    // Flicks whatever lies on a key point away from the key, until the key is free.
    int FreeTheKey(float hand)
    {
        int flicks = 0;
        for (int round = 0; round < 20 && !game->IsDone(); ++round)
            for (const auto& p : CLevel_48_1::kKeyPoints)
            {
                if (game->IsDone())
                    break;
                Flick(p[0], p[1], p[0] > CLevel_48_1::kKeyX ? hand : -hand, 0.0f);
                ++flicks;
                Wait(0.2f);
            }
        return flicks;
    }

    merrow::test::TObserved<CLevel_48_1>* game = nullptr;
};
} // namespace

TEST_F(DebrisPile, FlickingThePiecesOffTheKeyWinsOnce)
{
    Wait(1.0f);
    EXPECT_TRUE(game->IsKeyCovered());
    EXPECT_EQ(game->Ran(L"a_Back_48_1_complete"), 0);
    FreeTheKey(20.0f);
    EXPECT_TRUE(game->IsDone());
    EXPECT_FALSE(game->IsKeyCovered());
    EXPECT_EQ(game->Ran(L"a_Back_48_1_complete"), 1);
    EXPECT_GT(SoundCount(L"48_Otodvigaem_predmety_1") + SoundCount(L"48_Otodvigaem_predmety_2") +
                  SoundCount(L"48_Otodvigaem_predmety_3") + SoundCount(L"48_Otodvigaem_predmety_4") +
                  SoundCount(L"48_Otodvigaem_predmety_5"),
              0);
    // Done: the pieces slide out, flicks do nothing and the completion does not run again.
    const auto before = game->Piece(Record(20)).pos;
    FlickPiece(20, 30.0f);
    Wait(1.5f);
    EXPECT_EQ(game->Piece(Record(20)).pos.x, before.x);
    EXPECT_EQ(game->Ran(L"a_Back_48_1_complete"), 1);
}

TEST_F(DebrisPile, AFlickNeedsMoreThanFiveUnitsAndIsCappedOnXAndZ)
{
    const struct
    {
        float dx, dz;
        bool flicks;
        float impulseX, impulseZ;
    } cases[] = {
        {3, 4, false, 0, 0},           // exactly 5 units
        {4, 4, true, 1200, 1200},      // just over
        {100, 100, true, 2500, 2500},  // a hard flick is capped
        {-100, -3, true, -2500, -900}, // each axis on its own
    };
    const int n = 20;
    for (const auto& c : cases)
    {
        LeaveAndReturn();
        const auto start = ModelAt(n);
        MoveTo(start.x + 2.0f, start.z + 2.0f);
        Button(true);
        Frame();
        MoveTo(start.x + 2.0f + c.dx, start.z + 2.0f + c.dz);
        Frame();
        const DebrisItem& piece = game->Piece(Record(n));
        EXPECT_EQ(piece.grabbed, !c.flicks) << "one grab gives one flick";
        EXPECT_EQ(piece.impulse.x, c.impulseX) << c.dx;
        EXPECT_EQ(piece.impulse.z, c.impulseZ) << c.dx;
        Button(false);
        Frame();
        EXPECT_FALSE(piece.grabbed);
        Wait(2.0f);
        const auto end = ModelAt(n);
        EXPECT_EQ(end.z, start.z) << "never up or down the screen";
        if (!c.flicks)
        {
            EXPECT_EQ(end.x, start.x);
        }
        else if (std::abs(c.impulseX) == 2500.0f)
        {
            EXPECT_NEAR(std::abs(end.x - start.x), 61.0f, 2.0f) << c.dx;
        }
        EXPECT_EQ(game->Piece(Record(n)).pos.x, end.x);
    }
}

TEST_F(DebrisPile, TheLowestNumberedPieceUnderThePointerIsTakenOneAtATime)
{
    const auto [x, z] = Place(6);
    MoveTo(x + 2.0f, z + 2.0f);
    Button(true);
    Frame();
    EXPECT_TRUE(game->Piece(Record(6)).grabbed);
    EXPECT_FALSE(game->Piece(Record(7)).grabbed);
    // The flick is the held piece's; the one beside it is nudged by a part of it.
    MoveTo(x + 22.0f, z + 2.0f);
    Frame();
    EXPECT_EQ(game->Piece(Record(6)).impulse.x, 2500.0f);
    EXPECT_GE(game->Piece(Record(7)).impulse.x, 0.1f * 2500.0f);
    EXPECT_LE(game->Piece(Record(7)).impulse.x, 0.45f * 2500.0f);
    EXPECT_EQ(game->NeighbourPushes(), 1);
    Button(false);
    Frame();
}

TEST_F(DebrisPile, TenNeighbourNudgesInAllThenFlicksMoveOnlyTheFlickedPiece)
{
    for (int n = kCluster; n < kCluster + 6 && game->NeighbourPushes() < CLevel_48_1::kNeighbourPushes; ++n)
    {
        FlickPiece(n, 6.0f);
        Wait(1.5f);
    }
    ASSERT_EQ(game->NeighbourPushes(), CLevel_48_1::kNeighbourPushes);
    // The budget is never renewed, not by a return either.
    for (int visit = 0; visit < 2; ++visit)
    {
        const auto beside = ModelAt(kLonePair + 1);
        const auto flicked = ModelAt(kLonePair);
        FlickPiece(kLonePair, -20.0f);
        Wait(1.5f);
        EXPECT_EQ(ModelAt(kLonePair + 1).x, beside.x) << visit;
        EXPECT_LT(ModelAt(kLonePair).x, flicked.x - 50.0f) << visit;
        EXPECT_EQ(game->NeighbourPushes(), CLevel_48_1::kNeighbourPushes);
        LeaveAndReturn();
    }
}

TEST_F(DebrisPile, TheSkipPushesThePiecesNearTheKeyAsideWithoutTheCompletion)
{
    Run(L"a_skip");
    EXPECT_TRUE(game->IsSkipped());
    EXPECT_TRUE(game->IsDone());
    Wait(2.0f);
    EXPECT_EQ(game->Ran(L"a_Back_48_1_complete"), 0);
    const struct
    {
        int number;
        float shift; // at least this far, with its sign
    } cases[] = {{1, -200}, {2, -200}, {3, 200}, {4, -200}};
    for (const auto& c : cases)
    {
        const float moved = ModelAt(c.number).x - Place(c.number).first;
        EXPECT_GT(moved * c.shift, c.shift * c.shift) << c.number;
        EXPECT_EQ(ModelAt(c.number).z, Place(c.number).second);
    }
    // Far from the key nothing moves, and no flick is taken.
    EXPECT_EQ(ModelAt(20).x, Place(20).first);
    FlickPiece(20, 30.0f);
    Wait(1.0f);
    EXPECT_EQ(ModelAt(20).x, Place(20).first);
    EXPECT_FALSE(game->IsKeyCovered());
}

TEST_F(DebrisPile, AReturnAfterTheKeyWasFreedShowsThePilePushedAside)
{
    for (const wchar_t* name : {L"a_back_start", L"a_skip"})
        EXPECT_EQ(game->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_FALSE(game->IsDone());
    FlickPiece(20, 30.0f);
    LeaveAndReturn();
    EXPECT_FALSE(game->IsDone());
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B48Klyuch", 1);
    LeaveAndReturn();
    EXPECT_TRUE(game->IsDone());
    const auto far = ModelAt(20);
    const struct
    {
        int number;
        float dx;
    } cases[] = {{1, -150}, {2, -150}, {3, 150}, {4, -150}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ModelAt(c.number).x, Place(c.number).first + c.dx) << c.number;
        EXPECT_EQ(ModelAt(c.number).z, Place(c.number).second) << c.number;
    }
    EXPECT_FALSE(game->IsKeyCovered());
    Wait(1.0f);
    EXPECT_EQ(ModelAt(20).x, far.x);
    EXPECT_EQ(game->Ran(L"a_Back_48_1_complete"), 0);
}

TEST_F(DebrisPile, TheSampleSceneIsFreedByFlicks)
{
    UseSampleGame();
    auto& sample = Open<CLevel_48_1>("Level", "Back_48_1.xml");
    game = &sample;
    Start();
    Wait(0.5f);
    EXPECT_TRUE(sample.IsKeyCovered());
    for (int n = 1; n <= CLevel_48_1::kPieces; ++n)
        ASSERT_TRUE(sample.Piece(Record(n)).trigger.IsBound()) << n;
    FreeTheKey(20.0f);
    EXPECT_EQ(sample.Ran(L"a_Back_48_1_complete"), 1) << log.Text();
}
