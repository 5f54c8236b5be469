// Clouds: how many particles a cloud gets, births and retirement at the emitter area's edges, the
// shared vertex buffer rewritten where clouds moved up or the alpha changed, a lock that fails, and
// one draw per cloud.

#include "src/objects/Oblaka.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Retires the first cloud on request.
class CTestOblaka : public COblaka
{
public:
    using COblaka::COblaka;
    // A result of 0 tells Update to drop the cloud. The first cloud is recognised by address, and
    // the flag is cleared before returning, so one request retires one cloud. The base method is
    // not called for it, so it is neither moved nor rewritten.
    int UpdateOblako(SCloud& cloud, float dt, int firstVertex, int rewrite) override
    {
        if (retireFirst && &cloud == &GetClouds().front())
        {
            retireFirst = false;
            return 0;
        }
        return COblaka::UpdateOblako(cloud, dt, firstVertex, rewrite);
    }
    // False from the start, so that loading and ordinary updates run just as in COblaka.
    bool retireFirst = false;
};

struct Oblaka : SObjectFixture
{
    // The emitter: x -200..200, z 0..200 in the world.
    Oblaka() { Write("room.QELM", CModelWriter().Quad("S_sky", 400, 200, 0, 2, 100).Text()); }

    // attrs are added to the Properties element beside the model name, and body becomes its child
    // elements.
    static std::string Entry(const std::string& attrs, const std::string& body)
    {
        return "<Properties NameModel=\"S_sky\" " + attrs + ">" + body + "</Properties>";
    }
    // Equal minimum and maximum fix the wind at 10 and the alpha at 0.8, so the tests can name
    // exact values; the number of particles still varies from cloud to cloud.
    static constexpr const char* kCloud =
        R"(<Veter MinSila="10" MaxSila="10"><Dir x="1"/></Veter><Oblako W="100" H="40" MaxCountPart="10"/>
           <Particle W="30" H="20" MinAlpha="0.8" MaxAlpha="0.8"/>)";

    // Load must return 0, but a failure does not stop the test, so the object comes back either
    // way.
    template <typename T = COblaka> std::unique_ptr<T> Make(const std::string& xml)
    {
        auto o = std::make_unique<T>(core);
        EXPECT_EQ(o->Load(Props(xml), L"room.QELM", 0, nullptr), 0) << xml;
        return o;
    }
    // A copy, so a test can hold the old contents while the object writes new ones. Tests that
    // care only about live clouds stop at Particles(o) * 6 vertices.
    static std::vector<SVertex24> Buffer(const COblaka& o)
    {
        return Vertices(o.GetVertexBuffer().Bytes(),
                        static_cast<std::size_t>(o.GetVertexBuffer().GetVertexCount()));
    }
    static int Particles(const COblaka& o)
    {
        int n = 0;
        for (const auto& c : o.GetClouds())
            n += static_cast<int>(c.parts.size());
        return n;
    }
};

TEST_F(Oblaka, ACloudGetsHalfToAllOfMaxCountPartAndFewerThanTwoMakeNone)
{
    auto o = Make(Entry(R"(MaxCountOblaka="40" BeginCountOblaka="40")", kCloud));
    ASSERT_EQ(o->GetClouds().size(), 40u);
    // least starts above any possible count and most below, so the first cloud sets both. Over 40
    // clouds and a fixed seed the counts must reach down to 5, half of 10, and up to at least 9.
    std::size_t least = 100, most = 0;
    for (const auto& c : o->GetClouds())
    {
        least = std::min(least, c.parts.size());
        most = std::max(most, c.parts.size());
    }
    EXPECT_EQ(least, 5u);
    EXPECT_LE(most, 10u);
    EXPECT_GE(most, 9u);

    // Neither the start clouds nor 20 steps of 0.1 s, two seconds with a shortest interval of 0.1,
    // may produce a cloud. Two particles are the fewest that make one.
    for (const char* few : {"0", "1"})
    {
        auto none = Make(Entry(R"(MaxCountOblaka="3" BeginCountOblaka="3" MinDeltaTime="0.1")",
                               std::string("<Oblako W=\"100\" H=\"40\" MaxCountPart=\"") + few + "\"/>"));
        for (int i = 0; i < 20; ++i)
            none->Update(0.1f, nullptr);
        EXPECT_TRUE(none->GetClouds().empty()) << few;
    }
}

