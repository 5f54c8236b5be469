#pragma once
// A flip-book of static frame models, created by a scene's _anim file (FRAME_ANIM): one frame, the
// current one, is drawn. A play position runs from 0 (first frame) to 1 (last frame) at a set speed,
// once forwards, once backwards, in a forward loop or up and down. The object's placement, scale and
// alpha go to every frame model, so the frames move as one; the object owns them.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>
#include <string>
#include <vector>

class CSimpleFrameAnim : public qelgame::CBaseGeometryObject
{
public:
    enum EState
    {
        STATE_STOPPED = 0,
        STATE_FORWARD = 1,
        STATE_BACKWARD = 2,
        STATE_LOOP = 3,
        STATE_UP_DOWN = 4,
    };

    explicit CSimpleFrameAnim(qelgame::CGameCore* core);
    ~CSimpleFrameAnim() override;

    using qelgame::CBaseGeometryObject::Load;
    // The Properties element: a Frames list or a numbered template of the scene's model file, the
    // start mode, the speed, smoothing and overlay. Never fails: frames that do not load are left out.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    // Every frame model's own Load / UnLoad. 1.
    int Load(int flags) override;
    int UnLoad(int flags) override;
    // The current frame, as an overlay when the overlay value is above 0. 0.
    int Render() override;
    // Advances the position and picks the current frame. 0.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override;
    // The argument is not read: back to the start mode (or stopped) at the first frame.
    void Stop(int mode) override;

    void UpdateTempMatrix() override;
    void SetPosition3D(const qelmath::Vec3<float>& p) override;
    void SetPositionX3D(float x) override;
    void SetDirection3D(const qelmath::Vec3<float>& d) override;
    void SetUp3D(const qelmath::Vec3<float>& u) override;
    // The first frame's; (0, 0, 0) without frames.
    qelmath::Vec3<float> GetPosition3D() const override;
    // x and z times each frame's base scale (a mirrored frame stays mirrored); y is left alone.
    void SetScale(const qelmath::Vec3<float>& s) override;
    using qelgame::CBaseGeometryObject::SetScale;
    // The first frame's; (1, 1, 1) without frames.
    qelmath::Vec3<float> GetScale() const override;

    // A forward play from where it stands.
    void PlayFromCurrent();
    void PlayLoopFromCurrent();
    // From the first frame, unless a forward play already runs (it is not rewound).
    void Play();
    // From the last frame, unless a backward play already runs.
    void PlayBack();
    void PlayLoop();
    // Up and down from where it stands, in the direction it last went.
    void PlayLoopUpDown();
    // 1 stops at the last frame, 2 at the first, any other value where it stands; the frame shown
    // changes at the next Update.
    void StopAt(int type);
    void StopAtFirstFrame();
    void StopAtLastFrame();
    void SetFactorSpeed(float speed) { mSpeed = speed; }
    // The model names of the frames, in frame order (the scene leaves their drawing to this object).
    void GetModelNames(std::vector<std::wstring>& names) const;
    // A Frames element: FileName, and every child with a ModelName (FlipX mirrors it).
    void LoadFrames(TiXmlElement* frames);
    void ClearFrames();

    int GetState() const { return mState; }
    int GetStartMode() const { return mStartMode; }
    float GetPlayPosition() const { return mPosition; }
    float GetSpeed() const { return mSpeed; }
    float GetOverlay() const { return mOverlay; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetFrameCount() const { return static_cast<int>(mFrames.size()); }
    int IsRising() const { return mRising; }
    qelgame::CStaticObject3D* GetFrame(int i) const
    {
        return i >= 0 && i < GetFrameCount() ? mFrames[static_cast<std::size_t>(i)].get() : nullptr;
    }

private:
    bool AddFrame(const wchar_t* file, const wchar_t* model, void* data, bool flipX);

    int mState = STATE_STOPPED;
    int mStartMode = -1;
    float mOverlay = 0.0f;
    std::vector<std::unique_ptr<qelgame::CStaticObject3D>> mFrames;
    std::vector<qelmath::Vec3<float>> mBaseScales;
    float mPosition = 0.0f;
    float mSpeed = 0.66f;
    int mCurrentFrame = 0;
    int mRising = 1;
};
