#pragma once
// A swing: one scene model turned to and fro about its y axis on a sine curve (a sign on a hook, a
// branch, a lantern). The amplitude may come from the model's name ("X_Y_12" swings 12 degrees).

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>
#include <string>
#include <vector>

class CROSimpleDerevo : public qelgame::CBaseGeometryObject
{
public:
    // The engine base gets a null core; the core is kept for the model.
    explicit CROSimpleDerevo(qelgame::CGameCore* core);
    ~CROSimpleDerevo() override;
    using qelgame::CBaseGeometryObject::Load;
    // The model never fails the load: without it the object stays and does nothing.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    void LoadTransformForMesh() override;
    void UpdateTempMatrix() override;
    void GetModelNames(std::vector<std::wstring>& names) const;

    float GetAmplitude() const { return mAmplitude; }
    float GetTurn() const { return mTurn; }
    qelgame::CStaticObject3D* GetModel() const { return mModel.get(); }

private:
    float mAmplitude = 0.017453292f;
    float mFrequency = 2.0f;
    float mPhase = 0.0f;
    float mAngle = 0.0f;
    qelmath::Vec3<float> mRestDirection{1, 0, 0};
    float mTurn = 0.0f;
    std::unique_ptr<qelgame::CStaticObject3D> mModel;
    qelgame::CGameCore* mCore = nullptr;
};
