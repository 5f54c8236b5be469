// The pond, both scenes: won by carrying the ten coins into places; flicks (the five-unit threshold,
// the cap on x and z, ten neighbours at most, one flick a grab); a coin under a floating thing or
// while one is held cannot be taken; a right release drops it back; the fixed step; the border
// bounce; the skip into free places; the water's ripple; queries, a return and the completion flag;
// every piece missing; the sample's own scenes won by flicks and carries.
#include "engine/base/GameRand.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "src/puzzles/Level_32_MG1.h"
#include "src/puzzles/Level_33_MG1.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PondPlay.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>
#include <cstring>

namespace
{
using merrow::test::SPiece;
using Vec3 = qelmath::Vec3<float>;

using merrow::test::Name;

// The names that differ between the two scenes.
struct SScene
{
    const char* base;
    const char* coin;
    const char* coinHit;
    const char* place;
    const char* complete;
    const wchar_t* completeW;
    const wchar_t* completedFlag;
};
const SScene k32 = {"Back_32_MG1",        "SF_B32Moneta%d",         "TSF_B32Moneta%d",
                    "S_MonetaPlace_%.2d", "a_Back_32_MG1_complete", L"a_Back_32_MG1_complete",
                    L"B32MG1Completed"};
const SScene k33 = {"Back_33_MG1",     "SF_B33MGMoneta%d",       "TSF_B33MGMoneta%d",
                    "S_Moneta_%.2d",   "a_Back_33_MG1_complete", L"a_Back_33_MG1_complete",
                    L"B33MG1Completed"};

// Coin k (0..9) lies at CoinAt(k); its place is at PlaceAt(k).
std::pair<float, float> CoinAt(int k)
{
    return {-300.0f + 60.0f * static_cast<float>(k), 0.0f};
}
std::pair<float, float> PlaceAt(int k)
{
    return {-300.0f + 60.0f * static_cast<float>(k), -250.0f};
}

std::string Base64(const std::vector<float>& values)
{
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes(values.size() * 4, '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        text += kDigits[(v >> 18) & 63];
        text += kDigits[(v >> 12) & 63];
        text += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return text;
}

class Pond : public merrow::test::PuzzleFixture
{
protected:
    // The ten coins and places of a scene, the fluff entry its hook draws over, and the given things.
    template <class T> merrow::test::TObserved<T>& OpenPond(const SScene& s, std::vector<SPiece> things = {})
    {
        std::vector<SPiece> pieces = {{"S_Back", "", -480, -360}, {"", "T_KrugiGranica", 400, 300}};
        if (&s == &k33)
            pieces.push_back({"S_Kusok_02", "", -480, 360});
        for (int k = 0; k < CPond::kCoins; ++k)
        {
            pieces.push_back(
                {Name(s.coin, k + 1), Name(s.coinHit, k + 1), CoinAt(k).first, CoinAt(k).second});
            pieces.push_back({Name(s.place, k + 1), "", PlaceAt(k).first, PlaceAt(k).second});
            if (&s == &k32)
                pieces.push_back(
                    {Name("A_OtrajenieMonet_%.2d", k + 1), "", PlaceAt(k).first, PlaceAt(k).second - 50.0f});
        }
        pieces.insert(pieces.end(), things.begin(), things.end());
        pieces.push_back({"A_PuhLetaet_01", "", 470, 350});
        WriteScene("Level", s.base, pieces);
        auto& p = Open<T>("Level", std::string(s.base) + ".xml");
        pond = &p;
        ran = [&p](const wchar_t* name) { return p.Ran(name); };
        Start();
        return p;
    }
    void Run(const wchar_t* action) { pond->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // A press on the coin where it lies, the pointer to its place and a press there.
    void Carry(int coin, int place)
    {
        ClickAt(CoinAt(coin).first + 2.0f, CoinAt(coin).second + 2.0f);
        MoveTo(PlaceAt(place).first + 5.0f, PlaceAt(place).second);
        Frame();
        ClickAt(PlaceAt(place).first + 5.0f, PlaceAt(place).second);
    }
    bool Visible(const char* format, int n)
    {
        const std::string name = Name(format, n);
        const int index = pond->IndexByModelName(std::wstring(name.begin(), name.end()).c_str());
        return index >= 0 && pond->GetObjects()[static_cast<std::size_t>(index)].Visible != 0;
    }
    // The record of rubbish number n in a scene of the given count.
    static int Rubbish(int count, int n) { return count - n; }

    // A pond of either scene.
    CPond& OpenEither(const SScene& s)
    {
        if (&s == &k32)
            return OpenPond<CLevel_32_MG1>(s);
        return OpenPond<CLevel_33_MG1>(s);
    }

    CPond* pond = nullptr;
    std::function<int(const wchar_t*)> ran;
};

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}
} // namespace

TEST_F(Pond, EachSceneIsWonByCarryingTheTenCoinsIntoPlaces)
{
    for (const SScene* s : {&k32, &k33})
    {
        SCOPED_TRACE(s->base);
        sounds.clear();
        CPond& game = OpenEither(*s);
        // Coin k into place 9 - k.
        for (int k = 0; k < CPond::kCoins; ++k)
        {
            Carry(k, CPond::kCoins - 1 - k);
            EXPECT_EQ(game.CoinState(k), CPond::kInPlace) << k;
            EXPECT_TRUE(Visible(s->place, CPond::kCoins - k));
            EXPECT_FALSE(Visible(s->coin, k + 1));
        }
        EXPECT_EQ(SoundCount(L"32_Berem_monetu"), CPond::kCoins);
        EXPECT_EQ(SoundCount(L"32_Vstavlyaem_monetu"), CPond::kCoins);
        EXPECT_EQ(ran(s->completeW), 1);
        EXPECT_EQ(game.IsFinished(), 1);
        // Later input and a skip change nothing.
        Carry(0, 0);
        Run(L"a_skip");
        Wait(0.5f);
        EXPECT_EQ(ran(s->completeW), 1);
        EXPECT_EQ(SoundCount(L"32_Berem_monetu"), CPond::kCoins);
    }
}

TEST_F(Pond, AGrabFlicksOnceWhenThePointerHasMovedMoreThanFiveUnits)
{
    // Rubbish 01 at (0, 200), its neighbours 02..13 within 70 units, 14 far away.
    std::vector<SPiece> things;
    for (int n = 1; n <= 14; ++n)
    {
        const float x = n == 14 ? -200.0f : 4.0f * static_cast<float>(n - 1);
        things.push_back({Name("S_Predmet_%.2d", n), Name("T_Predmet_%.2d", n), x, n == 1 ? 200.0f : 230.0f});
    }
    const int first = Rubbish(57, 1);
    const struct
    {
        float dx, dz;
        bool flicked;
        float ix, iz;
    } cases[] = {
        {3.0f, 4.0f, false, 0.0f, 0.0f}, // exactly five units
        {6.0f, 0.0f, true, 1500.0f, 0.0f},
        {20.0f, -30.0f, true, 2500.0f, -2500.0f},
        {-40.0f, 12.0f, true, -2500.0f, 2500.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dx);
        auto& game = OpenPond<CLevel_32_MG1>(k32, things);
        sounds.clear();
        MoveTo(2.0f, 202.0f);
        Frame();
        Button(true);
        Frame();
        MoveTo(2.0f + c.dx, 202.0f + c.dz);
        Frame();
        const Vec3 impulse = game.Item(first).impulse;
        EXPECT_EQ(game.Item(first).grabbed, c.flicked ? 0 : 1);
        int pushed = 0;
        for (int k = 0; k < game.ItemCount(); ++k)
            pushed += k != first && game.Item(k).impulse.LengthSq() > 0.0f;
        Button(false);
        Frame();
        EXPECT_EQ(game.Item(first).grabbed, 0);
        if (!c.flicked)
        {
            EXPECT_EQ(impulse.LengthSq(), 0.0f);
            EXPECT_EQ(pushed, 0);
            EXPECT_TRUE(sounds.empty());
            continue;
        }
        EXPECT_EQ(impulse.x, c.ix);
        EXPECT_EQ(impulse.z, c.iz);
        EXPECT_EQ(pushed, CPond::kMaxNeighbours);
        EXPECT_EQ(game.Item(Rubbish(57, 14)).impulse.LengthSq(), 0.0f) << "too far to be pushed";
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].rfind(L"32_Otodvigaem_musor_", 0), 0u);
        // One grab, one flick: the pointer moving on pushes nothing more.
        MoveTo(60.0f, 260.0f);
        Frame();
        EXPECT_EQ(sounds.size(), 1u);
    }
    // The cap is on x and z only.
    const Vec3 capped = DebrisItem{}.FlickImpulse({100.0f, 100.0f, -100.0f}, 250.0f);
    EXPECT_EQ(capped.x, 2500.0f);
    EXPECT_EQ(capped.y, 25000.0f);
    EXPECT_EQ(capped.z, -2500.0f);
}

