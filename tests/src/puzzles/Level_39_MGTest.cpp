// The two pictures: every difference found to the final effect, wrong clicks, the side of the progress
// slot and a retargeted tick, the mirrored cursor and what the hook draws, the skip, queries and a
// return.
#include "src/puzzles/Level_39_MG.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>
#include <tuple>

namespace
{
using merrow::test::SPiece;

using merrow::test::Name;

// The copies: each field is the written triangle scaled 60 times from its corner, so the left one
// covers x - z < 100 above z = -300 from x = -500, the right one the same from x = 200.
constexpr float kLeftX = -500.0f, kRightX = 200.0f, kFieldZ = -300.0f, kFieldScale = 60.0f;
constexpr float kOffset = kRightX - kLeftX;

float TrigX(bool right, int i)
{
    return (right ? kRightX : kLeftX) + 10.0f + 18.0f * static_cast<float>(i);
}

class TwoPictures : public merrow::test::PuzzleFixture
{
protected:
    void Build(const char* task = nullptr, const wchar_t* name = nullptr)
    {
        std::vector<SPiece> pieces = {{"S_B39Back", "", -480, -370},
                                      {"S_Kyrsor", "", 0, 350},
                                      {"S_Yes", "", -300, 350},
                                      {"S_Net", "", -250, 350},
                                      {"", "T_PoleLeft", kLeftX, kFieldZ},
                                      {"", "T_PoleRight", kRightX, kFieldZ}};
        for (int i = 0; i < CLevel_39_MG::kCount; ++i)
        {
            pieces.push_back(
                {Name("S_SelL_%.2d", i + 1), Name("T_PredmL%.2d", i + 1), TrigX(false, i), -290.0f});
            pieces.push_back(
                {Name("S_SelR_%.2d", i + 1), Name("T_PredR_%.2d", i + 1), TrigX(true, i), -290.0f});
            pieces.push_back(
                {Name("S_Progress1_%.2d", i + 1), "", -480.0f + 20.0f * static_cast<float>(i), 300.0f});
            pieces.push_back(
                {Name("S_Progress2_%.2d", i + 1), "", 220.0f + 20.0f * static_cast<float>(i), 300.0f});
        }
        WriteScene("Level", "Back_39_MG", pieces);
        // The hit models again, the two fields scaled.
        std::vector<std::tuple<std::string, float, float, float>> hits = {
            {"T_PoleLeft", kLeftX, kFieldZ, kFieldScale}, {"T_PoleRight", kRightX, kFieldZ, kFieldScale}};
        for (int i = 0; i < CLevel_39_MG::kCount; ++i)
        {
            hits.emplace_back(Name("T_PredmL%.2d", i + 1), TrigX(false, i), -290.0f, 1.0f);
            hits.emplace_back(Name("T_PredR_%.2d", i + 1), TrigX(true, i), -290.0f, 1.0f);
        }
        Write("Back_39_MG.QELT", Gltf(hits));
        if (task)
            mCurrentProfile.LogicInfo.SetSimpleState(std::wstring(task, task + std::strlen(task)), name, 1);
        pictures = &Open<CLevel_39_MG>("Level", "Back_39_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { pictures->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Find(int i, bool right = false) { ClickOn(Name(right ? "T_PredR_%.2d" : "T_PredmL%.2d", i + 1)); }
    int Found() const
    {
        int n = 0;
        for (int i = 0; i < CLevel_39_MG::kCount; ++i)
            n += pictures->GetElement(i).found;
        return n;
    }
    int Count(const std::vector<std::string>& names, const std::string& name) const
    {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    merrow::test::TObserved<CLevel_39_MG>* pictures = nullptr;

private:
    static std::string Gltf(const std::vector<std::tuple<std::string, float, float, float>>& nodes)
    {
        std::string list;
        for (const auto& [name, x, z, scale] : nodes)
        {
            if (!list.empty())
                list += ",";
            list += "{\"name\":\"" + name + "\",\"mesh\":0,\"translation\":[" + std::to_string(x) + ",0," +
                    std::to_string(z) + "],\"scale\":[" + std::to_string(scale) + ",1," +
                    std::to_string(scale) + "]}";
        }
        return R"({"asset":{"version":"2.0"},"nodes":[)" + list +
               R"(],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[10,0,10]}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],
      "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAAAgQQAAAAAAAAAAAAAAAAAAAAAAACBB"}]})";
    }
};
} // namespace

