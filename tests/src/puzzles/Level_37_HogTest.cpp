// The match's flame: carried at the match + (5, 0, 13) and drawn right after the fluff's entry, put
// back, put in place (stopped, hidden, the scene's action), given up once the lamp is lit, and
// carried again after a return.
#include "src/puzzles/Level_37_Hog.h"

#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "tests/src/puzzles/PuzzleFixture.h"

namespace
{
using V = qelmath::Vec3<float>;

class CFlameProbe : public CLevel_37_Hog
{
public:
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        if (name && std::wstring(name) == L"A_Hog37_spicka_na_meste")
            ++inPlace;
        return CLevel_37_Hog::RunAction(name, runType, query, mask);
    }
    int inPlace = 0;
};

class Flame : public merrow::test::PuzzleFixture
{
protected:
    Flame()
    {
        Write("Data/Particles/Emiters.xml",
              R"(<Emiters><Emiter Name="flame" Rate="20" Life="5"/></Emiters>)");
        EXPECT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"));
        Write("Data/Particles/V_H37_flame.xml", R"(<Effect><Emiter Template="flame"/></Effect>)");
        WriteScene("Level", "Back_37_Hog",
                   {{"S_back", "", -500, -380},
                    {"SF_H37Spichka", "", 120, -60},
                    {"O_OgonSvechi_01", "", 300, 300},
                    {"A_PuhLetaet_01", "", -100, 150}});
        Write("Data/Level/Back_37_Hog_anim.xml",
              R"(<Objects><Object Type="PARTICLE_EFFECT" NameObj="O_OgonSvechi_01"><Properties
                 Path="Data\Particles\V_H37_flame" Infinity="1"/></Object></Objects>)");
        hog = &Open<CFlameProbe>("Level", "Back_37_Hog.xml");
        Start();
    }
    void Run(const wchar_t* action) { hog->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    ParticleEngine::CParticleEffect* FlameObject() const
    {
        return dynamic_cast<ParticleEngine::CParticleEffect*>(hog->GetPointObject(L"O_OgonSvechi_01"));
    }
    V MatchAt() const { return hog->GetPointObject(L"SF_H37Spichka")->GetPosition3D(); }
    // The draws after the fluff's own draw that stand at the origin (the flame's particles).
    int FlameDrawsAfterFluff()
    {
        const auto draws = Draw();
        int n = 0;
        bool afterFluff = false;
        for (const auto& d : draws)
        {
            if (std::abs(d.world.m[3][0] + 100.0f) < 0.5f && std::abs(d.world.m[3][2] - 150.0f) < 0.5f)
                afterFluff = true;
            else if (std::abs(d.world.m[3][0]) < 0.5f && std::abs(d.world.m[3][2]) < 0.5f)
            {
                EXPECT_TRUE(afterFluff) << "the flame is drawn after the fluff";
                ++n;
            }
        }
        return n;
    }
    merrow::test::TObserved<CFlameProbe>* hog = nullptr;
};
} // namespace

TEST_F(Flame, TheCarriedFlameBurnsAtTheMatchAndIsDrawnAfterTheFluff)
{
    EXPECT_EQ(FlameDrawsAfterFluff(), 0) << "not carried: not drawn, not even by its own entry";
    Run(L"a_spisha_hog37");
    EXPECT_EQ(hog->IsCarried(), 1);
    FlameObject()->Start(1);
    // The match moves with the pointer in the game; the flame keeps to it.
    for (float x : {120.0f, 40.0f, -200.0f})
    {
        hog->GetPointObject(L"SF_H37Spichka")->SetPosition3D({x, 0.0f, -60.0f});
        Wait(0.2f);
        const V m = MatchAt();
        const V f = FlameObject()->GetPosition3D();
        EXPECT_FLOAT_EQ(f.x, m.x + 5.0f);
        EXPECT_FLOAT_EQ(f.y, m.y);
        EXPECT_FLOAT_EQ(f.z, m.z + 13.0f);
    }
    EXPECT_EQ(FlameDrawsAfterFluff(), 1);
    // Its particles run once a frame, in the carry step only.
    const int before = FlameObject()->GetCountParticle();
    Frame(1.0f);
    EXPECT_EQ(FlameObject()->GetCountParticle(), before + 20);
}

TEST_F(Flame, PutBackPutInPlaceAndGivenUp)
{
    Run(L"a_spisha_hog37");
    FlameObject()->Start(1);
    Wait(0.3f);
    Run(L"a_spicha_viz_return_h37");
    EXPECT_EQ(hog->IsCarried(), 0);
    EXPECT_EQ(FlameObject()->GetVisible(), 0);
    EXPECT_EQ(FlameDrawsAfterFluff(), 0);

    // Taken again: the flame shows again.
    Run(L"a_spisha_hog37");
    EXPECT_EQ(FlameObject()->GetVisible(), 1);
    Wait(0.3f);
    EXPECT_EQ(FlameDrawsAfterFluff(), 1);

    Run(L"a_close_spicha_hog37");
    EXPECT_EQ(hog->inPlace, 1);
    EXPECT_EQ(hog->IsCarried(), 0);
    EXPECT_EQ(FlameObject()->GetCountParticle(), 0);
    EXPECT_FALSE(FlameObject()->IsEmitting());
    EXPECT_EQ(FlameObject()->GetVisible(), 0);

    // Once the lamp is lit the match carries no flame, also after a return.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"H37_Spicka_lampada", 1);
    LeaveAndReturn();
    Run(L"a_spisha_hog37");
    EXPECT_EQ(hog->IsCarried(), 0);
    EXPECT_FALSE(hog->HasFlame());
    Wait(0.3f);
    EXPECT_EQ(FlameDrawsAfterFluff(), 0);
    // A query changes nothing.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"H37_Spicka_lampada", 0);
    EXPECT_EQ(hog->RunActionE(L"a_spisha_hog37", ACTION_RUN_QUERY, nullptr, -1), 1);
    EXPECT_EQ(hog->IsCarried(), 0);
}