TEST_F(Pond, ACoinIsTakenOnlyWhenFreeAndARightReleaseDropsItBack)
{
    // Rubbish 01 lies over the lower left of coin 1 (the coin's own corner is free).
    auto& game =
        OpenPond<CLevel_32_MG1>(k32, {{"S_Predmet_01", "T_Predmet_01", CoinAt(0).first - 8.0f, 0.0f}});
    ClickAt(CoinAt(0).first + 1.0f, 0.5f);
    EXPECT_EQ(game.Carried(), -1) << "under a floating thing";
    // Held, the thing keeps the coin from being offered: over a free corner of the coin within five
    // units of the grab, no "cur_vzat".
    MoveTo(CoinAt(0).first - 2.0f, 0.5f);
    Frame();
    Button(true);
    Frame();
    cursor.SetCursor(L"cur_def", 0); // the fixture's frame does not reset the look
    MoveTo(CoinAt(0).first + 1.0f, 1.5f);
    Frame();
    EXPECT_EQ(game.Item(Rubbish(57, 1)).grabbed, 1);
    EXPECT_NE(Look(), L"cur_vzat");
    Button(false);
    Frame();
    EXPECT_EQ(Look(), L"cur_vzat") << "let go, the coin is offered";
    // Flicked away, the coin comes free.
    DragBy(CoinAt(0).first - 2.0f, 0.5f, -20.0f, 20.0f);
    Wait(2.0f);
    EXPECT_LT(game.Item(Rubbish(57, 1)).pos.x, CoinAt(0).first - 40.0f);
    ClickAt(CoinAt(0).first + 2.0f, 2.0f);
    ASSERT_EQ(game.Carried(), 0);
    EXPECT_EQ(Look(), L"cur_vzat");
    EXPECT_EQ(SoundCount(L"32_Berem_monetu"), 1);
    // It follows the pointer; a left release away from a place keeps it.
    MoveTo(100.0f, 150.0f);
    Frame();
    Button(false);
    Frame();
    EXPECT_EQ(game.Carried(), 0);
    EXPECT_NEAR(game.GetPointObject(L"SF_B32Moneta1")->GetPosition3D().x, 100.0f - 2.0f, 1e-3f);
    // A right release: back to where it lay in a quarter of a second, and it can be taken again.
    Button(true, SDL_BUTTON_RIGHT);
    Frame();
    Button(false, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(game.Carried(), -1);
    EXPECT_EQ(game.CoinState(0), CPond::kFalling);
    EXPECT_EQ(SoundCount(L"32_Moneta_padaet"), 1);
    Wait(0.3f);
    EXPECT_EQ(game.CoinState(0), CPond::kLying);
    EXPECT_EQ(game.GetPointObject(L"SF_B32Moneta1")->GetPosition3D().x, CoinAt(0).first);
    Carry(0, 4);
    EXPECT_EQ(game.CoinState(0), CPond::kInPlace);
    EXPECT_TRUE(game.IsPlaceUsed(4));
}

TEST_F(Pond, TheSimulationTakesTheSameStepsWhateverTheFrameTime)
{
    std::vector<float> ends;
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f})
    {
        auto& game = OpenPond<CLevel_32_MG1>(k32, {{"S_Predmet_01", "T_Predmet_01", 0, 200}});
        DragBy(2.0f, 202.0f, 20.0f, 0.0f);
        Wait(3.0f, dt);
        const DebrisItem& item = game.Item(Rubbish(57, 1));
        EXPECT_EQ(item.velocity.LengthSq(), 0.0f);
        EXPECT_GT(item.pos.x, 30.0f);
        ends.push_back(item.pos.x);
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(ends[1], ends[2]);
}

