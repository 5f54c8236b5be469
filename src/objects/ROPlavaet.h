#pragma once
// Floating: one scene model moved about its rest position on two independent sine curves, along x
// and along z. Level code reads the displacement to let other things float along.

#include "src/objects/ModelModifier.h"

class CROPlavaet : public CModelModifier
{
public:
    explicit CROPlavaet(qelgame::CGameCore* core);
    ~CROPlavaet() override;
    // The model never fails the load: without it the object stays and does nothing.
    using CModelModifier::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    void LoadTransformForMesh() override;

    // The current displacement (x, 0, z) from the rest position.
    qelmath::Vec3<float> GetOffset() const { return mOffset; }

private:
    struct SAxis
    {
        float amplitude, frequency, phase, angle;
    };
    static void ReadAxis(const TiXmlElement* element, SAxis& axis);
    void Place();

    SAxis mX{4.0f, 0.5f, 0.0f, 0.0f};
    SAxis mZ{1.0f, 0.7f, 0.0f, 0.0f};
    qelmath::Vec3<float> mRest{0, 0, 0};
    qelmath::Vec3<float> mOffset{0, 0, 0};
};
