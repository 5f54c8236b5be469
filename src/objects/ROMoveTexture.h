#pragma once
// One scene model whose texture scrolls at a set speed in u and v (the texture repeats), drawn once
// or as several overlay passes.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>

class CROMoveTexture : public qelgame::CBaseGeometryObject
{
public:
    explicit CROMoveTexture(qelgame::CGameCore* core);
    ~CROMoveTexture() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    void Stop(int mode) override;
    void Pause() override;
    void UpdateTempMatrix() override;

    // Restarts the scrolling from offset 0, backwards when back is not 0.
    void Play(int back);

    // What the tests read back.
    int GetPlayState() const { return mPlayState; }
    float GetOffsetU() const { return mOffsetU; }
    float GetOffsetV() const { return mOffsetV; }
    qelgame::CStaticObject3D* GetModel() const { return mModel.get(); }

private:
    std::unique_ptr<qelgame::CStaticObject3D> mModel;
    float mSpeedU = 0.0f, mSpeedV = 0.0f;
    float mDx = 0.0f, mDy = 0.0f;
    float mOffsetU = 0.0f, mOffsetV = 0.0f;
    float mAlpha = 1.0f;
    int mInfinity = 1;
    int mAsOverlay = 0;
    int mPlayState = 1;
    int mDirection = 1;
};
