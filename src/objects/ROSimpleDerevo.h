#pragma once
// A swing: one scene model turned to and fro about its y axis on a sine curve (a sign on a hook, a
// branch, a lantern). The amplitude may come from the model's name ("X_Y_12" swings 12 degrees).

#include "src/objects/ModelModifier.h"

#include <string>
#include <vector>

class CROSimpleDerevo : public CModelModifier
{
public:
    explicit CROSimpleDerevo(qelgame::CGameCore* core);
    ~CROSimpleDerevo() override;
    // The model never fails the load: without it the object stays and does nothing.
    using CModelModifier::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    void LoadTransformForMesh() override;
    void GetModelNames(std::vector<std::wstring>& names) const;

    float GetAmplitude() const { return mAmplitude; }
    float GetTurn() const { return mTurn; }

private:
    float mAmplitude = 0.017453292f;
    float mFrequency = 2.0f;
    float mPhase = 0.0f;
    float mAngle = 0.0f;
    qelmath::Vec3<float> mRestDirection{1, 0, 0};
    float mTurn = 0.0f;
};
