// The lightning of Back_4_MG2: nothing before the scripts start it, lit spells and dark pauses of
// the lengths the timers give (seeded), what the fluff's hook draws, missing objects skipped, the
// skip, queries and a return.
#include "src/puzzles/Level_4_MG2.h"

#include "engine/base/GameRand.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/TutorialFixture.h"

namespace
{
using merrow::test::SPiece;

// Each test builds its own scene, starts the flicker by script action and then compares two views
// of the level frame by frame: the bolt timers and the list of names drawn. Hidden entries leave
// the hook as the only source of a bolt or background in that list.
class Lightning : public merrow::test::PuzzleFixture
{
protected:
    // Must run before anything that uses level. The names are widened character by character, so
    // they have to stay plain ASCII.
    void OpenWith(const std::vector<SPiece>& pieces)
    {
        WriteScene("Level", "Back_4_MG2", pieces);
        level = &Open<merrow::test::TRunRecorded<CLevel_4_MG2>>("Level", "Back_4_MG2.xml");
        Start();
        // The bolts and the flash are drawn by the fluff's hook only.
        for (const SPiece& p : pieces)
            if (p.model != "A_PuhLetaet_03")
                level->SetEntryVisible(std::wstring(p.model.begin(), p.model.end()).c_str(), 0);
    }
    static std::vector<SPiece> All()
    {
        return {{"A_PuhLetaet_03", "", 0, 0},
                {"A_Molniya_01", "", -200, 100},
                {"A_Molniya_02", "", 0, 100},
                {"A_Molniya_03", "", 200, 100},
                {"A_Fon", "", -400, -300}};
    }
    // Exact matches are counted, so a piece drawn twice gives 2 and fails a check for 1.
    int Count(const std::vector<std::string>& drawn, const std::string& name) const
    {
        return static_cast<int>(std::count(drawn.begin(), drawn.end(), name));
    }
    void Run(const wchar_t* action) { level->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }

