#pragma once
// Light rays: one model whose transparency drifts without end, heading every few seconds for a new
// random alpha and gliding there; a second, independent drift may draw the model again as an
// additive overlay.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"
#include "src/objects/PPMoveSystemTimeOld.h"
#include "src/objects/PPValue.h"

#include <memory>

class CROLuchi : public qelgame::CBaseGeometryObject
{
public:
    using Curve = qelgame::CPPMoveSystemTimeOld<qelgame::CPPValue<float>, float>;

    explicit CROLuchi(qelgame::CGameCore* core);
    ~CROLuchi() override;
    using qelgame::CBaseGeometryObject::Load;
    // Always succeeds: without its model the object draws and updates nothing.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }
    void UpdateTempMatrix() override;

    float GetModelAlpha() const { return mModelAlpha; }
    float GetOverlayAlpha() const { return mOverlayAlpha; }
    qelgame::CStaticObject3D* GetModel() const { return mModel.get(); }

private:
    static void BuildCurve(Curve& curve, float time1, float time2, float alpha1, float alpha2);
    static void Advance(Curve& curve, float dt, float& alpha);

    float mTime1 = 1.0f, mTime2 = 2.0f;
    float mAlpha1 = 0.1f, mAlpha2 = 0.7f;
    float mModelAlpha = 1.0f;
    float mTime1Overlay = 1.0f, mTime2Overlay = 2.0f;
    float mAlpha1Overlay = 0.0f, mAlpha2Overlay = 0.0f;
    float mOverlayAlpha = 0.0f;
    float mObjectAlpha = 1.0f;
    int mOverlay = 0;
    std::unique_ptr<qelgame::CStaticObject3D> mModel;
    Curve mCurve, mOverlayCurve;
};
