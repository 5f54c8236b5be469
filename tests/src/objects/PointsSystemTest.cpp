// The particle pool: emission into a fixed capacity, ageing and retirement, motion, and the quads it
// writes and draws.

#include "src/objects/PointsSystem.h"

#include "engine/render/ModelData.h"
#include "tests/src/objects/ObjectTestSupport.h"

#include <cmath>
#include <cstring>

namespace
{
class PointsSystemTest : public merrow::test::ObjectTest
{
protected:
    PointsSystemTest() { WriteTexture("spark.png", 8, 8); }

    std::unique_ptr<PointsSystem> Pool(SPointsSystemParams params)
    {
        params.texture = L"spark.png";
        auto pool = std::make_unique<PointsSystem>();
        EXPECT_TRUE(pool->Init(params));
        return pool;
    }

    // The vertices of particle i as the buffer holds them.
    static std::vector<qelcore::SVertex> Quad(const PointsSystem& pool, int i)
    {
        std::vector<qelcore::SVertex> v(6);
        std::memcpy(v.data(), pool.GetVertexBuffer().Bytes() + static_cast<std::size_t>(i) * 6 * 24, 6 * 24);
        return v;
    }
};

SPointsSystemParams Params(int capacity, float lifetime)
{
    SPointsSystemParams p;
    p.capacity = capacity;
    p.lifetime = lifetime;
    return p;
}
} // namespace