    // Null until OpenWith; the sample test never sets it and keeps its own pointer.
    merrow::test::TTutorial<CLevel_4_MG2>* level = nullptr;
};

TEST_F(Lightning, NothingFlickersBeforeTheScriptsStartIt)
{
    OpenWith(All());
    Wait(2.0f);
    for (int i = 0; i < CLevel_4_MG2::kBolts; ++i)
        EXPECT_EQ(level->GetBoltTimer(i), 0.0f);
    EXPECT_EQ(Drawn(Draw()), (std::vector<std::string>{"A_PuhLetaet_03"}));
    EXPECT_EQ(level->OnAction(L"B4_MG2_start_molnii", ACTION_RUN_QUERY), 1);
    EXPECT_EQ(level->IsActive(), 0) << "a query started it";
}

TEST_F(Lightning, SpellsAndPausesLastWhatTheTimersGive)
{
    OpenWith(All());
    // Seeded before the start, so random draws made by the start action repeat as well.
    qelcore::GameSrand(7);
    Run(L"B4_MG2_start_molnii");
    // A millisecond step is fine against the shortest spell, 1/60 s or about 17 frames; the loop
    // below covers 20 seconds.
    constexpr float dt = 0.001f;
    // Per bolt: the lengths of the finished lit spells and dark pauses, in seconds.
    std::vector<float> lit, dark;
    std::array<float, CLevel_4_MG2::kBolts> run{};
    std::array<int, CLevel_4_MG2::kBolts> state{};
    int litFrames = 0, flashes = 0;
    for (int f = 0; f < 20000; ++f)
    {
        Frame(dt);
        for (int i = 0; i < CLevel_4_MG2::kBolts; ++i)
        {
            // The timer's sign is the bolt's state: positive lit, negative dark, zero idle.
            const float t = level->GetBoltTimer(i);
            const int now = t > 0.0f ? 1 : t < 0.0f ? -1 : 0;
            // A change of sign files the finished run under the old state. Leaving idle files
            // nothing, and runs still open when the loop ends are dropped, so a cut-off length
            // never reaches the lower bounds.
            if (now != state[static_cast<std::size_t>(i)])
            {
                if (state[static_cast<std::size_t>(i)] == 1)
                    lit.push_back(run[static_cast<std::size_t>(i)]);
                if (state[static_cast<std::size_t>(i)] == -1)
                    dark.push_back(run[static_cast<std::size_t>(i)]);
                run[static_cast<std::size_t>(i)] = 0.0f;
            }
            // The frame that shows the new sign already counts towards the new run.
            if (now != 0)
                run[static_cast<std::size_t>(i)] += dt;
            state[static_cast<std::size_t>(i)] = now;
        }
        if (level->IsLit())
        {
            ++litFrames;
            // Drawing is sampled, at most 207 times in the 20000 frames.
            if (f % 97 == 0)
                flashes += Count(Drawn(Draw()), "A_Fon");
        }
    }
    // Without enough samples the range loops below would pass on empty lists.
    ASSERT_GT(lit.size(), 50u);
    ASSERT_GT(dark.size(), 50u);
    for (float s : lit)
    {
        // Two frames of slack for whole-frame counting: lit runs may measure 14.7 to 29.8 ms, dark
        // ones 48 to 85.3 ms.
        EXPECT_GE(s, 1.0f / 60.0f - 2 * dt);
        EXPECT_LE(s, 1.0f / 36.0f + 2 * dt);
    }
    for (float s : dark)
    {
        EXPECT_GE(s, 0.05f - 2 * dt);
        EXPECT_LE(s, 1.0f / 12.0f + 2 * dt);
    }
    EXPECT_GT(litFrames, 0);
    EXPECT_GT(flashes, 0) << "the background never flashed";
}

TEST_F(Lightning, TheHookDrawsTheLitBoltsBehindTheFluff)
{
    OpenWith(All());
    qelcore::GameSrand(3);
    Run(L"B4_MG2_start_molnii");
    for (int f = 0; f < 2000; ++f)
    {
        // 4 ms is well under the shortest lit spell, so no spell falls between two frames.
        Frame(0.004f);
        const std::vector<std::string> drawn = Drawn(Draw());
        int litBolts = 0;
        for (int i = 0; i < CLevel_4_MG2::kBolts; ++i)
        {
            // Timers count from 0, model names from 1.
            const std::string bolt = "A_Molniya_0" + std::to_string(i + 1);
            EXPECT_EQ(Count(drawn, bolt), level->GetBoltTimer(i) > 0.0f ? 1 : 0);
            litBolts += level->GetBoltTimer(i) > 0.0f;
        }
        // One background however many bolts are lit together.
        EXPECT_EQ(Count(drawn, "A_Fon"), litBolts > 0 ? 1 : 0);
        // Stops the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), "A_PuhLetaet_03") << "the fluff is drawn last, over the bolts";
    }
}

TEST_F(Lightning, MissingObjectsAreSkippedAndTheSkipAlwaysRunsTheFinal)
{
    // Bolts 1 and 3 and the background are absent.
    OpenWith({{"A_PuhLetaet_03", "", 0, 0}, {"A_Molniya_02", "", 0, 100}});
    Run(L"a_skip");
    // The skip works before the flicker has started; the count is cumulative, hence 2 after the
    // second skip.
    EXPECT_EQ(level->Runs(L"a_final_L4MG2"), 1);
    Run(L"B4_MG2_start_molnii");
    int seen = 0;
    for (int f = 0; f < 600; ++f)
    {
        Frame();
        seen += Count(Drawn(Draw()), "A_Molniya_02");
    }
    EXPECT_GT(seen, 0) << "the bolt that is there does not flicker";
    Run(L"a_skip");
    EXPECT_EQ(level->Runs(L"a_final_L4MG2"), 2);
    // A return starts dark again.
    LeaveAndReturn();
    EXPECT_EQ(level->IsActive(), 0);
    for (int i = 0; i < CLevel_4_MG2::kBolts; ++i)
        EXPECT_EQ(level->GetBoltTimer(i), 0.0f);
}

TEST_F(Lightning, TheSamplesSceneFlickersOnceStarted)
{
    UseSampleGame();
    // Made by file name through the factory, so the cast below also checks that this name yields
    // the lightning class.
    auto& scene =
        Adopt(std::unique_ptr<CBaseLevel>(CreateLevelByFile(L"Back_4_MG2.xml")), "Level", "Back_4_MG2.xml");
    auto* lightning = dynamic_cast<CLevel_4_MG2*>(&scene);
    ASSERT_NE(lightning, nullptr);
    Start();
    scene.RunActionE(L"B4_MG2_start_molnii", ACTION_RUN_NORMAL, nullptr, -1);
    qelcore::GameSrand(5);
    bool lit = false;
    // Ends at the first lit frame and fails if 120 frames pass without one.
    for (int f = 0; f < 120 && !lit; ++f)
    {
        Frame();
        lit = lightning->IsLit() != 0;
    }
    EXPECT_TRUE(lit);
}
} // namespace
