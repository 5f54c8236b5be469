// The flame: its settings from XML, the quad from a model's box, the automaton's steps and the
// texture they fill, and the drawn quad.

#include "src/objects/Fire.h"

#include "engine/base/GameRand.h"
#include "engine/render/ModelData.h"
#include "tests/src/objects/ObjectTestSupport.h"

#include <algorithm>
#include <clocale>
#include <cstring>

using merrow::test::GltfModels;

namespace
{
class FireTest : public merrow::test::ObjectTest
{
protected:
    FireTest()
    {
        Write("Scene.QELM", GltfModels(std::vector<std::pair<std::string, float>>{{"S_fire", 50.0f}}));
    }

    std::unique_ptr<CFire> Loaded(const std::string& properties, int expected = 0)
    {
        auto fire = std::make_unique<CFire>(&core);
        EXPECT_EQ(fire->Load(Element(properties), L"Scene.QELM", 0, nullptr), expected) << properties;
        return fire;
    }

    // The texture's texels as ARGB values, row 0 first.
    static std::vector<std::uint32_t> Texels(const CFire& fire)
    {
        qelcore::CTexture texture = fire.GetTexture();
        const D3DLOCKED_RECT rect = texture.Lock();
        std::vector<std::uint32_t> out;
        for (int y = 0; y < fire.GetTextureHeight(); ++y)
            for (int x = 0; x < fire.GetTextureWidth(); ++x)
            {
                const auto* t = static_cast<const std::uint8_t*>(rect.pBits) + y * rect.Pitch + 4 * x;
                out.push_back(std::uint32_t{t[3]} << 24 | std::uint32_t{t[2]} << 16 |
                              std::uint32_t{t[1]} << 8 | t[0]);
            }
        texture.Unlock();
        return out;
    }
};
} // namespace