TEST_F(Oblaka, BirthsComeAtTheIntervalUpToMaxCountAndNeverWithoutOne)
{
    auto still = Make(Entry(R"(MaxCountOblaka="5" BeginCountOblaka="2")", kCloud));
    for (int i = 0; i < 100; ++i)
        still->Update(0.1f, nullptr);
    EXPECT_EQ(still->GetClouds().size(), 2u); // delta times of 0: only the start clouds

    // No wind: nothing leaves. A birth every second until five are alive.
    auto born = Make(Entry(R"(MaxCountOblaka="5" MinDeltaTime="1" MaxDeltaTime="1")",
                           R"(<Oblako W="100" H="40" MaxCountPart="4"/><Particle W="30" H="20"/>)"));
    // The size is noted after each one-second step, so the list shows one birth a second and then
    // the limit of five holding.
    std::vector<std::size_t> counts;
    for (int i = 0; i < 8; ++i)
    {
        born->Update(1.0f, nullptr);
        counts.push_back(born->GetClouds().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 5, 5, 5, 5}));
    const auto& c = born->GetClouds().back();
    EXPECT_FLOAT_EQ(c.position.x, 0.0f); // born at the emitter's x
    EXPECT_FLOAT_EQ(c.position.y, 2.0f);
    EXPECT_GE(c.position.z, 0.0f); // within the emitter area's height
    EXPECT_LE(c.position.z, 200.0f);
    // drawing is the cloud's world matrix; its translation row has to follow the position.
    EXPECT_FLOAT_EQ(c.drawing.m[3][2], c.position.z);
}

TEST_F(Oblaka, CloudsRetireOnceTheyHaveCrossedTheAreaAndEqualityKeepsThem)
{
    // Loaded only for its emitter area. The clouds under test are made by hand and never join its
    // list.
    auto o = Make(Entry("", "<Oblako W=\"0\" H=\"0\" MaxCountPart=\"2\"/>"));
    struct Case
    {
        qelmath::Vec3<float> position, velocity;
    } cases[] = {
        {{199, 0, 50}, {1, 0, 0}},   // right edge 200
        {{-199, 0, 50}, {-1, 0, 0}}, // left edge -200
        {{0, 0, 199}, {0, 0, 1}},    // top 200
        {{0, 0, 1}, {0, 0, -1}},     // bottom 0
    };
    for (const Case& c : cases)
    {
        COblaka::SCloud cloud;
        cloud.parts.resize(1);
        // With no extent the cloud's edges coincide with its position, so the position alone
        // decides when it leaves.
        cloud.minX = cloud.maxX = cloud.minZ = cloud.maxZ = 0;
        cloud.position = c.position;
        cloud.velocity = c.velocity;
        // Starting at x 199 with velocity 1, the first second ends on 200 exactly and the cloud is
        // kept; the next ends on 201 and it is retired. The other three cases mirror this.
        EXPECT_EQ(o->UpdateOblako(cloud, 1.0f, 0, 0), 1)
            << c.velocity.x << " " << c.velocity.z; // on the edge
        EXPECT_EQ(o->UpdateOblako(cloud, 1.0f, 0, 0), 0) << c.velocity.x << " " << c.velocity.z;
    }
}

TEST_F(Oblaka, RemovingTheFirstCloudRewritesTheOthersAtTheirNewPlaces)
{
    auto o =
        Make<CTestOblaka>(Entry(R"(MaxCountOblaka="3" BeginCountOblaka="3")",
                                R"(<Oblako W="100" H="40" MaxCountPart="6"/><Particle W="30" H="20"/>)"));
    ASSERT_EQ(o->GetClouds().size(), 3u);
    // Each particle takes six vertices and the clouds lie one after another, so the first cloud
    // fills the first vertices of the buffer and the others follow.
    const std::size_t first = o->GetClouds()[0].parts.size() * 6;
    const std::size_t rest = static_cast<std::size_t>(Particles(*o)) * 6 - first;
    const std::vector<SVertex24> before = Buffer(*o);
    o->retireFirst = true;
    o->Update(0.1f, nullptr);
    ASSERT_EQ(o->GetClouds().size(), 2u);
    const std::vector<SVertex24> after = Buffer(*o);
    for (std::size_t i = 0; i < rest; ++i)
    {
        // Vertices are relative to their cloud, so they can be compared across an update. If the
        // first cloud had 4 particles, the vertex now at 0 must equal the one that was at 24.
        EXPECT_FLOAT_EQ(after[i].x, before[first + i].x) << i;
        EXPECT_FLOAT_EQ(after[i].z, before[first + i].z) << i;
        EXPECT_EQ(after[i].colour, before[first + i].colour) << i;
        EXPECT_FLOAT_EQ(after[i].u, before[first + i].u) << i;
    }
}

TEST_F(Oblaka, ANewAlphaReachesEveryLiveCloudAtOnce)
{
    auto o = Make(Entry(R"(MaxCountOblaka="3" BeginCountOblaka="3")", kCloud));
    const int n = Particles(*o) * 6;
    std::vector<SVertex24> v = Buffer(*o);
    // Alpha 0.8 of 255 is 204, in the top byte above a white colour.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(v[static_cast<std::size_t>(i)].colour, (204u << 24) | 0xFFFFFFu);
    // No Update comes between, so SetAlpha itself must rewrite the buffer. The two alphas
    // multiply: 0.8 * 0.5 * 255 = 102.
    o->SetAlpha(0.5f);
    v = Buffer(*o);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(v[static_cast<std::size_t>(i)].colour >> 24, 102u) << i;
    // Values above 1 are clamped.
    o->SetAlpha(7.0f);
    EXPECT_FLOAT_EQ(o->GetAlpha(), 1.0f);
}

