#pragma once
// Short glints at random points of a point set: square sprites that brighten and fade over a fixed
// lifetime, replaced at a steady rate, larger higher up. The sprite model lends its texture and size;
// every live glint is written into one vertex buffer and drawn with one call.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/MeshPoint.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexBuffer.h"

#include <memory>
#include <vector>

class CROBliki : public qelgame::CBaseGeometryObject
{
public:
    struct SGlint
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float age = 0.0f;
    };

    explicit CROBliki(qelgame::CGameCore* core);
    ~CROBliki() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override { mAlpha = alpha; }
    float GetAlpha() const override { return mAlpha; }
    void UpdateTempMatrix() override;

    int GetSize() const { return mSize; }
    int GetCount() const { return mCount; }
    float GetBirthInterval() const;
    float GetHalfSize() const { return mHalfSize; }
    const std::vector<SGlint>& GetGlints() const { return mGlints; }
    const qelcore::CVertexBuffer& GetVertexBuffer() const { return mBuffer; }
    bool HasModel() const { return mModel != nullptr; }
    bool HasPoints() const { return mPoints != nullptr; }

private:
    void CopyTexture();
    void WriteVertices();

    std::unique_ptr<qelgame::CStaticObject3D> mModel;
    std::unique_ptr<qelcore::CMeshPoint> mPoints;
    std::vector<SGlint> mGlints;
    int mDeclaration = -1;
    int mSeting = 0;
    qelcore::CVertexBuffer mBuffer;
    int mSize = 10;
    int mCount = 0;
    float mT = 0.3f;
    float mProcentVisible = 0.5f;
    bool mBirths = true;
    float mHalfSize = 0.0f;
    float mGlintAlpha = 0.25f;
    float mAlpha = 1.0f;
    float mMinScale = 1.0f, mMaxScale = 1.0f;
    float mHighY = 0.0f, mLowY = 0.0f;
    float mBirthTimer = 0.0f;
    qelcore::CTexture mTexture;
};
