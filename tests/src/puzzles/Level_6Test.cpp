// The floating keys: the one sparkle, the shadow and the hit model follow the shown key, in the full
// and in the lighter update; showing another key moves them; the task state shows a key at the
// start; hiding; a key of the wrong kind; the drawing hook; a return.
#include "src/puzzles/Level_6.h"

#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "src/objects/ROPlavaet.h"
#include "tests/src/puzzles/PuzzleFixture.h"

namespace
{
using merrow::test::SPiece;
using V = qelmath::Vec3<float>;

class CKeysProbe : public CLevel_6
{
public:
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        if (name)
            asked.emplace_back(name);
        return CLevel_6::RunAction(name, runType, query, mask);
    }
    int Asked(const std::wstring& name) const
    {
        return static_cast<int>(std::count(asked.begin(), asked.end(), name));
    }
    std::vector<std::wstring> asked;
};

class Keys : public merrow::test::PuzzleFixture
{
protected:
    // keyKinds: the _anim keyword of keys 2, 3, 4.
    merrow::test::TObserved<CKeysProbe>& Enter(const std::vector<std::string>& keyKinds = {
                                                   "PLAVAET", "PLAVAET", "PLAVAET"})
    {
        Write("Data/Particles/Emiters.xml",
              R"(<Emiters><Emiter Name="spark" Rate="20" Life="5"/></Emiters>)");
        EXPECT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"));
        Write("Data/Particles/V_B6_key.xml", R"(<Effect><Emiter Template="spark"/></Effect>)");
        std::vector<SPiece> pieces = {{"S_back", "", -500, -380},
                                      {"S_tenj", "", -300, -300},
                                      {"A_EffectKluch2", "", 300, 300},
                                      {"A_B6VideoFire", "", 0, 200}};
        std::string anim = "<Objects><Object Type=\"PARTICLE_EFFECT\" NameObj=\"A_EffectKluch2\"><Properties "
                           "Path=\"Data\\Particles\\V_B6_key\" Infinity=\"1\"/></Object>";
        for (int k = 2; k <= 4; ++k)
        {
            const std::string n = std::to_string(k);
            pieces.push_back({"F_B11Klyuch" + n, "TF_B11Klyuch" + n, -200.0f + 100.0f * k, -100.0f});
            anim += "<Object Type=\"" + keyKinds[static_cast<std::size_t>(k - 2)] +
                    "\" NameObj=\"F_B11Klyuch" + n + "\"><Properties NameModel=\"F_B11Klyuch" + n +
                    "\"/></Object>";
        }
        WriteScene("Level", "Back_6", pieces);
        Write("Data/Level/Back_6_anim.xml", anim + "</Objects>");
        auto& s = Open<CKeysProbe>("Level", "Back_6.xml");
        keys = &s;
        Start();
        return s;
    }
    CROPlavaet* Key(int k) const
    {
        return dynamic_cast<CROPlavaet*>(keys->GetPointObject((L"F_B11Klyuch" + std::to_wstring(k)).c_str()));
    }
    V At(const wchar_t* name) const { return keys->GetPointObject(name)->GetPosition3D(); }
    V TriggerAt(int k) const
    {
        const auto& e = keys->GetObjects()[static_cast<std::size_t>(
            keys->IndexByTriangleName((L"TF_B11Klyuch" + std::to_wstring(k)).c_str()))];
        return e.TriangleObject->GetPosition3D();
    }
    static void ExpectNear(V a, V b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }
    // Where the floating key stands now: its written place plus the float's displacement.
    V OnKey(int k) const { return Key(k)->GetPlacementMatrix3D().TransformPoint(Key(k)->GetOffset()); }
    void ExpectOnKey(int k)
    {
        const V p = OnKey(k);
        EXPECT_NEAR(p.x, -200.0f + 100.0f * k, 5.0f);
        EXPECT_NEAR(p.z, -100.0f, 2.0f);
        ExpectNear(At(L"A_EffectKluch2"), p, "sparkle");
        ExpectNear(At(L"S_tenj"), p, "shadow");
        ExpectNear(TriggerAt(k), p, "hit model");
    }
    merrow::test::TObserved<CKeysProbe>* keys = nullptr;
};
} // namespace