TEST_F(Pond, AThingBouncesOffTheBorderOutsideTheOpenBox)
{
    // A border line at x = 100 from z = 140 up to z = 180 (inside on its left), a point a unit.
    std::vector<float> points;
    for (int i = 0; i <= 40; ++i)
        points.insert(points.end(), {100.0f, 0.0f, 140.0f + static_cast<float>(i)});
    const std::string gltf = R"({"asset":{"version":"2.0"},"nodes":[{"name":"P_B32MG1granicy","mesh":0}],)"
                             R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"mode":0}]}],)"
                             R"("accessors":[{"bufferView":0,"componentType":5126,"count":41,"type":"VEC3",)"
                             R"("min":[100,0,140],"max":[100,0,180]}],)"
                             R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":492}],)"
                             R"("buffers":[{"byteLength":492,"uri":"data:application/octet-stream;base64,)" +
                             Base64(points) + R"("}]})";
    Write("P_B32MG1granicy.QELP", gltf);
    const SPiece thing{"S_Predmet_01", "T_Predmet_01", 50, 150};
    auto& game = OpenPond<CLevel_32_MG1>(k32, {thing});
    ASSERT_TRUE(game.HasBorder()) << log.Text();
    const struct
    {
        bool border;
        bool beyond;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.border);
        if (!c.border)
        {
            std::filesystem::remove(root / "P_B32MG1granicy.QELP");
            core.GetFileSystem()->InvalidateCache();
        }
        LeaveAndReturn();
        EXPECT_EQ(game.HasBorder(), c.border);
        float farthest = 0.0f;
        DragBy(52.0f, 152.0f, 30.0f, 0.0f);
        for (int i = 0; i < 180; ++i)
        {
            Frame();
            farthest = std::max(farthest, game.Item(Rubbish(57, 1)).pos.x);
        }
        EXPECT_EQ(farthest > 100.0f, c.beyond) << farthest;
        if (c.border)
        {
            EXPECT_LT(game.Item(Rubbish(57, 1)).velocity.x, 1e-3f) << "turned back or stopped";
        }
    }
}

