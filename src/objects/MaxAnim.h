#pragma once
// Plays a keyframe animation exported from a 3D package on a static model: each frame gives the
// driven object's position, orientation, scale, alpha, a texture offset and optionally the positions
// of single vertices. By default it drives its own model; a script can make it drive another scene
// object. File formats: src/objects/MaxAnimFile.h and docs/keyframe-anim.md.

#include "engine/objects/BaseGeometryObject.h"
#include "src/objects/MaxAnimFile.h"

#include <memory>
#include <string>

namespace qelgame
{
class CStaticObject3D;
}

class CMaxAnim : public qelgame::CBaseGeometryObject
{
public:
    // Playback states.
    enum EState
    {
        kHoldLast = 1,
        kOnce = 2,
        kOnceHold = 3,
        kLoop = 4,
        kStopped = 5
    };

    explicit CMaxAnim(qelgame::CGameCore* core);
    ~CMaxAnim() override;
    using qelgame::CBaseGeometryObject::Load;
    // The model (NameModel, FileModel) and the child "Anim" with the animation; E_FAIL when the
    // animation does not load. A model that does not load leaves the object without one.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Render() override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Release() override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    void UpdateTempMatrix() override;
    void SetRender2D(int render2D) override;
    // Draws its own model into depth only (nothing while stopped, unless AlwaysVisible).
    virtual void RenderTruncateTexture();

    // 0 once then back to the first frame and stop, 1 loop, 2 once and hold, 3 jump to the last frame.
    void Play(int mode);
    void StopAnimation();
    // Makes another scene object (not owned) the one the frames move; null leaves the target.
    void SetTarget(qelgame::CBaseGeometryObject* target);
    qelmath::Vec3<float> GetCurrentPosition() const { return mCurrentPosition; }
    // Reads the node's ".anim" file, else the XML file. False when neither
    // gives an animation.
    bool LoadAnimation(const std::wstring& fileAnim, const std::wstring& nameAnim);

    // What the scene and the tests read back.
    int GetState() const { return mState; }
    float GetTime() const { return mTime; }
    float GetDuration() const { return mDuration; }
    const SMaxAnimTable& GetTable() const { return mTable; }
    qelgame::CStaticObject3D* GetModel() const { return mModel.get(); }
    qelgame::CBaseGeometryObject* GetTarget() const { return mTarget; }
    // The frame pair and weight the last update interpolated.
    int GetFrameIndex() const { return mFrameIndex; }
    float GetFrameWeight() const { return mFrameWeight; }

private:
    void JumpToLast();
    void ApplyFrame(const SMaxAnimFrame& frame, bool rotate);
    void ApplyVertices(int e, int e1, float f);
    std::vector<qelmath::Vec3<float>> ModelVertices() const;

    std::unique_ptr<qelgame::CStaticObject3D> mModel;
    qelgame::CBaseGeometryObject* mTarget = nullptr;
    SMaxAnimTable mTable;
    float mObjectAlpha = 1.0f;
    float mKeyAlpha = 1.0f;
    float mU = 0.0f, mV = 0.0f;
    float mTime = 0.0f;
    float mDuration = 1.0f;
    qelmath::Vec3<float> mCurrentPosition{0.0f, 0.0f, 0.0f};
    int mState = kStopped;
    int mAlwaysVisible = 0;
    int mOverlayWithNormal = 0;
    float mOverlayAlpha = 0.0f;
    float mSpeed = 1.0f;
    int mRotate = 1;
    int mFrameIndex = 0;
    float mFrameWeight = 0.0f;
};