TEST_F(PointsSystemTest, CapacityAgeingAndRetirement)
{
    auto full = Pool(Params(3, 1));
    for (int i = 0; i < 5; ++i)
        full->Emit(static_cast<float>(i), 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(full->GetCount(), 3);
    EXPECT_FLOAT_EQ(full->LastParticle()->position.x, 2.0f) << "emissions on a full pool are dropped";

    // The first particle passes lifetime 2 in this update: it goes, and the last live one takes its slot.
    auto pool = Pool(Params(4, 2));
    pool->Emit(10, 0, 0, 0, 0, 0, 1.95f, 0);
    pool->Emit(20, 0, 0, 0, 0, 0, 0, 0);
    pool->Emit(30, 0, 0, 0, 0, 0, 0, 0);
    pool->UpdateParticles(0.1f);
    ASSERT_EQ(pool->GetCount(), 2);
    EXPECT_FLOAT_EQ(pool->GetParticle(0).position.x, 30.0f);
    EXPECT_FLOAT_EQ(pool->GetParticle(1).position.x, 20.0f);
    EXPECT_FLOAT_EQ(pool->GetParticle(0).age, 0.1f);

    // A negative pool lifetime counts ages down and starts again at 0 below it; nobody dies.
    auto countdown = Pool(Params(2, -1));
    countdown->Emit(0, 0, 0, 0, 0, 0, 0, 0);
    const float expected[] = {-0.4f, -0.8f, 0.0f, -0.4f};
    for (float age : expected)
    {
        countdown->UpdateParticles(0.4f);
        EXPECT_NEAR(countdown->GetParticle(0).age, age, 1e-5f);
    }
    EXPECT_EQ(countdown->GetCount(), 1);
}

TEST_F(PointsSystemTest, GravityDragAndSpin)
{
    SPointsSystemParams params = Params(4, 10);
    params.gravity = {0, 0, -10};
    params.drag = 0.1f;
    auto pool = Pool(params);
    pool->Emit(0, 0, 0, 3, 0, 4, 0, 0.000005f);
    pool->Emit(0, 0, 0, 0, 0, 0, 0, 1.0f);
    pool->UpdateParticles(0.5f);

    // v = (3, 0, 4) + 0.5 (0, 0, -10) = (3, 0, -1); then v -= 0.5 |v| 0.1 v; x += 0.5 v.
    const float len = std::sqrt(10.0f), k = 1.0f - 0.5f * len * 0.1f;
    const SParticle& moved = pool->GetParticle(0);
    EXPECT_NEAR(moved.velocity.x, 3.0f * k, 1e-5f);
    EXPECT_NEAR(moved.velocity.z, -1.0f * k, 1e-5f);
    EXPECT_NEAR(moved.position.x, 1.5f * k, 1e-5f);
    EXPECT_EQ(moved.axis, (qelmath::Vec3<float>{0, 0, 1})) << "a spin this small does not turn";

    // Spin 1 for 0.5 s turns (0, 0, 1) to (sin 0.5, 0, cos 0.5).
    const SParticle& turned = pool->GetParticle(1);
    EXPECT_NEAR(turned.axis.x, std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(turned.axis.z, std::cos(0.5f), 1e-5f);
}

TEST_F(PointsSystemTest, QuadCornersFollowTheAxis)
{
    auto pool = Pool(Params(2, 10));
    pool->SetOffset({1, 2, 3});
    pool->Emit(100, 0, 50, 0, 0, 0, 0, 0);
    pool->Emit(0, 0, 0, 0, 0, 0, 0, 0);
    pool->LastParticle()->axis = {1, 0, 0};
    pool->UpdateParticles(0);

    // Corner k = position + b axis + a (-axis.z, 0, axis.x) + offset, size 5 both ways.
    struct Corner
    {
        float a, b, u, v;
    };
    const Corner corners[6] = {{5, 5, 0, 0},   {5, -5, 0, 1}, {-5, -5, 1, 1},
                               {-5, -5, 1, 1}, {-5, 5, 1, 0}, {5, 5, 0, 0}};
    const auto up = Quad(*pool, 0), side = Quad(*pool, 1);
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        const Corner& c = corners[k];
        EXPECT_FLOAT_EQ(up[k].x, 100 - c.a + 1);
        EXPECT_FLOAT_EQ(up[k].y, 2);
        EXPECT_FLOAT_EQ(up[k].z, 50 + c.b + 3);
        EXPECT_FLOAT_EQ(side[k].x, c.b + 1);
        EXPECT_FLOAT_EQ(side[k].z, c.a + 3);
        EXPECT_FLOAT_EQ(up[k].u, c.u);
        EXPECT_FLOAT_EQ(up[k].v, c.v);
        EXPECT_EQ(up[k].colour, 0x55FFFFFFu);
    }
}

TEST_F(PointsSystemTest, SizeColourAndFrameOverLife)
{
    static constexpr auto size7 = [](float) { return 7.0f; };
    static constexpr auto across3 = [](float) { return 3.0f; };
    struct Case
    {
        const char* name;
        ParticleFloatFunc size, across;
        float particleAcross, particleAlong;
        float wantAcross, wantAlong;
    };
    const Case cases[] = {
        {"particle size", nullptr, nullptr, -5, -5, 5, 5},
        {"size function", size7, nullptr, -5, -5, 7, 7},
        {"particle sizes over the function", size7, nullptr, 2, 9, 2, 9},
        {"across function over all", size7, across3, 2, 9, 3, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SPointsSystemParams params = Params(1, 10);
        params.size = c.size;
        params.sizeAcross = c.across;
        auto pool = Pool(params);
        pool->Emit(0, 0, 0, 0, 0, 0, 0, 0);
        pool->LastParticle()->sizeAcross = c.particleAcross;
        pool->LastParticle()->sizeAlong = c.particleAlong;
        pool->UpdateParticles(0);
        const auto q = Quad(*pool, 0);
        EXPECT_FLOAT_EQ(q[0].x, -c.wantAcross);
        EXPECT_FLOAT_EQ(q[0].z, c.wantAlong);
    }

    // Pool alpha 0.5 halves the alpha byte (0x55 -> 43); a frame function picks column 6 of 32.
    SPointsSystemParams params = Params(1, 10);
    params.frameCount = 32;
    params.frame = [](float) { return 6; };
    auto pool = Pool(params);
    pool->SetAlpha(0.5f);
    pool->Emit(0, 0, 0, 0, 0, 0, 0, 0);
    pool->UpdateParticles(0);
    const auto q = Quad(*pool, 0);
    const float left = 6.0f / 32, right = 7.0f / 32;
    const float u[6] = {left, left, right, right, right, left};
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_FLOAT_EQ(q[k].u, u[k]) << k;
        EXPECT_EQ(q[k].colour, 0x2BFFFFFFu) << k;
    }
}

TEST_F(PointsSystemTest, RenderDrawsEveryLiveParticleInOneCall)
{
    auto pool = Pool(Params(10, 10));
    for (int i = 0; i < 4; ++i)
        pool->Emit(static_cast<float>(10 * i), 0, 0, 0, 0, 0, 0, 0);
    pool->UpdateParticles(0.01f);
    qelcore::CRenderSystem& rs = *core.GetRender();
    rs.Begin();
    pool->Render();
    ASSERT_EQ(rs.GetDrawRecords().size(), 1u);
    const qelcore::SDrawRecord& draw = rs.GetDrawRecords()[0];
    EXPECT_EQ(draw.primitive, D3DPT_TRIANGLELIST);
    EXPECT_EQ(draw.primCount, 8);
    EXPECT_NE(draw.texture[0], 0u);
    EXPECT_EQ(rs.GetRenderState(D3DRS_SRCBLEND), static_cast<std::uint32_t>(D3DBLEND_SRCALPHA));

    // An empty pool draws nothing.
    auto empty = Pool(Params(10, 10));
    rs.Begin();
    empty->Render();
    EXPECT_TRUE(rs.GetDrawRecords().empty());
}

TEST_F(PointsSystemTest, NothingIsWrittenWithoutABufferOrARecord)
{
    // A buffer that cannot be locked this frame: the fill is skipped, the contents stay.
    auto pool = Pool(Params(2, 10));
    pool->Emit(40, 0, 40, 0, 0, 0, 0, 0);
    qelcore::CVertexBuffer shared = pool->GetVertexBuffer();
    ASSERT_NE(shared.Lock(), nullptr);
    pool->UpdateParticles(0.1f);
    shared.Unlock();
    EXPECT_FLOAT_EQ(Quad(*pool, 0)[0].x, 0.0f);
    EXPECT_EQ(Quad(*pool, 0)[0].colour, 0x88888888u);
    EXPECT_GE(log.Count("Lock vertex buffer particle."), 1u);

    // A pool of capacity 0 has no buffer to draw from; it takes no particle and gives none to adjust.
    SPointsSystemParams zero = Params(0, 1);
    zero.texture = L"spark.png";
    PointsSystem none;
    EXPECT_FALSE(none.Init(zero));
    none.Emit(0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.LastParticle(), nullptr);
    none.UpdateParticles(0.1f);

    // A texture that is not there is no pool.
    SPointsSystemParams missing = Params(2, 1);
    missing.texture = L"no_such.png";
    PointsSystem bad;
    EXPECT_FALSE(bad.Init(missing));
    EXPECT_EQ(log.Count("No find texture for PointsSystem"), 1u);
}
