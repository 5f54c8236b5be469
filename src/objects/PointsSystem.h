#pragma once
// A fixed-capacity pool of simple particles for the objects that own one (fire sparks and glow,
// rain): gravity, quadratic drag, spin of the quad's axis, ageing and retirement, optional
// over-life functions for size, colour and sprite frame. Every live particle is one quad (two
// triangles) in the x-z picture plane, written into one dynamic vertex buffer and drawn with one
// call. Records are allocated once in Init; a retired particle swaps pointers with the last live one.

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qelgame
{
class CStaticObject3D;
}

struct SParticle
{
    qelmath::Vec3<float> position;
    // The quad's up direction; (0, 0, 1) when emitted.
    qelmath::Vec3<float> axis{0, 0, 1};
    qelmath::Vec3<float> velocity;
    // Radians per second about y.
    float spin = 0.0f;
    float age = 0.0f;
    // Half-size in both directions.
    float size = 5.0f;
    // Values not above 0 leave the direction to size.
    float sizeAcross = -5.0f;
    float sizeAlong = -5.0f;
    std::uint32_t colour = 0x55FFFFFF;
    float lifetime = 1.0f;
    float reserved[3] = {0, 0, 0};
    qelgame::CStaticObject3D* model = nullptr;
};

// Functions of the life fraction f = age / lifetime.
using ParticleFloatFunc = float (*)(float f);
using ParticleColourFunc = std::uint32_t (*)(float f);
using ParticleFrameFunc = int (*)(float f);

struct SPointsSystemParams
{
    std::wstring texture;
    int capacity = 10;
    // > 0: particles die when their age passes it; < 0: ages count down and repeat.
    float lifetime = 1.0f;
    qelmath::Vec3<float> gravity;
    float drag = 0.0f;
    // Equal columns of the sprite strip.
    int frameCount = 1;
    int modelMode = 0;
    ParticleFloatFunc size = nullptr;
    ParticleFloatFunc sizeAcross = nullptr;
    ParticleFloatFunc sizeAlong = nullptr;
    ParticleColourFunc colour = nullptr;
    ParticleFrameFunc frame = nullptr;
};

// A colour channel in 0..1 as a byte: 255 from 1 up, 0 from 0 down, else rounded half up.
inline std::uint8_t ParticleChannelByte(float v)
{
    if (v >= 1.0f)
        return 255;
    if (v <= 0.0f)
        return 0;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

class PointsSystem : public qelgame::CBaseGeometryObject
{
public:
    // No game core: the pool draws through the current core's render system.
    PointsSystem();
    ~PointsSystem() override;
    PointsSystem(const PointsSystem&) = delete;
    PointsSystem& operator=(const PointsSystem&) = delete;

    // Frees what the pool held and builds it from params; false (logged) on the first missing
    // resource, after which the owner deletes the pool.
    bool Init(const SPointsSystemParams& params);
    // Appends a particle; nothing when the pool is full.
    void Emit(float x, float y, float z, float vx, float vy, float vz, float startAge, float spin);
    // The last live particle, which owners adjust right after Emit; null while the pool is empty.
    SParticle* LastParticle();
    void UpdateParticles(float dt);

    using qelgame::CBaseGeometryObject::Load;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mAlpha; }
    void SetWorldMatrix3D(const qelmath::Mat4<float>& m) override;
    const qelmath::Mat4<float>& GetWorldMatrix3D() const override { return mMatrix; }

    // Added to every vertex.
    void SetOffset(const qelmath::Vec3<float>& offset) { mOffset = offset; }
    // The owner's render setting instead of "MT_PARTICLE".
    void SetRenderSeting(int id) { mRenderSeting = id; }
    int GetRenderSeting() const { return mRenderSeting; }

    int GetCount() const { return mCount; }
    int GetCapacity() const { return mCapacity; }
    const SParticle& GetParticle(int i) const { return *mParticles[static_cast<std::size_t>(i)]; }
    SParticle& GetParticle(int i) { return *mParticles[static_cast<std::size_t>(i)]; }
    const qelcore::CVertexBuffer& GetVertexBuffer() const { return mBuffer; }
    const qelcore::CTexture& GetTexture() const { return mTexture; }

private:
    void Free();
    void FillVertexBuffer();

    std::vector<SParticle> mRecords;
    std::vector<SParticle*> mParticles;
    int mCapacity = 0;
    int mCount = 0;
    qelcore::CTexture mTexture;
    qelcore::CVertexBuffer mBuffer;
    int mDeclaration = -1;
    int mRenderSeting = 0;
    float mAlpha = 1.0f;
    float mLifetime = 1.0f;
    qelmath::Vec3<float> mGravity;
    float mDrag = 0.0f;
    int mFrameCount = 1;
    qelmath::Vec3<float> mOffset;
    int mModelMode = 0;
    ParticleFloatFunc mSizeFunc = nullptr;
    ParticleFloatFunc mSizeAcrossFunc = nullptr;
    ParticleFloatFunc mSizeAlongFunc = nullptr;
    ParticleColourFunc mColourFunc = nullptr;
    ParticleFrameFunc mFrameFunc = nullptr;
    qelmath::Mat4<float> mMatrix = qelmath::Mat4<float>::Identity();
};
