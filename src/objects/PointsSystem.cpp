/*
 * Keeps a fixed pool of particles, moves them each frame and draws them as textured quads from one
 * vertex buffer. Init sizes the pool and, outside model mode, acquires the texture, the render ids
 * and the buffer, so it has to come before Emit. Emit takes the next free slot, Update moves and
 * retires particles and then rewrites the vertices of the live ones, and Render draws what was
 * last written. All of them rely on live particles filling the first mCount slots of mParticles, a
 * list of pointers into mRecords.
 */
#include "src/objects/PointsSystem.h"

#include "engine/objects/Camera.h"
#include "engine/render/D3DCompat.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderSystem.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int kVerticesPerParticle = 6;
// Three position floats, a 32-bit colour and two texture floats: 12 + 4 + 8. It is the buffer's
// stride, so it must agree with the vertex struct written through the lock.
constexpr int kVertexBytes = 24;
// The quad's corners in drawing order: two triangles, (0, 1, 2) and (3, 4, 5).
constexpr float kCornerU[kVerticesPerParticle] = {0, 0, 1, 1, 1, 0};
constexpr float kCornerV[kVerticesPerParticle] = {0, 1, 1, 1, 0, 0};
// +across on vertices 0, 1, 5; +along on 0, 4, 5.
constexpr float kAcrossSign[kVerticesPerParticle] = {1, 1, -1, -1, -1, 1};
constexpr float kAlongSign[kVerticesPerParticle] = {1, -1, -1, -1, 1, 1};
} // namespace

PointsSystem::PointsSystem() : qelgame::CBaseGeometryObject(nullptr) {}

PointsSystem::~PointsSystem()
{
    Free();
}

void PointsSystem::Free()
{
    // The pointers in mParticles aim into mRecords, so both are emptied together.
    mRecords.clear();
    mParticles.clear();
    mCapacity = 0;
    mCount = 0;
    mBuffer.Release();
    mBuffer = {};
    mTexture.Release();
    mTexture = {};
}

bool PointsSystem::Init(const SPointsSystemParams& params)
{
    Free();
    mCapacity = params.capacity > 0 ? params.capacity : 0;
    mLifetime = params.lifetime;
    mGravity = params.gravity;
    mDrag = params.drag;
    mFrameCount = params.frameCount;
    mModelMode = params.modelMode;
    mSizeFunc = params.size;
    mSizeAcrossFunc = params.sizeAcross;
    mSizeAlongFunc = params.sizeAlong;
    mColourFunc = params.colour;
    mFrameFunc = params.frame;
    mCount = 0;
    // The records are not resized again until the next Init, which keeps the pointers taken below
    // valid. Later reordering swaps pointers only.
    mRecords.resize(static_cast<std::size_t>(mCapacity));
    mParticles.resize(static_cast<std::size_t>(mCapacity));
    for (std::size_t i = 0; i < mRecords.size(); ++i)
        mParticles[i] = &mRecords[i];
    // Model mode needs no texture or buffer here: UpdateParticles skips the fill and Render
    // returns early.
    if (mModelMode)
        return true;

    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || render->LoadTexture(params.texture.c_str(), mTexture, 1, 0) < 0)
    {
        GAME_LOG_ERROR(L"No find texture for PointsSystem");
        return false;
    }
    mDeclaration = render->GetDeclarationID(L"XYZDiffuseTex1");
    if (mDeclaration == -1)
    {
        GAME_LOG_ERROR(L"No find declaration XYZDiffuseTex1");
        return false;
    }
    mRenderSeting = render->GetRenderSetingID(L"MT_PARTICLE");
    if (mRenderSeting == -1)
    {
        GAME_LOG_ERROR(L"No find render seting MT_PARTICLE");
        return false;
    }
    const int vertices = mCapacity * kVerticesPerParticle;
    if (render->CreateVertexBuffer(mBuffer, vertices * kVertexBytes, kVertexBytes, 0, 0x142, 1) < 0)
    {
        GAME_LOG_ERROR(L"reate vertex buffer for particle.");
        return false;
    }
    if (vertices == 0)
        return true;
    // A buffer that cannot be written is no pool: nothing may be written through a null lock.
    auto* out = static_cast<qelcore::SVertex*>(mBuffer.Lock());
    if (!out)
    {
        GAME_LOG_ERROR(L"Lock vertex buffer particle.");
        return false;
    }
    for (int i = 0; i < vertices; ++i)
    {
        const int k = i % kVerticesPerParticle;
        out[i] = {0, 0, 0, 0x88888888u, kCornerU[k], kCornerV[k]};
    }
    mBuffer.Unlock();
    return true;
}