TEST_F(TwoPictures, EveryDifferenceFoundEndsWithTheFinalEffectOnce)
{
    Build();
    EXPECT_EQ(pictures->GetMirror().offset, kOffset);
    for (int i = 0; i < CLevel_39_MG::kCount; ++i)
    {
        Find(i, i % 2 == 1);
        EXPECT_EQ(Found(), i + 1);
        // The fifteenth find ends it in the frame after its press.
        EXPECT_EQ(pictures->Ran(L"b39_mg_finalEffect"), i + 1 < CLevel_39_MG::kCount ? 0 : 1);
        Wait(0.2f);
    }
    EXPECT_EQ(SoundCount(L"39_Otmecheny_elementy"), CLevel_39_MG::kCount);
    EXPECT_EQ(SoundCount(L"39_Nepravilnyi_klik"), 0);
    EXPECT_EQ(pictures->Ran(L"b39_mg_finalEffect"), 1);
    EXPECT_EQ(KeyCount(L"B39_MG"), 1);
    EXPECT_EQ(pictures->IsFinished(), 1);
    // Later clicks and a skip change nothing.
    Find(0);
    Run(L"a_skip");
    Wait(1.0f);
    EXPECT_EQ(pictures->Ran(L"b39_mg_finalEffect"), 1);
    EXPECT_EQ(pictures->Ran(L"b39_mg_skip_pause"), 0);
    EXPECT_EQ(KeyCount(L"B39_MG"), 1);
    EXPECT_EQ(SoundCount(L"39_Otmecheny_elementy"), CLevel_39_MG::kCount);
}

TEST_F(TwoPictures, WrongClicksTheSlotsSideAndARetargetedTick)
{
    Build();
    // Outside both copies a click does nothing.
    ClickAt(0.0f, 200.0f);
    EXPECT_EQ(pictures->GetCross().visible, 0);
    EXPECT_TRUE(sounds.empty());
    // A find on the right copy flies to the right bar of the first slot.
    Find(3, true);
    EXPECT_EQ(pictures->GetTick().visible, 1);
    EXPECT_EQ(pictures->GetTick().flying, 1);
    EXPECT_EQ(pictures->GetTick().target, 0);
    EXPECT_EQ(pictures->GetTick().to.x, 220.0f);
    EXPECT_EQ(pictures->GetTick().shift, -kOffset);
    // A new find while it flies lights that slot at once; the tick flies from the new click to the
    // left bar of the second slot.
    Wait(0.2f);
    Find(5);
    EXPECT_EQ(pictures->GetSlot(0).lit, 1);
    EXPECT_EQ(pictures->GetTick().target, 1);
    EXPECT_EQ(pictures->GetTick().to.x, -460.0f);
    EXPECT_EQ(pictures->GetTick().from.x, TrigX(false, 5) + 2.0f);
    // The tick appears for 2/3 s, then flies for 2/3 s and lights its slot.
    Wait(0.6f);
    EXPECT_EQ(pictures->GetTick().t, 0.0f);
    Wait(0.75f);
    EXPECT_EQ(pictures->GetTick().flying, 0);
    EXPECT_EQ(pictures->GetTick().visible, 0);
    EXPECT_EQ(pictures->GetSlot(1).lit, 1);
    EXPECT_EQ(pictures->GetSlot(2).taken, 0);
    // A difference already found is a wrong click on either copy: the cross, its sound, the tick
    // hidden.
    Find(5);
    EXPECT_EQ(pictures->GetCross().visible, 1);
    EXPECT_EQ(pictures->GetCross().shift, kOffset);
    EXPECT_EQ(SoundCount(L"39_Nepravilnyi_klik"), 1);
    Find(3, false);
    EXPECT_EQ(SoundCount(L"39_Nepravilnyi_klik"), 2);
    EXPECT_EQ(Found(), 2);
    Find(7);
    EXPECT_EQ(pictures->GetTick().visible, 1);
    EXPECT_EQ(pictures->GetCross().visible, 0);
    EXPECT_EQ(Found(), 3);
    Find(8, true);
    Find(8, true);
    Wait(0.7f);
    EXPECT_EQ(pictures->GetCross().visible, 0);
}

