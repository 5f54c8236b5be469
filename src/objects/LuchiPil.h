#pragma once
// Light shafts: a shaft model drawn once plainly and once more per dust layer, each layer a dust
// texture on stage 1 mapped from camera-space positions and drifting slowly; the shaft's brightness
// wanders between two levels.

#include "engine/math/Mat4.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <vector>

// One dust layer.
struct SPil
{
    float du = 0.0f;
    float drift = 0.0f;
    float su = 1.0f, sv = 1.0f;
    float Speed = 0.0f;
    qelmath::Mat4<float> transform = qelmath::Mat4<float>::Identity();
};

class CLuchiPil : public qelgame::CBaseGeometryObject
{
public:
    explicit CLuchiPil(qelgame::CGameCore* core);
    ~CLuchiPil() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mAlpha; }

    float GetBrightness() const { return mBrightness; }
    const std::vector<SPil>& GetLayers() const { return mLayers; }
    const qelcore::CMesh& GetMesh() const { return mMesh; }

private:
    void ApplyMaterial();

    qelcore::CMesh mMesh;
    qelcore::CTexture mDust;
    D3DMATERIAL9 mMaterial{};
    float mMinDTime = 0.0f, mMaxDTime = 0.0f;
    int mRangeTime = 0;
    float mMinAlpha = 0.0f, mMaxAlpha = 0.0f;
    int mRangeAlpha = 0;
    float mClock = 0.0f, mNextChange = 0.0f;
    float mBrightness = 0.0f, mTargetBrightness = 0.0f, mDirection = 0.0f;
    float mSpeed = 1.0f;
    std::vector<SPil> mLayers;
    int mSeting = 0;
    float mAlpha = 1.0f;
};