TEST_F(FireTest, SettingsInAnyCaseAndBadValuesTakeTheirDefaults)
{
    struct Case
    {
        const char* xml;
        int width, height;
        float deltaTime, koefRand;
        int decay;
        float alpha;
    };
    const Case cases[] = {
        {R"(<P NameModel="S_fire"/>)", 16, 16, 0.1f, 0.1f, 1, 1.0f},
        {R"(<P namemodel="S_fire" tsizex="32" TSIZEY="64" deltatime="0.5" KOEFRAND="0.25" koefugasanie="3" alpha="0.5"/>)",
         32, 64, 0.5f, 0.25f, 3, 0.5f},
        {R"(<P NameModel="S_fire" TSizeX="8" TSizeY="-3" DeltaTime="0" KoefRand="0" KoefUgasanie="0" Alpha="1.5"/>)",
         16, 16, 0.1f, 0.1f, 1, 1.0f},
        {R"(<P NameModel="S_fire" DeltaTime="-1" KoefRand="-2" KoefUgasanie="-4" Alpha="-1"/>)", 16, 16, 0.1f,
         0.1f, 1, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        auto fire = Loaded(c.xml);
        EXPECT_EQ(fire->GetTextureWidth(), c.width);
        EXPECT_EQ(fire->GetTextureHeight(), c.height);
        EXPECT_FLOAT_EQ(fire->GetDeltaTime(), c.deltaTime);
        EXPECT_FLOAT_EQ(fire->GetKoefRand(), c.koefRand);
        EXPECT_EQ(fire->GetKoefUgasanie(), c.decay);
        EXPECT_FLOAT_EQ(fire->GetAlpha(), c.alpha);
        EXPECT_EQ(fire->GetPalette().size(), 100u);
    }

    // Numbers are read the same under a process locale with a decimal comma.
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // absent on some machines: the case then runs in C
    auto german = Loaded(R"(<P NameModel="S_fire" DeltaTime="0.25" Alpha="0.5"/>)");
    std::setlocale(LC_ALL, "C");
    EXPECT_FLOAT_EQ(german->GetDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(german->GetAlpha(), 0.5f);

    // A side beyond any use is cut, with a log line, instead of exhausting memory.
    auto huge = Loaded(R"(<P NameModel="S_fire" TSizeX="100000" TSizeY="100000"/>)");
    EXPECT_EQ(huge->GetTextureWidth(), CFire::kMaxTextureSize);
    EXPECT_EQ(log.Count("is too large"), 1u);
}

TEST_F(FireTest, AMissingModelFailsTheLoad)
{
    Loaded(R"(<P TSizeX="32"/>)", E_FAIL);
    EXPECT_EQ(log.Count("No_find attribute NameModel"), 1u);
    Loaded(R"(<P NameModel="S_none"/>)", E_FAIL);
    EXPECT_EQ(log.Count("Load mesh for fire"), 1u);
    Loaded(R"(<P NameModel="S_fire" NameFile="Other.QELM"/>)", E_FAIL);
    EXPECT_EQ(log.Count("Load mesh for fire"), 2u);
}

TEST_F(FireTest, AtMostFiveStepsAnUpdateAndTheRestIsDropped)
{
    auto fire = Loaded(R"(<P NameModel="S_fire" DeltaTime="0.1"/>)");
    fire->Update(0.05f, nullptr);
    EXPECT_EQ(fire->GetStepCount(), 0);
    fire->Update(1.0f, nullptr);
    EXPECT_EQ(fire->GetStepCount(), 5);
    fire->Update(0.09f, nullptr);
    EXPECT_EQ(fire->GetStepCount(), 5) << "the time beyond five steps is not kept";
    fire->Update(0.25f, nullptr);
    EXPECT_EQ(fire->GetStepCount(), 8);
}

TEST_F(FireTest, SeedsRowTwoAndTheTextureShowsThePaletteOfEveryCell)
{
    qelcore::GameSrand(7);
    auto fire = Loaded(R"(<P NameModel="S_fire" TSizeX="32" KoefRand="1"/>)");
    fire->Update(0.1f, nullptr);
    const std::vector<int>& cells = fire->GetCells();
    const int w = 32;
    // Sixteen columns in the middle of row 2 carry the hottest value (less the cooling where the pass
    // went over them or a neighbour); the left of the row is untouched.
    for (int c = 8; c < 24; ++c)
        EXPECT_GE(cells[2 * w + c], 90) << c;
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(cells[2 * w + c], 0) << c;
    EXPECT_EQ(*std::max_element(cells.begin(), cells.end()), 99);

    // Many steps of a fully seeded grid stay inside it (the sanitizer watches) and keep the texture
    // equal, row for row, to the palette colour of each cell.
    for (int i = 0; i < 200; ++i)
        fire->Update(0.1f, nullptr);
    const std::vector<std::uint32_t> texels = Texels(*fire);
    ASSERT_EQ(texels.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        ASSERT_EQ(texels[i], fire->GetPalette()[static_cast<std::size_t>(cells[i])]) << i;
    EXPECT_EQ(fire->GetPalette()[5], 0u) << "the coolest entries are transparent black";
    EXPECT_GT(fire->GetPalette()[98] >> 24, 200u);
}

TEST_F(FireTest, APaletteTextureGivesItsTexelsAsEntries)
{
    WriteTexture("pal.png", 64, 1, 0x10203040u);
    auto fire = Loaded(R"(<P NameModel="S_fire" KoefRand="1" TexturePalitra="pal.png"/>)");
    ASSERT_EQ(fire->GetPalette().size(), 64u);
    EXPECT_EQ(fire->GetPalette()[0], 0x40102030u);
    fire->Update(0.1f, nullptr);
    EXPECT_EQ(*std::max_element(fire->GetCells().begin(), fire->GetCells().end()), 63);

    auto fallback = Loaded(R"(<P NameModel="S_fire" TexturePalitra="none.png"/>)");
    EXPECT_EQ(fallback->GetPalette().size(), 100u);
}

TEST_F(FireTest, AlphaDecayAndTheDrawnQuad)
{
    auto fire = Loaded(R"(<P NameModel="S_fire" Alpha="0.8"/>)");
    fire->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(fire->GetAlpha(), 0.8f);
    fire->SetAlpha(0.3f);
    EXPECT_FLOAT_EQ(fire->GetAlpha(), 0.3f);
    fire->SetKoefUgasanie(50);
    EXPECT_EQ(fire->GetKoefUgasanie(), 1);
    fire->SetKoefUgasanie(49);
    EXPECT_EQ(fire->GetKoefUgasanie(), 49);

    // The model's box is 0..10 along x and z, stored 50 up: the emitter is its bottom centre.
    qelmath::Vec3<float> emitter;
    fire->GetEmitterPoint(emitter);
    EXPECT_EQ(emitter, (qelmath::Vec3<float>{5, 0, 50}));

    qelcore::CRenderSystem& rs = *core.GetRender();
    const auto drawn = [&]
    {
        rs.Begin();
        fire->Render();
        EXPECT_EQ(rs.GetDrawRecords().size(), 1u);
        return rs.GetDrawRecords().back();
    };
    const qelcore::SDrawRecord first = drawn();
    EXPECT_EQ(first.primitive, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(first.primCount, 2);
    EXPECT_FLOAT_EQ(first.world.m[3][2], 50.0f);
    std::vector<qelcore::SVertex> v(4);
    ASSERT_EQ(first.vertexBytes.size(), 4 * sizeof(qelcore::SVertex));
    std::memcpy(v.data(), first.vertexBytes.data(), first.vertexBytes.size());
    // A top left (0.99 in v), B top right, C bottom left (v 0: texture row 0 at the bottom), D bottom right.
    const float want[4][4] = {{0, 10, 0, 0.99f}, {10, 10, 1, 0.99f}, {0, 0, 0, 0}, {10, 0, 1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(v[i].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].z, want[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, want[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, want[i][3]) << i;
    }

    // The scene restores the model's transform: the quad stays where it was.
    fire->LoadTransformForMesh();
    EXPECT_EQ(drawn().world, first.world);
}