TEST_F(TwoPictures, TheHookDrawsCirclesBarsMarkersOnBothCopiesAndTheMirroredCursor)
{
    Build();
    Find(2);
    Wait(0.1f);
    const std::vector<std::string> drawn = Drawn(Draw());
    // The first click set the mirrored cursor over the right copy, where no written piece lies.
    EXPECT_EQ(Count(drawn, "S_SelL_03"), 1);
    EXPECT_EQ(Count(drawn, "S_SelR_03"), 1);
    EXPECT_EQ(Count(drawn, "S_SelL_01"), 0);
    EXPECT_EQ(Count(drawn, "S_Progress1_01"), 0);
    EXPECT_EQ(Count(drawn, "S_Yes"), 0);
    EXPECT_EQ(Count(drawn, "S_Kyrsor"), 0);
    EXPECT_EQ(pictures->GetMirror().over, 1);
    const std::size_t whileOver = Draw().size();
    // Off both copies the mirrored cursor is not drawn.
    MoveTo(0.0f, 200.0f);
    Frame();
    EXPECT_EQ(Draw().size(), whileOver - 1);
    Wait(1.4f);
    const std::vector<std::string> landed = Drawn(Draw());
    EXPECT_EQ(Count(landed, "S_Progress1_01"), 1);
    EXPECT_EQ(Count(landed, "S_Progress2_01"), 1);
    // The tick at both copies: where it was clicked and one copy over.
    Find(4);
    EXPECT_EQ(pictures->GetTick().visible, 1);
    const float px = TrigX(false, 4) + 2.0f, pz = -288.0f;
    auto at = [](const std::vector<qelcore::SDrawRecord>& draws, float x, float z)
    {
        return std::count_if(draws.begin(), draws.end(),
                             [&](const qelcore::SDrawRecord& d) {
                                 return std::abs(d.world.m[3][0] - x) < 0.5f &&
                                        std::abs(d.world.m[3][2] - z) < 0.5f;
                             });
    };
    const std::vector<qelcore::SDrawRecord> draws = Draw();
    EXPECT_EQ(at(draws, px, pz), 1);
    EXPECT_EQ(at(draws, px + kOffset, pz), 2) << "the tick and the mirrored cursor";
}

TEST_F(TwoPictures, TheSkipFindsOneEveryHalfSecondAndRecordsTheKeyOnce)
{
    Build();
    Find(0);
    Find(1);
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B39_MG"), 1);
    EXPECT_EQ(pictures->Ran(L"b39_mg_skip_pause"), CLevel_39_MG::kCount - 2);
    EXPECT_EQ(pictures->GetState(), CLevel_39_MG::kSolvingItself);
    // Clicks are not taken meanwhile.
    Find(7);
    EXPECT_EQ(Found(), 2);
    Wait(0.45f);
    EXPECT_EQ(Found(), 2);
    Wait(0.1f);
    EXPECT_EQ(Found(), 3);
    EXPECT_EQ(pictures->GetElement(2).found, 1);
    Wait(0.5f * (CLevel_39_MG::kCount - 3) + 0.1f);
    EXPECT_EQ(Found(), CLevel_39_MG::kCount);
    EXPECT_EQ(pictures->Ran(L"b39_mg_finalEffect"), 1);
    EXPECT_EQ(KeyCount(L"B39_MG"), 1);
    Run(L"a_skip");
    Wait(1.0f);
    EXPECT_EQ(pictures->Ran(L"b39_mg_finalEffect"), 1);
    EXPECT_EQ(KeyCount(L"B39_MG"), 1);
}

