// The disc of eighteen sectors, both scenes: won by undoing the scramble, the short way round and
// across the seam, selection and its sound toggle, fixed and turning sectors, a walk round the disc,
// the skip in mid-turn, the drawing, queries and a return.
#include "src/puzzles/Level_32_MG2.h"
#include "src/puzzles/Level_33_MG2.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>
#include <cstdio>

namespace
{
using merrow::test::SPiece;
constexpr int kN = CSectorDisc::kSectors;
constexpr float kStep = 0.34906587f;
constexpr float kUpright = 1.5707964f;
const std::pair<int, int> kScramble[] = {{0, 9},   {2, 5},   {14, 3}, {6, 1}, {8, 11},
                                         {10, 13}, {12, 17}, {4, 15}, {16, 7}};

using merrow::test::Name;

bool Upright(float a)
{
    return std::fabs(std::remainder(a - kUpright, 6.2831853f)) < 0.01f;
}

class SectorDisc : public merrow::test::PuzzleFixture
{
protected:
    // Sector k (number k + 1) where it can be told apart; every model faces upright as the scene
    // file puts it, so it belongs on its own position.
    void Build(const std::string& scene, const std::string& background)
    {
        std::vector<SPiece> pieces = {{background, "", -480, -360}};
        for (int k = 0; k < kN; ++k)
        {
            const float x = -400.0f + static_cast<float>(k % 6) * 130.0f,
                        z = -200.0f + static_cast<float>(k / 6) * 130.0f;
            points.emplace_back(x, z);
            pieces.push_back({Name("S_Pazl_%.2d", k + 1), Name("T_Pazl_%.2d", k + 1), x, z, kUpright});
            pieces.push_back({Name("S_SelPazl_%.2d", k + 1), "", x + 50.0f, z + 50.0f, kUpright});
        }
        WriteScene("Level", scene, pieces);
    }
    template <class T>
    merrow::test::TObserved<T>& OpenDisc(const std::string& scene, const std::string& background)
    {
        Build(scene, background);
        auto& d = Open<T>("Level", scene + ".xml");
        disc = &d;
        Start();
        return d;
    }
    void Run(const wchar_t* action) { disc->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // A press inside the sector's hit model as it is turned now.
    void ClickSector(int k)
    {
        const float a = disc->AngleOf(k);
        const float c = std::cos(a), s = std::sin(a);
        const auto [x, z] = points[static_cast<std::size_t>(k)];
        ClickAt(x + 3.0f * c - 3.0f * s, z + 3.0f * s + 3.0f * c);
    }
    void Exchange(int i, int j)
    {
        ClickSector(disc->SectorAt(i));
        ClickSector(disc->SectorAt(j));
        Wait(1.0f / 3.0f + 0.05f);
    }
    // The signed turn of sector k over the frames of one exchange, in steps.
    float TurnOf(int k, int i, int j)
    {
        float turned = 0.0f, last = disc->AngleOf(k);
        ClickSector(disc->SectorAt(i));
        ClickSector(disc->SectorAt(j));
        for (int f = 0; f < 30; ++f)
        {
            Frame();
            turned += std::remainder(disc->AngleOf(k) - last, 6.2831853f);
            last = disc->AngleOf(k);
        }
        return turned / kStep;
    }
    template <class T>
    void WinByUndoingTheScramble(merrow::test::TObserved<T>& d, const wchar_t* start, const std::wstring& key,
                                 const std::wstring& complete)
    {
        // The scramble: every sector off its place, and nothing reacts before the star
        for (const auto& [i, j] : kScramble)
        {
            EXPECT_EQ(d.SectorAt(i), j);
            EXPECT_EQ(d.SectorAt(j), i);
        }
        ClickSector(0);
        EXPECT_EQ(d.SelectedPosition(), -1);
        d.RunActionE(start, ACTION_RUN_NORMAL, nullptr, -1);
        EXPECT_EQ(d.IsActive(), 1);
        for (const auto& [i, j] : kScramble)
            Exchange(i, j);
        EXPECT_EQ(d.Ran(complete), 1);
        EXPECT_EQ(KeyCount(key), 1);
        for (int k = 0; k < kN; ++k)
        {
            EXPECT_TRUE(d.IsFixed(k)) << k;
            EXPECT_TRUE(Upright(d.AngleOf(k))) << k;
        }
        // Completed: no click is taken.
        ClickSector(3);
        Wait(0.5f);
        EXPECT_EQ(d.Ran(complete), 1);
        EXPECT_EQ(d.SelectedPosition(), -1);
    }

    std::vector<std::pair<float, float>> points;
    CSectorDisc* disc = nullptr;
};

} // namespace

TEST_F(SectorDisc, Back32IsWonByUndoingTheScrambleOnce)
{
    auto& d = OpenDisc<CLevel_32_MG2>("Back_32_MG2", "S_MG2Back32");
    WinByUndoingTheScramble(d, L"a_start_mg_b32mg2", L"B32_MG2", L"a_Back_32_MG2_complete");
}

TEST_F(SectorDisc, Back33IsWonByUndoingTheScrambleOnce)
{
    auto& d = OpenDisc<CLevel_33_MG2>("Back_33_MG2", "S_MG2Back33");
    EXPECT_EQ(d.IsActive(), 0);
    WinByUndoingTheScramble(d, L"a_start_mg_b33mg2", L"B33_MG2", L"a_Back_33_MG2_complete");
}

TEST_F(SectorDisc, TheFactoryMakesBothDiscsAndTheFlagsStartThem)
{
    std::unique_ptr<CBaseLevel> a(CreateLevelByFile(L"Back_32_MG2.xml"));
    EXPECT_NE(dynamic_cast<CLevel_32_MG2*>(a.get()), nullptr);
    Build("Back_33_MG2", "S_MG2Back33");
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B33MG2ActiveNow", 1);
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"back_33_mg2.XML"));
    ASSERT_NE(dynamic_cast<CLevel_33_MG2*>(made.get()), nullptr);
    auto& level = Adopt(std::move(made), "Level", "Back_33_MG2.xml");
    Start();
    auto& d = dynamic_cast<CLevel_33_MG2&>(level);
    disc = &d;
    EXPECT_EQ(d.IsActive(), 1);
    for (const auto& [i, j] : kScramble)
        Exchange(i, j);
    EXPECT_EQ(d.IsCompleted(), 1);
    EXPECT_EQ(KeyCount(L"B33_MG2"), 1);
}