TEST_F(Keys, TheOneSparkleAndTheShadowFollowTheShownKey)
{
    auto& s = Enter();
    EXPECT_EQ(s.GetShownKey(), CLevel_6::kNoKey);
    s.RunActionE(L"B6_show_key_3", ACTION_RUN_NORMAL, nullptr, -1);
    EXPECT_EQ(s.GetShownKey(), 1);
    EXPECT_EQ(s.Asked(L"B6_start_particle_effect_keys"), 1);
    Wait(0.7f);
    ASSERT_GT(std::hypot(Key(3)->GetOffset().x, Key(3)->GetOffset().z), 0.1f) << "the key floats";
    ExpectOnKey(3);
    const V triggerOfKey2 = TriggerAt(2);

    // Another key takes the sparkle and the shadow along; the first key's hit model stays.
    s.RunActionE(L"B6_show_key_4", ACTION_RUN_NORMAL, nullptr, -1);
    Wait(0.3f);
    ExpectOnKey(4);
    ExpectNear(TriggerAt(2), triggerOfKey2, "an unshown key's hit model");

    // The lighter update: the pieces follow the offset the key had before it moves on.
    for (int i = 0; i < 5; ++i)
    {
        const V p = OnKey(4);
        s.UpdateSceneObjects(0.1f);
        ExpectNear(At(L"A_EffectKluch2"), p, "sparkle in the lighter update");
        ExpectNear(At(L"S_tenj"), p, "shadow in the lighter update");
    }

    s.RunActionE(L"B6_hide_keys", ACTION_RUN_NORMAL, nullptr, -1);
    EXPECT_EQ(s.GetShownKey(), CLevel_6::kNoKey);
    EXPECT_EQ(s.Asked(L"B6_stop_particle_effect_keys"), 1);
    const V still = At(L"S_tenj");
    Wait(0.5f);
    ExpectNear(At(L"S_tenj"), still, "nothing follows a hidden key");
}

TEST_F(Keys, TheHookDrawsTheSparkleAndTheShadowOnceBeforeTheFire)
{
    auto& s = Enter();
    s.RunActionE(L"B6_show_key_2", ACTION_RUN_NORMAL, nullptr, -1);
    // The scene's start action starts the effect in the game.
    dynamic_cast<ParticleEngine::CParticleEffect*>(s.GetPointObject(L"A_EffectKluch2"))->Start(1);
    Wait(0.5f);
    const auto draws = Draw();
    // The backdrop, the sparkle's particles (drawn at the origin), the shadow on key 2, the fire,
    // the three keys: nothing else, nothing twice.
    ASSERT_EQ(draws.size(), 7u);
    auto at = [&](std::size_t i) { return V{draws[i].world.m[3][0], 0.0f, draws[i].world.m[3][2]}; };
    EXPECT_NEAR(at(1).x, 0.0f, 1e-3f);
    EXPECT_NEAR(at(1).z, 0.0f, 1e-3f);
    ExpectNear(at(2), {OnKey(2).x, 0.0f, OnKey(2).z}, "the shadow");
    EXPECT_EQ(Drawn({draws[3]}), std::vector<std::string>{"A_B6VideoFire"});

    // Hidden: only the shadow before the fire.
    s.RunActionE(L"B6_hide_keys", ACTION_RUN_NORMAL, nullptr, -1);
    EXPECT_EQ(Draw().size(), 6u);
}

TEST_F(Keys, TheTaskStateShowsAKeyAtTheStartAndAReturnKeepsIt)
{
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B11Klyuch4", 1);
    auto& s = Enter();
    EXPECT_EQ(s.GetShownKey(), 2);
    Wait(0.3f);
    ExpectOnKey(4);
    s.RunActionE(L"B6_hide_keys", ACTION_RUN_NORMAL, nullptr, -1);
    LeaveAndReturn();
    EXPECT_EQ(s.GetShownKey(), 2);
    Wait(0.3f);
    ExpectOnKey(4);
    // A query changes nothing.
    EXPECT_EQ(s.RunActionE(L"B6_hide_keys", ACTION_RUN_QUERY, nullptr, -1), 1);
    EXPECT_EQ(s.GetShownKey(), 2);
}

TEST_F(Keys, AKeyOfAnotherKindIsLoggedAndLeftAlone)
{
    auto& s = Enter({"PLAVAET", "KACHANIE", "PLAVAET"});
    const V shadow = At(L"S_tenj");
    s.RunActionE(L"B6_show_key_3", ACTION_RUN_NORMAL, nullptr, -1);
    Wait(0.3f);
    ExpectNear(At(L"S_tenj"), shadow, "nothing follows");
    EXPECT_GT(log.Count("Invalid dynamic cast"), 0u);
    Draw();
}