// With the pool full the particle is silently dropped. The slot may hold a retired particle's
// record, so it is reset to defaults before the new values go in.
void PointsSystem::Emit(float x, float y, float z, float vx, float vy, float vz, float startAge, float spin)
{
    if (mCount >= mCapacity)
        return;
    SParticle& p = *mParticles[static_cast<std::size_t>(mCount)];
    p = SParticle{};
    p.position = {x, y, z};
    p.velocity = {vx, vy, vz};
    p.age = startAge;
    p.spin = spin;
    p.lifetime = mLifetime;
    ++mCount;
}

// Right after a successful Emit this is the new particle, which lets a caller adjust it. If Emit
// dropped its particle, this is an older one, and null means the pool is empty.
SParticle* PointsSystem::LastParticle()
{
    return mCount > 0 ? mParticles[static_cast<std::size_t>(mCount - 1)] : nullptr;
}

void PointsSystem::UpdateParticles(float dt)
{
    // Runs backwards because retiring swaps in the last live particle, which this loop has already
    // moved. Going forwards, the swapped-in one would miss its step.
    for (int i = mCount - 1; i >= 0; --i)
    {
        SParticle& p = *mParticles[static_cast<std::size_t>(i)];
        p.velocity += mGravity * dt;
        // The loss grows with the square of the speed: at speed 10, drag 0.1 and dt 0.1 the factor
        // is 0.1, leaving 9.
        if (mDrag > 0.0f)
            p.velocity -= p.velocity * (dt * p.velocity.Length() * mDrag);
        p.position += p.velocity * dt;
        if (std::fabs(p.spin) > 0.00001f)
        {
            // Turns the axis about Y, keeping its length and its y part.
            const float a = dt * p.spin;
            const float c = std::cos(a), s = std::sin(a);
            const float x = p.axis.x, z = p.axis.z;
            p.axis.x = x * c + z * s;
            p.axis.z = -x * s + z * c;
        }
        if (mLifetime > 0.0f)
        {
            p.age += dt;
            if (p.age > p.lifetime)
            {
                std::swap(mParticles[static_cast<std::size_t>(i)],
                          mParticles[static_cast<std::size_t>(mCount - 1)]);
                --mCount;
            }
        }
        else if (mLifetime < 0.0f)
        {
            // A negative lifetime makes the particle loop instead of die. With -2 the age runs
            // from 0 down to -2, then restarts at 0.
            p.age -= dt;
            if (p.age < p.lifetime)
                p.age = 0.0f;
        }
    }
    if (!mModelMode)
        FillVertexBuffer();
}