TEST_F(SectorDisc, ExchangesTurnTheShortWayRoundAndASecondClickUnselects)
{
    OpenDisc<CLevel_32_MG2>("Back_32_MG2", "S_MG2Back32");
    Run(L"a_start_mg_b32mg2");
    // Nine apart: nine steps; ten apart: eight steps the other way round.
    const int nine = disc->SectorAt(2);
    EXPECT_NEAR(std::fabs(TurnOf(nine, 2, 11)), 9.0f, 0.01f);
    EXPECT_EQ(disc->PositionOf(nine), 11);
    const int ten = disc->SectorAt(4);
    EXPECT_NEAR(TurnOf(ten, 4, 14), 8.0f, 0.01f);
    EXPECT_EQ(disc->PositionOf(ten), 14);
    const int back = disc->SectorAt(4);
    EXPECT_NEAR(TurnOf(back, 4, 14), 8.0f, 0.01f);

    // Select, unselect, select: the sound alternates with every click.
    sounds.clear();
    const int k = disc->SectorAt(1);
    ClickSector(k);
    EXPECT_EQ(disc->SelectedPosition(), 1);
    ClickSector(k);
    EXPECT_EQ(disc->SelectedPosition(), -1);
    ClickSector(k);
    EXPECT_EQ(disc->SelectedPosition(), 1);
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_NE(sounds[0], sounds[1]);
    EXPECT_EQ(sounds[0], sounds[2]);
    for (const std::wstring& sound : sounds)
        EXPECT_TRUE(sound == L"32_Klikaem_po_sektoru" || sound == L"32_Sektora_menyayutsya_mestami");
}

TEST_F(SectorDisc, FixedAndTurningSectorsTakeNoClicks)
{
    OpenDisc<CLevel_32_MG2>("Back_32_MG2", "S_MG2Back32");
    Run(L"a_start_mg_b32mg2");
    Exchange(0, 9);
    EXPECT_TRUE(disc->IsFixed(0));
    EXPECT_TRUE(disc->IsFixed(9));
    const std::size_t heard = sounds.size();
    ClickSector(0);
    EXPECT_EQ(disc->SelectedPosition(), -1);
    EXPECT_EQ(sounds.size(), heard);
    // In mid-turn neither sector can be clicked.
    const int a = disc->SectorAt(2), b = disc->SectorAt(5);
    ClickSector(a);
    ClickSector(b);
    EXPECT_TRUE(disc->IsTurning(a));
    ClickSector(a);
    EXPECT_EQ(disc->SelectedPosition(), -1);
    Wait(0.4f);
    EXPECT_TRUE(disc->IsFixed(a));
    EXPECT_EQ(SoundCount(L"32_Sektora_zafiksirovalis"), 4);
}

