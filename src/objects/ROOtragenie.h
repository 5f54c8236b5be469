#pragma once
// A reflection: one scene model whose vertices ripple sideways with a sine wave that runs along the
// model's height, rewritten about 30 times a second.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>
#include <vector>

class CROOtragenie : public qelgame::CBaseGeometryObject
{
public:
    explicit CROOtragenie(qelgame::CGameCore* core);
    ~CROOtragenie() override;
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

    qelgame::CStaticObject3D* GetModel() const { return mModel.get(); }
    int GetRewrites() const { return mRewrites; }

private:
    void Rewrite();

    std::vector<float> mRestX;
    int mVertexCount = 0;
    float mPhase = 0.0f;
    float mStepTimer = 0.0f;
    float mAlpha = 1.0f;
    float mAmplituda = 1.5f;
    float mStopProcent = 0.0f;
    float mSkorost = 5.0f;
    float mKoefSdvigAmplituda = 1.3f;
    int mRewrites = 0;
    std::unique_ptr<qelgame::CStaticObject3D> mModel;
};