TEST_F(Pond, TheSkipFliesTheLooseCoinsIntoTheFreePlacesThenCompletes)
{
    for (const SScene* s : {&k32, &k33})
    {
        SCOPED_TRACE(s->base);
        CPond& game = OpenEither(*s);
        // Coins 1..3 into places 8..10, coin 4 carried.
        for (int k = 0; k < 3; ++k)
            Carry(k, 9 - k);
        ClickAt(CoinAt(3).first + 2.0f, CoinAt(3).second + 2.0f);
        ASSERT_EQ(game.Carried(), 3);
        Run(L"a_skip");
        Run(L"a_skip");
        EXPECT_EQ(game.Carried(), -1);
        for (int k = 3; k < CPond::kCoins; ++k)
            EXPECT_EQ(game.CoinState(k), CPond::kFlying) << k;
        for (int p = 0; p < CPond::kCoins; ++p)
            EXPECT_TRUE(game.IsPlaceUsed(p)) << p;
        EXPECT_EQ(ran(s->completeW), 0);
        Wait(0.3f);
        EXPECT_EQ(ran(s->completeW), 1);
        // Coin 4 went into place 1, the first free one, and is hidden there; the class shows no place.
        EXPECT_EQ(game.GetPointObject(Wide(Name(s->coin, 4)).c_str())->GetPosition3D().x, PlaceAt(0).first);
        EXPECT_FALSE(Visible(s->coin, 4));
        EXPECT_FALSE(Visible(s->place, 1));
        EXPECT_TRUE(Visible(s->place, 8));
        Wait(0.5f);
        EXPECT_EQ(ran(s->completeW), 1);
    }
    // The scripts' actions show (32) or hide (33) every place.
    Run(L"a_hide_all_b33mg1");
    for (int p = 1; p <= CPond::kCoins; ++p)
        EXPECT_FALSE(Visible(k33.place, p)) << p;
    OpenPond<CLevel_32_MG1>(k32);
    Run(L"a_show_all_b32mg1");
    for (int p = 1; p <= CPond::kCoins; ++p)
    {
        EXPECT_TRUE(Visible(k32.place, p)) << p;
        EXPECT_TRUE(Visible("A_OtrajenieMonet_%.2d", p)) << p;
    }
}

TEST_F(Pond, APressOnTheWaterStartsTheRippleThere)
{
    Write("Data/Particles/Emiters.xml",
          R"(<Emiters><Emiter Name="ring" Texture="none.png" Rate="20" Life="0.5 1"
        Speed="10 20" Direction="0 0 1"/></Emiters>)");
    Write("Data/Particles/VH_B32MG_krugpush.xml",
          R"(<Effect><Emiter Template="ring" Offset="0 0 0"/></Effect>)");
    ASSERT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml")) << log.Text();
    auto& game = OpenPond<CLevel_32_MG1>(k32);
    ASSERT_TRUE(game.HasRipple()) << log.Text();
    EXPECT_FALSE(game.Ripple()->IsEmitting());
    // The water's pick is made 40 units above the press.
    ClickAt(402.0f, 262.0f);
    EXPECT_TRUE(game.Ripple()->IsEmitting());
    EXPECT_EQ(game.Ripple()->GetPosition3D().z, 302.0f);
}

