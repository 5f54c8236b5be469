#pragma once
// A path mover: an animated model (frame models shown in turn, or one model whose texture runs
// through numbered files) carried along the points of a point model at a steady speed, turning
// smoothly and scaled by its height on the path. Left alone it runs its path over and over with
// random pauses, hidden while it pauses; a script can run it once to the end of the path and hand
// it another scene object to carry in place of its own model.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/PointObject3D.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/Texture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CROMoveSpline : public qelgame::CBaseGeometryObject
{
public:
    static constexpr int kMaxFrames = 40;
    enum ERunState
    {
        STOPPED = 0,
        ONE_RUN = 1,
        FREE = 2,
    };

    explicit CROMoveSpline(qelgame::CGameCore* core);
    ~CROMoveSpline() override;
    using qelgame::CBaseGeometryObject::Load;
    // Never fails: missing models leave empty slots, a missing path leaves the mover in place.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    void LoadTransformForMesh() override;
    // 1 stops the mover; with Infinity 0 any value does.
    void Stop(int mode) override;
    void UpdateTempMatrix() override;

    // The scene models the object draws itself; filled only after a successful Load.
    void GetModelNames(std::vector<std::wstring>& names) const;
    // Carries another scene object along the path instead of the frames (null: the frames again).
    void SetTarget(qelgame::CBaseGeometryObject* target);
    // Runs to the end of the path; mode 2 goes on from the current point, others restart.
    void Play(int mode);
    void Restart();

    int GetRunState() const { return mRunState; }
    int GetCurrentPoint() const { return mCurrentPoint; }
    int GetDirection() const { return mDirection; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetCountKadr() const { return mCountKadr; }
    float GetProgress() const { return mProgress; }
    const qelmath::Vec3<float>& GetPosition() const { return mPosition; }
    const qelmath::Vec3<float>& GetHeading() const { return mHeading; }
    float GetScaleNow() const { return mScaleNow; }
    bool IsPausing() const { return !mLoop && mPauseElapsed < mPauseLength; }
    int GetPointCount() const { return mPath ? mPath->GetCountPoint() : 0; }
    qelgame::CStaticObject3D* GetFrame(int i) const
    {
        return i >= 0 && i < kMaxFrames ? mFrames[static_cast<std::size_t>(i)].get() : nullptr;
    }

private:
    qelmath::Vec3<float> Point(int i) const;
    qelmath::Vec3<float> NextPoint() const;
    void NewDirection();
    void NewPause();
    float ScaleAt(float y) const;
    void PlaceFrame(qelgame::CBaseGeometryObject& object, bool withScale);
    void DrawFrame(qelgame::CStaticObject3D& frame);

    std::unique_ptr<qelgame::CPointObject3D> mPath;
    std::array<std::unique_ptr<qelgame::CStaticObject3D>, kMaxFrames> mFrames;
    qelgame::CBaseGeometryObject* mTarget = nullptr;
    int mCountKadr = 1;
    float mTimeAnim = 1.0f;
    float mTimeMove = 0.2f;
    int mLoop = 0;
    int mRand = 1;
    float mMaxScale = 1.0f, mMinScale = 1.0f;
    float mTimeStop1 = 1.0f, mTimeStop2 = 1.0f;
    int mSmoothDir = 0;
    int mUpKoef = 1;
    std::wstring mModelFile, mModelName, mSplineFile, mSplineName;
    float mPhase = 0.0f;
    float mAnimRate = 1.0f;
    int mCurrentFrame = 0;
    float mProgress = 0.0f;
    int mCurrentPoint = 0;
    float mMoveRate = 1.0f;
    int mDirection = 1;
    qelmath::Vec3<float> mPosition{0, 0, 0};
    qelmath::Vec3<float> mPrevHeading{0, 0, 0}, mHeading{0, 0, 0};
    float mPrevLength = 0.0f, mLength = 0.0f;
    float mPauseLength = 1.0f, mPauseElapsed = 0.0f;
    float mHighY = 0.0f, mLowY = 0.0f;
    int mRenderSeting = 0;
    int mInfinity = 1;
    std::array<qelcore::CTexture, kMaxFrames> mTextures;
    int mTextureMode = 0;
    int mZEnable = 0;
    int mRunState = FREE;
    float mAlpha = 1.0f;
    float mScaleNow = 1.0f;
};
