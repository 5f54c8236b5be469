#pragma once
// Falling leaves over the 1024 x 768 picture: each leaf enters at the edge it moves away from,
// falls along a straight line within a cone of directions, swings like a pendulum while turning,
// and enters again once it has crossed the area. Up to ten models are shared by all leaves.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <array>
#include <memory>
#include <vector>

class CROListopad : public qelgame::CBaseGeometryObject
{
public:
    static constexpr int kMaxModels = 10;

    struct SLeaf
    {
        qelgame::CStaticObject3D* model = nullptr;
        qelmath::Vec3<float> start{0, 0, 0};
        qelmath::Vec3<float> direction{0, 0, 0};
        qelmath::Vec3<float> position{0, 0, 0};
        float length = 0.0f;
        float swing = 0.0f;
        float turn = 0.0f;
        float frequency = 0.0f;
        float time = 0.0f;
        float angle = 0.0f;
        float lifetime = 0.0f;
        float scale = 0.0f;
    };

    // The engine base gets a null core; the core is kept for the models.
    explicit CROListopad(qelgame::CGameCore* core);
    ~CROListopad() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }
    void SetWorldMatrix3D(const qelmath::Mat4<float>& m) override;
    void SetLocationMatrix3D(const qelmath::Mat4<float>& m) override;

    int GetModelCount() const { return mModelCount; }
    const std::vector<SLeaf>& GetLeaves() const { return mLeaves; }
    // Starts a leaf again (random age: somewhere along its path), as the fall does.
    void StartLeaf(int index, bool randomAge);
    const qelmath::Vec3<float>& GetDirectionA() const { return mDirA; }
    const qelmath::Vec3<float>& GetDirectionB() const { return mDirB; }

private:
    int mModelCount = 0;
    float mScale = 0.7f, mAddScale = 0.3f;
    float mMargin = 50.0f;
    float mR = 100.0f, mAddR = 10.0f;
    float mRazmah = 0.9f;
    float mRot3D = 0.0f;
    qelmath::Vec3<float> mDirA{-10, 0, -100}, mDirB{10, 0, -100};
    int mNum = -1;
    std::array<std::unique_ptr<qelgame::CStaticObject3D>, kMaxModels> mModels;
    qelmath::Mat4<float> mLocation = qelmath::Mat4<float>::Identity();
    std::vector<SLeaf> mLeaves;
    qelgame::CGameCore* mCore = nullptr;
    float mObjectAlpha = 1.0f;
    float mAlpha = 1.0f;
};
