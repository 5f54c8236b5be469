#pragma once
// Rain: at a fixed rate drops are emitted into a particle pool along a line at the top of the
// picture, each with a speed along z, a sideways speed that swells and fades over a ten-second gust
// cycle, a streak shape stretched along its motion and a faint alpha. The pool moves, retires and
// draws them; it is rebuilt with each Load (flags) of the scene.

#include "engine/objects/BaseGeometryObject.h"
#include "src/objects/PointsSystem.h"

#include <memory>

class CRORain : public qelgame::CBaseGeometryObject
{
public:
    // The engine base gets a null core; the core is kept here.
    explicit CRORain(qelgame::CGameCore* core);
    ~CRORain() override;
    CRORain(const CRORain&) = delete;
    CRORain& operator=(const CRORain&) = delete;

    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    // Builds the pool anew.
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    // Reaches the drops emitted from then on.
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }
    void UpdateTempMatrix() override;

    // For inspection.
    PointsSystem* GetPool() const { return mPool.get(); }
    const SPointsSystemParams& GetPoolParams() const { return mParams; }
    float GetEmitTimer() const { return mEmitTimer; }
    float GetInterval() const { return mInterval; }
    float GetGustPhase() const { return mGustPhase; }

private:
    void BuildPool();
    void EmitDrop();

    qelgame::CGameCore* mGameCore = nullptr;
    std::unique_ptr<PointsSystem> mPool;
    float mEmitTimer = 0.0f;
    float mGustPhase = 0.0f;
    SPointsSystemParams mParams;
    float mInterval = 0.1f;
    float mVzMin = 800.0f;
    float mVzMax = 1200.0f;
    float mVxMin = 50.0f;
    float mVxMax = 200.0f;
    float mSize = 32.0f;
    float mDropAlpha = 0.15f;
    float mObjectAlpha = 1.0f;
    float mXmin = -650.0f;
    float mXmax = 650.0f;
};
