// The ring picture: won by a selection sort per ring, an exchange across the seam, the parts that do
// not answer (locked, the selected one, other rings, during turns), the skip in mid-turn, the start
// gate, the drawing, queries and a return; the sample's own scene won by clicks.
#include "src/puzzles/Level_36_MG.h"

#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace
{
using merrow::test::SPiece;
using Picture = CLevel_36_MG;
constexpr float kTwoPi = 6.2831853f;

std::string Number(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}
std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}
// A part's own angle: its index times the ring's step.
float Home(int ring, int part)
{
    return static_cast<float>(part) * (kTwoPi / static_cast<float>(Picture::kCount[ring]));
}
int PartNumber(int ring, int part)
{
    return Picture::kFirstNumber[ring] + part;
}

// A click on whatever part stands under the written or sample hit model of a part, wherever its
// turn has taken it: the point is the hit model's own inner point turned with it.
class PictureClicks : public merrow::test::PuzzleFixture
{
protected:
    void ClickPart(Picture& picture, int ring, int part, float localX, float localZ)
    {
        const auto* hit =
            picture.GetTriangleObject(Wide(Number("T_Pazl_%.2d", PartNumber(ring, part))).c_str());
        ASSERT_NE(hit, nullptr);
        const auto at = hit->GetPosition3D();
        const auto d = hit->GetDirection3D();
        const float a = std::atan2(d.z, d.x);
        ClickAt(at.x + localX * std::cos(a) - localZ * std::sin(a),
                at.z + localX * std::sin(a) + localZ * std::cos(a));
    }
    // Every ring sorted place by place: the part that belongs there is fetched by an exchange. local
    // gives the point of a part's hit model in its own frame.
    int SortEveryRing(Picture& picture, const std::function<std::pair<float, float>(int, int)>& local)
    {
        int exchanges = 0;
        for (int r = 0; r < Picture::kRings; ++r)
            for (int place = 0; place < Picture::kCount[r]; ++place)
            {
                const int there = picture.PartAt(r, place);
                if (there == place)
                    continue;
                ClickPart(picture, r, there, local(r, there).first, local(r, there).second);
                ClickPart(picture, r, place, local(r, place).first, local(r, place).second);
                Wait(0.55f);
                ++exchanges;
            }
        return exchanges;
    }
};