void PointsSystem::FillVertexBuffer()
{
    if (mCount == 0)
        return;
    // A failed lock skips this frame's fill rather than writing through null.
    auto* out = static_cast<qelcore::SVertex*>(mBuffer.Lock());
    if (!out)
    {
        GAME_LOG_ERROR(L"Lock vertex buffer particle.");
        return;
    }
    for (int i = 0; i < mCount; ++i)
    {
        const SParticle& p = *mParticles[static_cast<std::size_t>(i)];
        // Fraction of life passed, handed to the curve functions. Looping particles have both age
        // and lifetime negative, so it still rises from 0 towards 1; a zero lifetime stays at 0.
        const float f = p.lifetime != 0.0f ? p.age / p.lifetime : 0.0f;

        // Later sources win: the common size, then the particle's own positive sizes, then the
        // separate curves. Along copies across before the overrides, so a particle's sizeAcross
        // leaves it alone.
        float across = mSizeFunc ? mSizeFunc(f) : p.size;
        float along = across;
        if (p.sizeAcross > 0.0f)
            across = p.sizeAcross;
        if (p.sizeAlong > 0.0f)
            along = p.sizeAlong;
        if (mSizeAcrossFunc)
            across = mSizeAcrossFunc(f);
        if (mSizeAlongFunc)
            along = mSizeAlongFunc(f);

        std::uint32_t colour = mColourFunc ? mColourFunc(f) : p.colour;
        // Only the top byte, the alpha, is scaled by the object's alpha; the colour bytes pass
        // through.
        const float alpha = static_cast<float>(colour >> 24) * (1.0f / 255.0f) * mAlpha;
        colour = (colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(ParticleChannelByte(alpha)) << 24);

        float u[kVerticesPerParticle];
        std::memcpy(u, kCornerU, sizeof(u));
        if (mFrameFunc && mFrameCount > 0)
        {
            // The texture is a horizontal strip of equal frames. Frame 2 of 4 spans u from 0.5 to
            // 0.75, with the left edge on the corners whose u was 0.
            const int k = mFrameFunc(f);
            const float n = static_cast<float>(mFrameCount);
            const float left = static_cast<float>(k) / n, right = static_cast<float>(k + 1) / n;
            u[0] = u[1] = u[5] = left;
            u[2] = u[3] = u[4] = right;
        }

        // The axis turned a quarter in the XZ plane, so it is perpendicular to it. Sizes are
        // applied to both sides of the centre, making them half extents.
        const qelmath::Vec3<float> side{-p.axis.z, 0.0f, p.axis.x};
        qelcore::SVertex* v = out + static_cast<std::ptrdiff_t>(i) * kVerticesPerParticle;
        for (int k = 0; k < kVerticesPerParticle; ++k)
        {
            const qelmath::Vec3<float> at =
                p.position + p.axis * (kAlongSign[k] * along) + side * (kAcrossSign[k] * across) + mOffset;
            v[k] = {at.x, at.y, at.z, colour, u[k], kCornerV[k]};
        }
    }
    mBuffer.Unlock();
}

int PointsSystem::Load(int)
{
    return 1;
}

// Nothing is released here; that is left to Free, through the destructor or the next Init.
int PointsSystem::UnLoad(int)
{
    return 1;
}

int PointsSystem::Update(float dt, qelgame::CMouseCursor*)
{
    UpdateParticles(dt);
    return 0;
}

int PointsSystem::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (mModelMode || mCount == 0 || !render)
        return 0;
    render->SetTransform(D3DTS_WORLD, mMatrix);
    render->BindDeclaration(mDeclaration);
    render->BindRenderSeting(mRenderSeting, 1, 0, 1);
    render->SetVertexBuffer(0, mBuffer, 0);
    render->SetRenderState(D3DRS_SPECULARENABLE, 0);
    render->BindTexture(0, mTexture);
    // Two triangles per live particle, taken from the start of the buffer: 3 particles use 18
    // vertices. Vertices of retired ones beyond that remain but are not drawn.
    if (render->DrawPrimitive(D3DPT_TRIANGLELIST, 0, mCount * 2) < 0)
        GAME_LOG_ERROR(L"Render particle.");
    if (mCamera)
    {
        render->SetTransform(D3DTS_VIEW, mCamera->GetViewMatrix());
        render->SetTransform(D3DTS_PROJECTION, mCamera->GetProjectionMatrix(1));
    }
    render->SetRenderState(D3DRS_LIGHTING, 1);
    render->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    render->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    return 0;
}

void PointsSystem::SetAlpha(float alpha)
{
    // Reaches the screen with the next vertex fill, since alpha is baked into the vertex colours.
    mAlpha = alpha;
}

void PointsSystem::SetWorldMatrix3D(const qelmath::Mat4<float>& m)
{
    // Read at draw time, so it moves the whole system without rewriting vertices.
    mMatrix = m;
}
