#pragma once
// A stream: one mesh drawn once per layer, each layer's texture running along v at its own speed.
// It grows in (lengthening, then widening, while fading in), stays, and shrinks out (narrowing,
// then fading), each phase with its own length.

#include "engine/math/Mat4.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"

#include <vector>

class CStruya : public qelgame::CBaseGeometryObject
{
public:
    struct SLayer
    {
        float dv = 0.0f;
        float speed = 0.0f;
        qelmath::Mat4<float> texture = qelmath::Mat4<float>::Identity();
    };

    explicit CStruya(qelgame::CGameCore* core);
    ~CStruya() override;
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
    // 0: back to the scene file's state at once (off when it gives none); otherwise the stream
    // shrinks out after its current steady period.
    void Stop(int mode) override;
    void UpdateTempMatrix() override;

    // keep 1: a steady period is followed by another. phase 0 lengthening, 1 widening, 2 steady,
    // 3 shrinking; immediate sets the phase's start values at once.
    virtual void SetState(int keep, int phase, int immediate);

    int GetState() const { return mState; }
    float GetLength() const { return mLength; }
    float GetWidth() const { return mWidth; }
    float GetFade() const { return mFade; }
    const std::vector<SLayer>& GetLayers() const { return mLayers; }
    const qelmath::Mat4<float>& GetDrawingTransform() const { return mDrawing; }
    const qelcore::CMesh& GetMesh() const { return mMesh; }

private:
    // The drawing transform from the mesh transform, the width and length, and the placement.
    void UpdateDrawing();
    // UpdateDrawing, and the material alpha from the object alpha and the phase's fade.
    void Refresh();

    float mTimeBegin = 0.0f, mTimeEnd = 0.0f, mTimeScale = 0.0f, mTime = 0.0f;
    D3DMATERIAL9 mMaterial{};
    int mSeting = 0;
    float mLength = 1.0f, mWidth = 1.0f;
    int mState = -1;
    int mKeep = 0;
    float mFade = 0.0f;
    qelmath::Mat4<float> mDrawing = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mMeshTransform = qelmath::Mat4<float>::Identity();
    std::vector<SLayer> mLayers;
    qelcore::CMesh mMesh;
    float mTimer = 0.0f;
    float mAlpha = 1.0f;
    int mFileState = -1;
};