class RingPicture : public PictureClicks
{
protected:
    RingPicture()
    {
        std::vector<SPiece> pieces = {{"S_Podlojka", "", -480, 340}};
        for (int r = 0; r < Picture::kRings; ++r)
            for (int i = 0; i < Picture::kCount[r]; ++i)
            {
                const float x = -420.0f + 100.0f * static_cast<float>(i),
                            z = 200.0f - 150.0f * static_cast<float>(r);
                const int n = PartNumber(r, i);
                pieces.push_back({Number("S_Pazl_%.2d", n), Number("T_Pazl_%.2d", n), x, z});
                pieces.push_back({Number("S_SelPazl_%.2d", n), "", x + 40, z});
            }
        WriteScene("Level", "Back_36_MG", pieces);
        picture = &Open<Picture>("Level", "Back_36_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { picture->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Click(int ring, int part) { ClickPart(*picture, ring, part, 2.0f, 2.0f); }
    std::vector<std::vector<int>> Arrangement() const
    {
        std::vector<std::vector<int>> all(Picture::kRings);
        for (int r = 0; r < Picture::kRings; ++r)
            for (int p = 0; p < Picture::kCount[r]; ++p)
                all[static_cast<std::size_t>(r)].push_back(picture->PartAt(r, p));
        return all;
    }
    // Every part at rest on its own place at its exact home angle, its objects facing as written.
    void ExpectWhole() const
    {
        for (int r = 0; r < Picture::kRings; ++r)
            for (int i = 0; i < Picture::kCount[r]; ++i)
            {
                EXPECT_TRUE(picture->IsLocked(r, i)) << r << " " << i;
                EXPECT_FALSE(picture->IsTurning(r, i)) << r << " " << i;
                EXPECT_EQ(picture->AngleOf(r, i), Home(r, i)) << r << " " << i;
                const auto* model =
                    picture->GetPointObject(Wide(Number("S_Pazl_%.2d", PartNumber(r, i))).c_str());
                ASSERT_NE(model, nullptr);
                EXPECT_NEAR(model->GetDirection3D().x, 1.0f, 1e-6f) << r << " " << i;
                EXPECT_NEAR(model->GetDirection3D().z, 0.0f, 1e-6f) << r << " " << i;
            }
    }
    merrow::test::TObserved<Picture>* picture = nullptr;
};
} // namespace

TEST_F(RingPicture, ASelectionSortPerRingLocksEveryPartAndWinsOnce)
{
    // The scramble leaves no part in its place.
    for (int r = 0; r < Picture::kRings; ++r)
        for (int p = 0; p < Picture::kCount[r]; ++p)
            EXPECT_NE(picture->PartAt(r, p), p) << r << " " << p;
    Run(L"a_start_mg_b36");
    const int exchanges = SortEveryRing(*picture,
                                        [](int, int) {
                                            return std::pair<float, float>{2.0f, 2.0f};
                                        });
    EXPECT_GT(exchanges, 0);
    EXPECT_EQ(SoundCount(L"36_Klikaem_po_chasti"), exchanges);
    EXPECT_EQ(SoundCount(L"36_Chasti_menyayutsya_mestami"), exchanges);
    EXPECT_EQ(SoundCount(L"36_Chasti_zafiksirovalis"), Picture::kParts);
    ExpectWhole();
    EXPECT_EQ(picture->Ran(L"a_Back_36_MG_complete"), 1);
    EXPECT_EQ(KeyCount(L"B36_MG"), 1);
    EXPECT_EQ(picture->IsPlaying(), 0);
    Click(0, 0);
    Click(0, 1);
    Wait(0.6f);
    ExpectWhole();
    EXPECT_EQ(picture->Ran(L"a_Back_36_MG_complete"), 1);
}

TEST_F(RingPicture, AnExchangeAcrossTheSeamTurnsTheShortWay)
{
    Run(L"a_start_mg_b36");
    // Outer places 1 and 6 hold each other's parts (45 and 270 degrees apart from 0).
    ASSERT_EQ(picture->PartAt(0, 1), 6);
    ASSERT_EQ(picture->PartAt(0, 6), 1);
    Click(0, 6);
    Click(0, 1);
    Wait(0.25f);
    // Halfway both stand at 337.5 degrees: three steps each, through 0, not five.
    EXPECT_NEAR(picture->AngleOf(0, 6), 15.0f * kTwoPi / 16.0f, 0.03f);
    EXPECT_NEAR(picture->AngleOf(0, 1), 15.0f * kTwoPi / 16.0f, 0.03f);
    Wait(0.3f);
    for (int part : {1, 6})
    {
        EXPECT_TRUE(picture->IsLocked(0, part));
        EXPECT_EQ(picture->AngleOf(0, part), Home(0, part));
    }
    EXPECT_EQ(SoundCount(L"36_Chasti_zafiksirovalis"), 2);
}

TEST_F(RingPicture, LockedSelectedOtherRingAndTurningPartsDoNotAnswer)
{
    Run(L"a_start_mg_b36");
    Click(0, 6);
    Click(0, 1);
    Wait(0.55f);
    ASSERT_TRUE(picture->IsLocked(0, 1));
    const auto before = Arrangement();
    // A locked part cannot be selected.
    Click(0, 1);
    EXPECT_EQ(picture->SelectedRing(), -1);
    // A selection is not undone by the selected part, and a part of another ring does not answer.
    Click(0, 0);
    EXPECT_EQ(picture->SelectedRing(), 3);
    EXPECT_EQ(picture->SelectedIndex(), 0);
    Click(0, 0);
    Click(1, 0);
    Click(2, 0);
    // A locked part of the same ring is no partner either.
    Click(0, 6);
    Wait(0.6f);
    EXPECT_EQ(Arrangement(), before);
    EXPECT_EQ(picture->SelectedRing(), 3);
    EXPECT_EQ(SoundCount(L"36_Klikaem_po_chasti"), 2);
    // Only a part of its ring completes it; clicks during the turn are ignored.
    Click(0, 4);
    EXPECT_EQ(picture->SelectedRing(), -1);
    EXPECT_TRUE(picture->IsTurning(0, 0));
    Click(1, 0);
    Click(1, 2);
    Wait(0.6f);
    EXPECT_EQ(picture->SelectedRing(), -1);
    EXPECT_EQ(picture->PartAt(1, 0), before[1][0]);
    EXPECT_EQ(SoundCount(L"36_Chasti_menyayutsya_mestami"), 2);
}

TEST_F(RingPicture, ASkipInMidTurnEndsEveryPartAtItsHomeAngle)
{
    Run(L"a_start_mg_b36");
    Click(0, 7);
    Click(0, 2);
    Wait(0.1f);
    ASSERT_TRUE(picture->IsTurning(0, 7));
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B36_MG"), 1);
    EXPECT_EQ(picture->Ran(L"a_Back_36_MG_complete"), 0);
    Wait(0.6f);
    ExpectWhole();
    EXPECT_EQ(picture->Ran(L"a_Back_36_MG_complete"), 1);
    Run(L"a_skip");
    Wait(0.6f);
    EXPECT_EQ(KeyCount(L"B36_MG"), 1);
    EXPECT_EQ(picture->Ran(L"a_Back_36_MG_complete"), 1);
}

TEST_F(RingPicture, TheBackingsHookDrawsThePartsAndTheHoveredHighlight)
{
    Run(L"a_start_mg_b36");
    auto drawn = Drawn(Draw());
    const auto count = [&](const std::string& name)
    { return static_cast<int>(std::count(drawn.begin(), drawn.end(), name)); };
    EXPECT_EQ(count("S_Podlojka"), 1);
    // Every part once (its own entry is hidden), no highlight.
    for (int r = 0; r < Picture::kRings; ++r)
        for (int i = 0; i < Picture::kCount[r]; ++i)
        {
            EXPECT_EQ(count(Number("S_Pazl_%.2d", PartNumber(r, i))), 1);
            EXPECT_EQ(count(Number("S_SelPazl_%.2d", PartNumber(r, i))), 0);
        }
    // Hovered: with its highlight among the resting parts, and once more on top; the click look.
    const auto* hit = picture->GetTriangleObject(L"T_Pazl_05");
    const auto d = hit->GetDirection3D();
    const float a = std::atan2(d.z, d.x);
    MoveTo(hit->GetPosition3D().x + 2.0f * (std::cos(a) - std::sin(a)),
           hit->GetPosition3D().z + 2.0f * (std::sin(a) + std::cos(a)));
    Frame();
    EXPECT_EQ(Look(), L"cur_click");
    drawn = Drawn(Draw());
    EXPECT_EQ(count("S_Pazl_05"), 2);
    EXPECT_EQ(count("S_SelPazl_05"), 2);
}

TEST_F(RingPicture, WaitingQueriesAndAReturnRescramble)
{
    const auto start = Arrangement();
    for (const wchar_t* name : {L"a_back_start", L"a_start_mg_b36", L"a_skip"})
        EXPECT_EQ(picture->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(picture->IsPlaying(), 0);
    EXPECT_EQ(KeyCount(L"B36_MG"), 0);
    // Waiting: clicks do nothing.
    Click(0, 6);
    Click(0, 1);
    Wait(0.6f);
    EXPECT_EQ(Arrangement(), start);
    EXPECT_EQ(SoundCount(L"36_Klikaem_po_chasti"), 0);
    Run(L"a_start_mg_b36");
    Click(0, 6);
    Click(0, 1);
    Wait(0.2f);
    LeaveAndReturn();
    EXPECT_EQ(Arrangement(), start);
    EXPECT_EQ(picture->IsPlaying(), 0);
    EXPECT_FALSE(picture->IsTurning(0, 1));
    EXPECT_FALSE(picture->IsLocked(0, 1));
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B36MGActiveNow", 1);
    LeaveAndReturn();
    EXPECT_EQ(picture->IsPlaying(), 1);
    EXPECT_EQ(Arrangement(), start);
}

namespace
{
using RingPictureSample = PictureClicks;
} // namespace

TEST_F(RingPictureSample, TheSamplePictureIsWonByClicks)
{
    UseSampleGame();
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_36_MG.xml"));
    ASSERT_NE(dynamic_cast<Picture*>(made.get()), nullptr);
    auto& picture = Open<Picture>("Level", "Back_36_MG.xml");
    Start();
    picture.RunActionE(L"a_start_mg_b36", ACTION_RUN_NORMAL, nullptr, -1);
    // The sample's hit models lie on the part's look, off its origin at the picture's centre: part i
    // of a ring at home goes clockwise from the top by i steps.
    constexpr float kRadius[Picture::kRings] = {200.0f, 130.0f, 62.0f};
    const auto local = [&](int ring, int part)
    {
        const float a = 1.5707964f - Home(ring, part);
        return std::pair<float, float>{kRadius[ring] * std::cos(a), kRadius[ring] * std::sin(a)};
    };
    EXPECT_GT(SortEveryRing(picture, local), 0);
    EXPECT_EQ(picture.Ran(L"a_Back_36_MG_complete"), 1) << log.Text();
    EXPECT_EQ(KeyCount(L"B36_MG"), 1);
}