TEST_F(Pond, QueriesChangeNothingAndAReturnRebuildsOrFinishesAtOnce)
{
    for (const SScene* s : {&k32, &k33})
    {
        SCOPED_TRACE(s->base);
        CPond& game = OpenEither(*s);
        Carry(0, 0);
        Carry(1, 1);
        for (const wchar_t* name : {L"a_back_start", L"a_skip", L"a_show_all_b32mg1", L"a_hide_all_b33mg1"})
            EXPECT_EQ(game.OnAction(name, ACTION_RUN_QUERY), 1);
        EXPECT_EQ(game.PlacedCount(), 2);
        EXPECT_EQ(game.IsSkipping(), 0);
        EXPECT_TRUE(Visible(s->place, 1));
        // Away and back mid-puzzle: rebuilt from the scene.
        LeaveAndReturn();
        EXPECT_EQ(game.PlacedCount(), 0);
        EXPECT_EQ(game.IsFinished(), 0);
        for (int k = 0; k < CPond::kCoins; ++k)
        {
            EXPECT_EQ(game.CoinState(k), CPond::kLying);
            EXPECT_FALSE(Visible(s->place, k + 1));
            EXPECT_TRUE(Visible(s->coin, k + 1));
        }
        // Solved in the story: finished at once; 32 shows every place. Nothing can be taken.
        mCurrentProfile.LogicInfo.SetSimpleState(L"find", s->completedFlag, 1);
        LeaveAndReturn();
        EXPECT_EQ(game.IsFinished(), 1);
        EXPECT_EQ(Visible(s->place, 3), s == &k32);
        ClickAt(CoinAt(2).first + 2.0f, CoinAt(2).second + 2.0f);
        EXPECT_EQ(game.Carried(), -1);
        Run(L"a_skip");
        Wait(0.5f);
        EXPECT_EQ(game.IsSkipping(), 0);
        mCurrentProfile = CUserProfile{};
    }
}

TEST_F(Pond, TheFactoryMakesBothPondsAndEveryPieceMayBeMissing)
{
    for (const char* file : {"Back_32_MG1", "Back_33_MG1"})
    {
        SCOPED_TRACE(file);
        const std::wstring name = std::wstring(file, file + std::strlen(file)) + L".xml";
        std::unique_ptr<CBaseLevel> made(CreateLevelByFile(name.c_str()));
        ASSERT_NE(dynamic_cast<CPond*>(made.get()), nullptr);
        WriteScene("Level", file, {{"S_Back", "T_Back", -480, -360}});
        auto& scene = Adopt(std::move(made), "Level", std::string(file) + ".xml");
        Start();
        for (int i = 0; i < 100; ++i)
        {
            ClickAt(-470.0f + static_cast<float>(i % 10), -350.0f);
            Frame(0.03f);
        }
        scene.RunActionE(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
        Wait(1.0f);
        Draw();
        LeaveAndReturn();
        Wait(0.5f);
        Draw();
    }
}

namespace
{
class PondSample : public merrow::test::PuzzleFixture
{
protected:
    template <class T>
    void Win(const char* file, const char* coin, const char* place, const wchar_t* complete)
    {
        SCOPED_TRACE(file);
        UseSampleGame();
        ASSERT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml")) << log.Text();
        auto& game = Open<T>("Level", file);
        Start();
        const auto flick = [this](float x, float z, float dx, float dz) { DragBy(x, z, dx, dz); };
        for (int k = 0; k < CPond::kCoins; ++k)
        {
            const std::string name = Name(coin, k + 1);
            const Vec3 at = game.GetPointObject(Wide(name).c_str())->GetPosition3D();
            ASSERT_TRUE(merrow::test::UncoverCoin(game, at, flick, [this] { Wait(1.5f); })) << k;
            ClickAt(at.x, at.z);
            ASSERT_EQ(game.Carried(), k) << log.Text();
            const Vec3 to = game.GetPointObject(Wide(Name(place, k + 1)).c_str())->GetPosition3D();
            MoveTo(to.x, to.z);
            Frame();
            ClickAt(to.x, to.z);
            EXPECT_EQ(game.CoinState(k), CPond::kInPlace) << k;
        }
        EXPECT_EQ(game.Ran(complete), 1);
        EXPECT_TRUE(game.HasBorder()) << log.Text();
        EXPECT_TRUE(game.HasRipple()) << log.Text();
    }
};
} // namespace

TEST_F(PondSample, TheSampleBack32PondIsWonByFlicksAndCarries)
{
    qelcore::GameSrand(32);
    Win<CLevel_32_MG1>("Back_32_MG1.xml", "SF_B32Moneta%d", "S_MonetaPlace_%.2d", L"a_Back_32_MG1_complete");
}

TEST_F(PondSample, TheSampleBack33PondIsWonByFlicksAndCarries)
{
    qelcore::GameSrand(33);
    Win<CLevel_33_MG1>("Back_33_MG1.xml", "SF_B33MGMoneta%d", "S_Moneta_%.2d", L"a_Back_33_MG1_complete");
}
