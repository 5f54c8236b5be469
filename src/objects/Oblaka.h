#pragma once
// Drifting clouds: loose groups of textured quads born in an emitter area, carried by a wind of
// random strength and retired once they have crossed out of the area. Every particle of every
// cloud lives in one vertex buffer that the object writes itself, only where something changed,
// and draws with one call per cloud.

#include "engine/math/Mat4.h"
#include "engine/math/Rect2.h"
#include "engine/math/Vec.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexBuffer.h"

#include <cstdint>
#include <vector>

class COblaka : public qelgame::CBaseGeometryObject
{
public:
    struct SPart
    {
        float x = 0, y = 0, z = 0;
        qelmath::Vec3<float> up{0, 0, 1};
        qelmath::Vec3<float> right{-1, 0, 0};
        float scaleX = 1, scaleY = 1;
        float turnSpeed = 0;
        float alpha = 0;
        float u = 0;
    };
    struct SCloud
    {
        int turning = 0;
        std::vector<SPart> parts;
        qelmath::Vec3<float> position{0, 0, 0};
        qelmath::Vec3<float> velocity{0, 0, 0};
        qelmath::Mat4<float> drawing = qelmath::Mat4<float>::Identity();
        qelmath::Mat4<float> start = qelmath::Mat4<float>::Identity();
        float minX = 1000, minY = 1000, minZ = 1000, maxX = -1000, maxY = -1000, maxZ = -1000;
    };
    // A min/max pair, random when its flag is set.
    struct SRange
    {
        float min = 0, max = 0;
        int random = 0;
    };
    struct SVertex
    {
        float x, y, z;
        std::uint32_t colour;
        float u, v;
    };

    explicit COblaka(qelgame::CGameCore* core);
    ~COblaka() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mAlpha; }
    void UpdateTempMatrix() override;

    // 0 when the cloud has left the emitter area, else 1 (negative when the buffer cannot be locked).
    virtual int UpdateOblako(SCloud& cloud, float dt, int firstVertex, int rewrite);
    // The particle count (0: none made; negative when the buffer cannot be locked).
    virtual int CreateOblako(SCloud& cloud, int firstVertex);
    virtual void CreateStartClouds();

    const std::vector<SCloud>& GetClouds() const { return mClouds; }
    const qelcore::CVertexBuffer& GetVertexBuffer() const { return mBuffer; }
    const qelmath::Rect2<float>& GetEmitterArea() const { return mEmitterArea; }
    const qelmath::Vec3<float>& GetEmitterPosition() const { return mEmitter; }

private:
    float Pick(const SRange& r) const;
    SVertex* Locked();
    void WriteParticle(const SPart& p, SVertex* v, bool positionsOnly) const;
    // A new cloud's wind, birth place and matrices.
    void Place(SCloud& cloud, float x);
    void Defaults();

    int mDeclaration = -1;
    int mSeting = -1;
    SVertex* mLocked = nullptr;
    qelcore::CVertexBuffer mBuffer;
    int mCapacity = 0; // vertices
    qelmath::Vec3<float> mEmitter{0, 0, 0};
    qelmath::Vec3<float> mWind{0, 0, 0};
    SRange mSila;
    std::vector<SCloud> mClouds;
    qelcore::CTexture mTexture;
    float mCountCadr = 0, mCellWidth = 0;
    int mMaxCountOblaka = 0, mMaxCountPart = 0;
    qelmath::Rect2<float> mCloudArea, mPartQuad, mEmitterArea;
    SRange mX{1, 1, 0}, mY{1, 1, 0};
    SRange mPartAlpha, mSpeedAngle, mDelta;
    float mBirthTimer = 0, mBirthInterval = 0;
    float mBegRotatePart = 0;
    int mBeginCountOblaka = 0;
    float mAlpha = 1;
    // The alpha changed since the vertices were written: every cloud is written again.
    bool mAlphaChanged = false;
};
