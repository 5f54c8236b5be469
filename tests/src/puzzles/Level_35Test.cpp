// The snow storm: seeded storms whose gusts never overlap, each ending with its effect let fade and
// the next starting 0.5 to 2.5 s later; gusts that cannot run (no effect, a path without a segment)
// end at once and the others keep coming; the drawing hook; a return; the twin's own files.
#include "src/puzzles/Level_35.h"

#include "engine/base/GameRand.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "src/puzzles/Level_35_1.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/objects/ObjectsTestSupport.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <typeinfo>

namespace
{
using merrow::test::SPiece;
using V = qelmath::Vec3<float>;

// Gust 2 can be left without its effect after every load.
class CStormWithoutSecondEffect : public CLevel_35
{
public:
    // The effect is dropped after the base load has set up the gusts, so each further load drops
    // it again. Index 1 is gust 2, as gusts count from zero.
    int Load(int flags) override
    {
        const int result = CLevel_35::Load(flags);
        Gust(1).effect.reset();
        return result;
    }
};

// Writes the particle files once for both scenes; each test then writes its own scene and paths,
// and Watch turns the running storm into a list of gust runs.
class Storm : public merrow::test::PuzzleFixture
{
protected:
    Storm()
    {
        // A particle lives at least 0.8 s, so snow is still in the air when a gust's effect stops,
        // which Watch relies on.
        Write("Data/Particles/Emiters.xml",
              R"(<Emiters><Emiter Name="snow" Rate="30" Life="0.8 1.2" Speed="20 40"
            Cone="40" Area="40 40"><Size Time="0" Value="4"/></Emiter></Emiters>)");
        // The emitter templates are loaded before a scene opens, since both effects refer to the
        // template "snow" by name.
        EXPECT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"));
        for (const char* effect : {"VH_B35_metel", "VH_B35_1_metel"})
            Write(std::string("Data/Particles/") + effect + ".xml",
                  R"(<Effect><Emiter Template="snow"/></Effect>)");
    }
    // Three paths of the given point counts.
    void WriteStorm(const std::string& base, std::vector<int> counts = {4, 3, 5})
    {
        WriteScene("Level", base, {{"S_back", "", -500, -380}, {"A_metel_effect", "", 300, 300}});
        merrow::test::CModelWriter points;
        for (int g = 0; g < 3; ++g)
        {
            // Points run 200 apart in x from -400, one row per gust 100 apart in z: a count of 4
            // ends at x = 200. A count of 1 gives a path without a segment, and a count of 0
            // leaves that gust's group out of the file.
            std::vector<V> path;
            for (int i = 0; i < counts[static_cast<std::size_t>(g)]; ++i)
                path.push_back({-400.0f + 200.0f * i, 10.0f, 100.0f * g});
            if (!path.empty())
                points.Points("P_metel_effect_0" + std::to_string(g + 1), path);
        }
        Write("Data/Models/Level/" + base + ".QELP", points.Text());
    }

    // One gust as seen from outside; end stays at -1 when the watch stops before the gust does.
    struct SGustRun
    {
        int gust;
        float start, end;
    };
    // Frames for the given time; every gust run, with the checks that hold at every frame.
    std::vector<SGustRun> Watch(CLevel_35& storm, float seconds)
    {
        std::vector<SGustRun> runs;
        // Starting from the storm's present state means that a gust already under way is not
        // listed as a new run.
        int current = storm.GetCurrent();
        const float dt = 1.0f / 60.0f;
        float t = 0.0f;
        for (; t < seconds; t += dt)
        {
            Frame(dt);
            int emitting = 0;
            // Emission is counted, not particles: snow from the last gust may still be fading when
            // the next begins, as the wait can be 0.5 s and a particle lives 0.8 s or more.
            for (int g = 0; g < CLevel_35::kGusts; ++g)
                if (storm.GetGust(g).effect && storm.GetGust(g).effect->IsEmitting())
                    ++emitting;
            EXPECT_LE(emitting, 1) << "two gusts at once at " << t;
            const int now = storm.GetCurrent();
            if (now == current)
                continue;
            // A change to an index opens a run and a change to -1 closes the latest one, so both
            // times are exact only to a frame.
            if (now >= 0)
                runs.push_back({now, t, -1.0f});
            else if (!runs.empty())
            {
                runs.back().end = t;
                const auto* effect = storm.GetGust(current).effect.get();
                // A gust of 0.1 s or less is left out, as at 30 particles a second it may have
                // emitted too few to check; current still holds the gust that just ended.
                if (effect && t - runs.back().start > 0.1f)
                {
                    EXPECT_FALSE(effect->IsEmitting()) << "the gust's effect stops at its end";
                    EXPECT_GT(effect->GetCountParticle(), 0) << "Stop(3) lets the snow fade";
                }
            }
            current = now;
        }
        return runs;
    }
};
} // namespace