TEST_F(Oblaka, ABufferThatCannotBeLockedGetsNoCloud)
{
    auto o = Make(Entry(R"(MaxCountOblaka="3" MinDeltaTime="1" MaxDeltaTime="1")", kCloud));
    qelcore::CVertexBuffer held = o->GetVertexBuffer(); // shares the buffer
    // While this lock is held, the cloud object's own attempts to lock the same buffer fail, so
    // the births due in the next three seconds come to nothing.
    ASSERT_NE(held.Lock(), nullptr);
    for (int i = 0; i < 3; ++i)
        o->Update(1.0f, nullptr);
    EXPECT_TRUE(o->GetClouds().empty());
    EXPECT_NE(scene.log.Text().find("Lock vertex buffer for particle oblaka."), std::string::npos);
    held.Unlock();
    o->Update(1.0f, nullptr);
    // One cloud, not four: births missed during the lock are not made up.
    EXPECT_EQ(o->GetClouds().size(), 1u);
}

TEST_F(Oblaka, TextureCellsAndParticleQuadsComeFromTheFile)
{
    auto strip = Make(Entry(R"(MaxCountOblaka="4" BeginCountOblaka="4" CountCadr="4")", kCloud));
    // Four cells put the column edges at multiples of 0.25. These are exact in binary, so
    // comparing with == is sound.
    for (const SVertex24& v : Buffer(*strip))
        EXPECT_TRUE(v.u == 0.0f || v.u == 0.25f || v.u == 0.5f || v.u == 0.75f || v.u == 1.0f) << v.u;
    auto plain = Make(Entry(R"(MaxCountOblaka="4" BeginCountOblaka="4")", kCloud));
    for (const SVertex24& v : Buffer(*plain))
        EXPECT_FLOAT_EQ(v.u, 0.0f);

    // No Particle element: quads of no size, upright.
    auto bare = Make(
        Entry(R"(MaxCountOblaka="2" BeginCountOblaka="2")", R"(<Oblako W="100" H="40" MaxCountPart="4"/>)"));
    // Guards the [0] access below.
    ASSERT_FALSE(bare->GetClouds().empty());
    const COblaka::SPart& p = bare->GetClouds()[0].parts[0];
    EXPECT_FLOAT_EQ(p.up.z, 1.0f);
    const std::vector<SVertex24> v = Buffer(*bare);
    // With width and height 0, all six corners fall on the particle's centre.
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(k)].x, p.x);
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(k)].z, p.z);
    }
}

TEST_F(Oblaka, EachCloudIsOneDrawFromItsOwnFirstVertex)
{
    auto o = Make(Entry(R"(MaxCountOblaka="3" BeginCountOblaka="3")", kCloud));
    o->Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    const std::vector<SVertex24> all = Buffer(*o);
    std::size_t first = 0;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& cloud = o->GetClouds()[i];
        // Two triangles for each particle: 7 particles give 14 triangles from 42 vertices.
        EXPECT_EQ(draws[i].primCount, static_cast<int>(cloud.parts.size()) * 2);
        EXPECT_FLOAT_EQ(draws[i].world.m[3][0], cloud.position.x);
        // The draw's first vertex is enough to show where it begins. first adds up the vertices of
        // the clouds before it, so after a cloud of 5 particles the next draw must start at vertex
        // 30.
        const std::vector<SVertex24> drawn = Vertices(draws[i].vertexBytes.data(), 1);
        EXPECT_FLOAT_EQ(drawn[0].x, all[first].x);
        first += cloud.parts.size() * 6;
    }
}

TEST_F(Oblaka, BadEntriesFailOrLeaveNoClouds)
{
    COblaka o(core);
    // Without a model name Load fails with a negative result. The next two entries return 0
    // although they leave no clouds, so the result alone does not tell whether there is anything
    // to draw.
    EXPECT_LT(o.Load(Props("<Properties/>"), L"room.QELM", 0, nullptr), 0);
    EXPECT_EQ(o.Load(Props(R"(<Properties NameModel="S_none" MaxCountOblaka="2" BeginCountOblaka="2"/>)"),
                     L"room.QELM", 0, nullptr),
              0);
    EXPECT_TRUE(o.GetClouds().empty());
    EXPECT_EQ(
        o.Load(Props(Entry(R"(MaxCountOblaka="-3" BeginCountOblaka="2")", kCloud)), L"room.QELM", 0, nullptr),
        0);
    // Update and Render must cope with an object that has no vertex buffer.
    o.Update(1.0f, nullptr);
    o.Render();
    EXPECT_TRUE(o.GetClouds().empty());
    // Read once at the end, as the messages come from all three loads of the same object.
    const std::string log = scene.log.Text();
    for (const char* m : {"No find attribute NameModel", "Load oblaka emiter model.",
                          "MaxCountOblaka = -3 is negative", "Create vertex buffer for particle oblaka."})
        EXPECT_NE(log.find(m), std::string::npos) << m;
}
} // namespace
