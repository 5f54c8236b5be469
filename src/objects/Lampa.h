#pragma once
// A lamp: one scene model whose brightness switches between an off and an on level, with optional
// random lengths and levels, linear switching phases and short fades at the start of each phase.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"

class CLampa : public qelgame::CBaseGeometryObject
{
public:
    explicit CLampa(qelgame::CGameCore* core);
    ~CLampa() override;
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
    void SetRender2D(int render2D) override;

    // What the tests and the scene read back.
    int GetState() const { return mState; }
    float GetLevel() const { return mLevel; }
    const qelcore::CMesh& GetMesh() const { return mMesh; }

private:
    float OnLevel() const;
    float OffLevel() const;
    float OnLength() const;
    float OffLength() const;
    // One phase boundary crossed; the next phase's length.
    void NextPhase();
    void RefreshAlpha();

    qelcore::CMesh mMesh;
    int m2D = 0;
    float mTimeVis = 0.0f, mTimeUnVis = 0.0f;
    float mMinAlpha = 0.0f, mMaxAlpha = 0.0f;
    int mRandTVis = 0, mRandTUnVis = 0, mRandAlphaV = 0, mRandAlphaUnV = 0;
    float mTimeAddAlpha = 0.0f, mTimeSubAlpha = 0.0f;
    float mFadeInClock = 0.0f, mFadeOutClock = 0.0f;
    float mFadeInLength = 0.0f, mFadeOutLength = 0.0f;
    float mMinTimeVis = 0.0f, mMaxTimeVis = 0.0f, mMinTimeUnVis = 0.0f, mMaxTimeUnVis = 0.0f;
    int mRangeTimeVis = 0, mRangeTimeUnVis = 0;
    float mStart = 0.0f, mTarget = 0.0f;
    int mState = 0;
    float mPhaseLength = 0.0f, mPhaseTimer = 0.0f;
    float mLevel = 0.0f;
    float mAlpha = 1.0f;
};