TEST_F(TwoPictures, QueriesChangeNothing)
{
    Build();
    Find(0);
    for (const wchar_t* name : {L"a_back_start", L"a_start_b39mg", L"a_skip"})
        EXPECT_EQ(pictures->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(Found(), 1);
    EXPECT_EQ(pictures->GetState(), CLevel_39_MG::kPlaying);
    EXPECT_EQ(KeyCount(L"B39_MG"), 0);
}

TEST_F(TwoPictures, AReturnResetsAndTheStoryFlagsKeepItInactive)
{
    struct SCase
    {
        const char* task;
        const wchar_t* name;
        int state;
    };
    for (const SCase& c : {SCase{nullptr, nullptr, CLevel_39_MG::kPlaying},
                           SCase{"push", L"B39Kartina", CLevel_39_MG::kInactive},
                           SCase{"find", L"B40Mish5", CLevel_39_MG::kInactive}})
    {
        SCOPED_TRACE(c.task ? c.task : "none");
        mCurrentProfile = CUserProfile{};
        Build();
        Find(0);
        Find(1, true);
        if (c.task)
            mCurrentProfile.LogicInfo.SetSimpleState(std::wstring(c.task, c.task + std::strlen(c.task)),
                                                     c.name, 1);
        LeaveAndReturn();
        EXPECT_EQ(Found(), 0);
        EXPECT_EQ(pictures->GetSlot(0).taken, 0);
        EXPECT_EQ(pictures->GetState(), c.state);
        Find(0);
        EXPECT_EQ(Found(), c.state == CLevel_39_MG::kPlaying ? 1 : 0);
        Run(L"a_start_b39mg");
        Find(2);
        EXPECT_EQ(pictures->GetElement(2).found, 1);
    }
}

namespace
{
// The sample's own two pictures: the copies of tools/make_sample_scenes.py centred at x = -240 and
// 240, z = 30; the differences at these points of a copy (B39_SPOTS there).
const std::pair<float, float> kSampleSpots[CLevel_39_MG::kCount] = {
    {-170, 120}, {-90, 130}, {-10, 110},  {80, 125},  {165, 105}, {-150, 40}, {-60, 55},  {30, 30},
    {120, 50},   {180, 10},  {-175, -60}, {-80, -45}, {15, -70},  {100, -50}, {170, -110}};

class TwoPicturesSample : public merrow::test::PuzzleFixture
{
};
} // namespace

TEST_F(TwoPicturesSample, TheSamplesFifteenDifferencesFoundOnBothCopiesEndIt)
{
    UseSampleGame();
    EXPECT_EQ(std::wstring(LevelClassForFile(L"Back_39_MG.xml")), L"CLevel_39_MG");
    auto& pictures = Open<CLevel_39_MG>("Level", "Back_39_MG.xml");
    Start();
    EXPECT_EQ(pictures.GetMirror().offset, 480.0f);
    // A click between the things is wrong; then every difference, on alternate copies.
    ClickAt(-240.0f, 30.0f);
    EXPECT_EQ(pictures.GetCross().visible, 1);
    for (int i = 0; i < CLevel_39_MG::kCount; ++i)
    {
        const auto [dx, dz] = kSampleSpots[i];
        ClickAt((i % 2 ? 240.0f : -240.0f) + dx, 30.0f + dz);
        EXPECT_EQ(pictures.GetElement(i).found, 1) << i;
        Wait(0.3f);
    }
    EXPECT_EQ(pictures.Ran(L"b39_mg_finalEffect"), 1) << log.Text();
    EXPECT_EQ(KeyCount(L"B39_MG"), 1);
}
