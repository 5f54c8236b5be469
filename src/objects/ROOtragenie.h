#pragma once
// A reflection: one scene model whose vertices ripple sideways with a sine wave that runs along the
// model's height, rewritten about 30 times a second.

#include "src/objects/ModelModifier.h"

#include <vector>

class CROOtragenie : public CModelModifier
{
public:
    explicit CROOtragenie(qelgame::CGameCore* core);
    ~CROOtragenie() override;
    // The model never fails the load: without it the object stays and does nothing.
    using CModelModifier::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Release() override;
    void LoadTransformForMesh() override;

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
};