TEST_F(Storm, SeededGustsNeverOverlapAndComeAfterAShortWait)
{
    for (int seed : {1, 7, 2024})
    {
        // Seeding comes before the scene opens, so every random choice from the load onwards
        // repeats for the same seed.
        qelcore::GameSrand(seed);
        WriteStorm("Back_35");
        auto& storm = Open<CLevel_35>("Level", "Back_35.xml");
        Start();
        EXPECT_EQ(storm.GetCurrent(), -1);
        EXPECT_LE(storm.GetWaitTime(), 0.5f);
        const std::vector<SGustRun> runs = Watch(storm, 40.0f);
        ASSERT_GE(runs.size(), 6u) << "seed " << seed;
        std::vector<int> seen(3, 0);
        for (std::size_t i = 0; i < runs.size(); ++i)
        {
            ++seen[static_cast<std::size_t>(runs[i].gust)];
            // A wait can be measured only between two runs when the earlier one has a recorded
            // end.
            if (i == 0 || runs[i - 1].end < 0.0f)
                continue;
            const float wait = runs[i].start - runs[i - 1].end;
            EXPECT_GE(wait, 0.5f - 1e-3f) << "seed " << seed << " gust " << i;
            // Two frames are allowed on top of 2.5 s because the end and the next start are both
            // seen only at frame steps.
            EXPECT_LE(wait, 2.5f + 2.0f / 60.0f) << "seed " << seed << " gust " << i;
        }
        for (int g = 0; g < 3; ++g)
            EXPECT_GT(seen[static_cast<std::size_t>(g)], 0) << "seed " << seed << " never gust " << g + 1;
        // Effect and path names all contain "metel", so a log line naming either of them would
        // show up here.
        EXPECT_EQ(log.Text().find("metel"), std::string::npos) << log.Text();
    }
}

TEST_F(Storm, AGustThatCannotRunEndsAtOnceAndTheOthersKeepComing)
{
    // A path of one point, a missing path, then an effect that is missing.
    struct Case
    {
        std::vector<int> counts;
        bool dropSecondEffect;
        int idleGust;
    };
    // In each case gust 2 is the one that cannot run: one point has no segment, zero points means
    // no path, and the last case has a good path but no effect.
    const Case cases[] = {{{4, 1, 5}, false, 1}, {{4, 0, 5}, false, 1}, {{4, 3, 5}, true, 1}};
    for (const Case& c : cases)
    {
        qelcore::GameSrand(3);
        WriteStorm("Back_35", c.counts);
        // The two calls return different types, so the first is cast to give both branches a
        // common pointer type.
        CLevel_35* storm =
            c.dropSecondEffect
                ? static_cast<CLevel_35*>(&Open<CStormWithoutSecondEffect>("Level", "Back_35.xml"))
                : &Open<CLevel_35>("Level", "Back_35.xml");
        Start();
        const std::vector<SGustRun> runs = Watch(*storm, 40.0f);
        int others = 0;
        for (const SGustRun& run : runs)
        {
            if (run.gust == c.idleGust)
                EXPECT_LE(run.end - run.start, 2.0f / 60.0f) << "ends at once";
            else
                ++others;
        }
        EXPECT_GE(others, 5) << "the storm goes on";
        // In the third case the effect itself is gone, so there is nothing to count.
        if (const auto* idle = storm->GetGust(c.idleGust).effect.get())
        {
            EXPECT_EQ(idle->GetCountParticle(), 0) << "no snow at the origin";
        }
    }
}

TEST_F(Storm, TheHookDrawsTheGustsAndAReturnStartsTheStormOver)
{
    qelcore::GameSrand(5);
    WriteStorm("Back_35");
    auto& storm = Open<CLevel_35>("Level", "Back_35.xml");
    // A query changes nothing.
    EXPECT_EQ(storm.RunActionE(L"a_back_start", ACTION_RUN_QUERY, nullptr, -1), 1);
    Start();
    // The storm begins with a wait, so frames run until a gust starts; the four after it give that
    // gust time to emit before the draw.
    while (storm.GetCurrent() < 0)
        Frame();
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_GE(storm.GetCurrent(), 0);
    const auto draws = Draw();
    EXPECT_EQ(Drawn(draws), std::vector<std::string>{"S_back"}) << "the storm's entry is not drawn itself";
    // The gust adds draws that do not appear among the drawn names, so it shows only in the total.
    EXPECT_GT(draws.size(), 1u) << "the running gust is drawn";

    const ParticleEngine::CParticleEffect* before = storm.GetGust(0).effect.get();
    LeaveAndReturn();
    EXPECT_EQ(storm.GetCurrent(), -1);
    for (int g = 0; g < 3; ++g)
    {
        ASSERT_NE(storm.GetGust(g).effect, nullptr);
        EXPECT_EQ(storm.GetGust(g).effect->GetCountParticle(), 0);
    }
    (void)before;
    // A clean state alone would not prove a restart, so at least two new gusts must follow.
    EXPECT_GE(Watch(storm, 15.0f).size(), 2u);
}

TEST_F(Storm, TheTwinRunsOnItsOwnFiles)
{
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_35_1.xml"));
    ASSERT_NE(made, nullptr);
    // The twin also passes as a CLevel_35, so the exact type is compared to rule out the factory
    // making the base class.
    EXPECT_EQ(typeid(*made), typeid(CLevel_35_1));
    // Only the twin's files exist.
    qelcore::GameSrand(11);
    std::filesystem::remove(std::filesystem::path(root.Str()) / "Data/Particles/VH_B35_metel.xml");
    // The file system caches what it has seen, so the cache is dropped after the file is removed
    // behind its back.
    core.GetFileSystem()->InvalidateCache();
    WriteStorm("Back_35_1");
    auto& twin = Open<CLevel_35_1>("Level", "Back_35_1.xml");
    Start();
    for (int g = 0; g < 3; ++g)
        EXPECT_NE(twin.GetGust(g).effect, nullptr);
    // Five is the third default count, which shows that the path was read from the twin's own
    // points file.
    EXPECT_EQ(twin.GetGust(2).path.GetPoints().size(), 5u);
    EXPECT_GE(Watch(twin, 15.0f).size(), 2u);
    EXPECT_EQ(log.Text().find("metel"), std::string::npos) << log.Text();
}
