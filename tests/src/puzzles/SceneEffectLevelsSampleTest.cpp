// The sample's scene effect levels: each scene file the factory gives its class, loads every piece
// its class looks for with the expected kind, and plays its effect.
#include "engine/base/GameRand.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "src/objects/ROPlavaet.h"
#include "src/puzzles/Level_19.h"
#include "src/puzzles/Level_34.h"
#include "src/puzzles/Level_35.h"
#include "src/puzzles/Level_35_1.h"
#include "src/puzzles/Level_37_Hog.h"
#include "src/puzzles/Level_6.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <sstream>

namespace
{
// Enter builds a scene through the real factory, the test drives it through actions and frames,
// and ExpectQuiet then searches the log for errors.
class SampleEffectLevels : public merrow::test::PuzzleFixture
{
protected:
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and so
    // cannot be used in a constructor.
    SampleEffectLevels()
    {
        UseSampleGame();
        EXPECT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"));
    }
    // The factory hands back a raw pointer, which the unique_ptr given to Adopt takes over. A
    // level of another class is first recorded as a failure, then the reference cast at the end
    // throws std::bad_cast, so no test goes on with the wrong type.
    template <class T> T& Enter(const wchar_t* file)
    {
        CBaseLevel* made = CreateLevelByFile(file);
        EXPECT_NE(dynamic_cast<T*>(made), nullptr);
        // Narrowing character by character is right only for ASCII file names, such as those used
        // here.
        const std::wstring w(file);
        auto& s = Adopt(std::unique_ptr<CBaseLevel>(made), "Level", std::string(w.begin(), w.end()));
        Start();
        return dynamic_cast<T&>(s);
    }
    // No error from the scene; only the fixture's cursor has no images (and no render settings are
    // loaded, which only warns).
    void ExpectQuiet()
    {
        std::istringstream lines(log.Text());
        for (std::string line; std::getline(lines, line);)
            if (line.find("<td>Error</td>") != std::string::npos &&
                line.find("none.png") == std::string::npos)
                ADD_FAILURE() << line;
    }
};
} // namespace

TEST_F(SampleEffectLevels, TheStormsOfBack_35AndItsTwin)
{
    // Takes the base class, so the twin, which derives from CLevel_35, goes through the same
    // checks.
    const auto play = [&](CLevel_35& storm)
    {
        for (int g = 0; g < CLevel_35::kGusts; ++g)
        {
            EXPECT_NE(storm.GetGust(g).effect, nullptr) << g;
            EXPECT_GE(storm.GetGust(g).path.GetPoints().size(), 4u) << g;
        }
        // A gust counts when the current index turns from negative to non-negative: readings -1,
        // 2, 2, -1, 0 make two. Gusts with no idle frame between them would count as one.
        int gusts = 0, current = -1;
        for (int i = 0; i < 60 * 20; ++i)
        {
            Frame();
            if (storm.GetCurrent() >= 0 && current < 0)
                ++gusts;
            current = storm.GetCurrent();
        }
        EXPECT_GE(gusts, 5);
        ExpectQuiet();
    };
    // Seeded once ahead of both storms, so the twin runs on from the state the first one leaves;
    // changing their order can change the counts.
    qelcore::GameSrand(8);
    play(Enter<CLevel_35>(L"Back_35.xml"));
    play(Enter<CLevel_35_1>(L"Back_35_1.xml"));
}

TEST_F(SampleEffectLevels, TheEffectsOfBack_34_Back_37_Hog_Back_6_AndBack_19)
{
    auto& shake = Enter<CLevel_34>(L"Back_34.xml");
    shake.RunActionE(L"a_start_up_b34", ACTION_RUN_NORMAL, nullptr, -1);
    Wait(1.2f);
    EXPECT_FLOAT_EQ(shake.GetStrength(), 1.0f);
    Draw();
    ExpectQuiet();

    auto& hog = Enter<CLevel_37_Hog>(L"Back_37_Hog.xml");
    // The cast yields null both for a missing piece and for one of another kind, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<qelgame::CStaticObject3D*>(hog.GetPointObject(L"SF_H37Spichka")), nullptr);
    EXPECT_NE(dynamic_cast<ParticleEngine::CParticleEffect*>(hog.GetPointObject(L"O_OgonSvechi_01")),
              nullptr);
    hog.RunActionE(L"a_spisha_hog37", ACTION_RUN_NORMAL, nullptr, -1);
    EXPECT_EQ(hog.IsCarried(), 1);
    Wait(0.5f);
    Draw();
    ExpectQuiet();

    auto& keys = Enter<CLevel_6>(L"Back_6.xml");
    for (int k = 2; k <= 4; ++k)
        EXPECT_NE(
            dynamic_cast<CROPlavaet*>(keys.GetPointObject((L"F_B11Klyuch" + std::to_wstring(k)).c_str())),
            nullptr);
    EXPECT_NE(dynamic_cast<ParticleEngine::CParticleEffect*>(keys.GetPointObject(L"A_EffectKluch2")),
              nullptr);
    keys.RunActionE(L"B6_show_key_3", ACTION_RUN_NORMAL, nullptr, -1);
    Wait(0.5f);
    // The accepted range is x 168 to 192 and z -206 to -194.
    const qelmath::Vec3<float> sparkle = keys.GetPointObject(L"A_EffectKluch2")->GetPosition3D();
    EXPECT_NEAR(sparkle.x, 180.0f, 12.0f) << "on the third key";
    EXPECT_NEAR(sparkle.z, -200.0f, 6.0f);
    Draw();
    ExpectQuiet();

    // Set before Enter, which also starts the scene: the glide must already be running when it
    // returns.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B19_camera_move", 1);
    auto& glide = Enter<CLevel_19>(L"Back_19.xml");
    EXPECT_EQ(glide.IsGliding(), 1);
    Wait(2.1f);
    EXPECT_EQ(glide.IsGliding(), 0);
    EXPECT_FLOAT_EQ(glide.GetScale(), 1.0f);
    ExpectQuiet();
}