TEST_F(SectorDisc, ASectorWalkedRoundTheDiscIsFixedAtHome)
{
    OpenDisc<CLevel_32_MG2>("Back_32_MG2", "S_MG2Back32");
    Run(L"a_start_mg_b32mg2");
    // Sector 0 from position 9: six on, six across the seam, three back; a net turn of a whole disc
    // more than the direct way.
    float turned = 0.0f;
    for (const auto& [i, j] : {std::pair{9, 15}, std::pair{15, 3}, std::pair{3, 0}})
        turned += TurnOf(0, i, j);
    EXPECT_NEAR(turned, -6.0f - 6.0f + 3.0f, 0.01f);
    EXPECT_EQ(disc->PositionOf(0), 0);
    EXPECT_TRUE(disc->IsFixed(0));
    EXPECT_TRUE(Upright(disc->AngleOf(0)));
}

TEST_F(SectorDisc, ASkipInMidTurnCompletesWithOneFixingSound)
{
    auto& d = OpenDisc<CLevel_32_MG2>("Back_32_MG2", "S_MG2Back32");
    Run(L"a_start_mg_b32mg2");
    ClickSector(d.SectorAt(2));
    ClickSector(d.SectorAt(6));
    EXPECT_TRUE(d.IsTurning(d.SectorAt(2)));
    const int fixing = SoundCount(L"32_Sektora_zafiksirovalis");
    Run(L"a_skip");
    Run(L"a_skip");
    Wait(0.5f);
    EXPECT_EQ(d.Ran(L"a_Back_32_MG2_complete"), 1);
    EXPECT_EQ(KeyCount(L"B32_MG2"), 1);
    EXPECT_EQ(SoundCount(L"32_Sektora_zafiksirovalis"), fixing + 1);
    for (int k = 0; k < kN; ++k)
        EXPECT_TRUE(Upright(d.AngleOf(k))) << k;
}

TEST_F(SectorDisc, TheBackgroundsHookDrawsTheSectors)
{
    OpenDisc<CLevel_32_MG2>("Back_32_MG2", "S_MG2Back32");
    // Sector 1 at rest and loose: its model, then its highlight; the object pass draws neither.
    const std::vector<std::string> drawn = Drawn(Draw());
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), "S_MG2Back32");
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "S_Pazl_01"), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "S_SelPazl_01"), 1);
    EXPECT_EQ(drawn.size(), 1u + 2u * kN);
}

TEST_F(SectorDisc, QueriesChangeNothingAndAReturnScramblesAgain)
{
    auto& d = OpenDisc<CLevel_32_MG2>("Back_32_MG2", "S_MG2Back32");
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"a_start_mg_b32mg2"})
        EXPECT_EQ(d.OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(d.IsActive(), 0);
    EXPECT_EQ(KeyCount(L"B32_MG2"), 0);
    Run(L"A_Start_MG_B32MG2");
    Exchange(0, 9);
    LeaveAndReturn();
    EXPECT_EQ(d.IsActive(), 0);
    for (const auto& [i, j] : kScramble)
        EXPECT_EQ(d.SectorAt(i), j);
    // Completed: shown scrambled, inert.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B32MG2Completed", 1);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B32MG2ActiveNow", 1);
    LeaveAndReturn();
    EXPECT_EQ(d.IsActive(), 1);
    EXPECT_EQ(d.IsCompleted(), 1);
    const std::size_t heard = sounds.size();
    ClickSector(d.SectorAt(0));
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_EQ(d.SectorAt(0), 9);
}

namespace
{
// The sample's disc: sector models turned about the centre (0, 10), places clockwise from the top at
// radius 170 (tools/make_sample_scenes.py).
class SectorDiscSample : public merrow::test::PuzzleFixture
{
protected:
    void ClickPosition(int p)
    {
        const float phi = kUpright - static_cast<float>(p) * kStep;
        ClickAt(170.0f * std::cos(phi), 10.0f + 170.0f * std::sin(phi));
    }
};
} // namespace

TEST_F(SectorDiscSample, TheSampleDiscIsWonByClicksOnItsPlaces)
{
    UseSampleGame();
    auto& d = Open<CLevel_32_MG2>("Level", "Back_32_MG2.xml");
    Start();
    d.RunActionE(L"a_start_mg_b32mg2", ACTION_RUN_NORMAL, nullptr, -1);
    for (int k = 0; k < kN; ++k)
    {
        const std::string model = Name("S_Pazl_%.2d", k + 1), hit = Name("T_Pazl_%.2d", k + 1);
        EXPECT_NE(d.GetStaticObject(std::wstring(model.begin(), model.end()).c_str()), nullptr) << model;
        EXPECT_NE(d.GetTriangleObject(std::wstring(hit.begin(), hit.end()).c_str()), nullptr) << hit;
    }
    for (const auto& [i, j] : kScramble)
    {
        ClickPosition(i);
        ClickPosition(j);
        Wait(0.4f);
        EXPECT_TRUE(d.IsFixed(i) && d.IsFixed(j)) << i << " " << j << log.Text();
    }
    EXPECT_EQ(d.Ran(L"a_Back_32_MG2_complete"), 1);
    EXPECT_EQ(KeyCount(L"B32_MG2"), 1);
}
