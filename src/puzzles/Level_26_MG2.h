#pragma once
// The mirrors and light rays of Back_26_MG2: a ray leaves a fixed source and grows in the x-z plane;
// the first mirror its end reaches lights up and sends a ray of its own at the incoming angle plus
// the angle of its state. A click turns a mirror to its previous state (of four). A ray that reaches
// the crystal solves the puzzle; the rays and glows then fade out. The mirrors and the source are
// described by a data file, read again at every start; everything is drawn by the hook of the ray's
// entry.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <memory>
#include <vector>

namespace qelgame
{
class CStaticObject3D;
}

class CLevel_26_MG2 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr const wchar_t* kMirrorsFile = L"Data\\Animation\\a_b26_mg2_mirrors_info.xml";
    static constexpr const wchar_t* kRayModel = L"A_Luch_04";
    static constexpr const wchar_t* kCrystalHit = L"TM_B26MG2Luch04";
    // An angle offset of this or more: no ray.
    static constexpr float kNoRay = 99.0f;
    // A ray shorter than this only grows (it leaves its own mirror's hit model untested); one this
    // long stops and tests no more.
    static constexpr float kFreeLength = 100.0f;
    static constexpr float kMaxLength = 1000.0f;
    // The fixed step of the light.
    static constexpr float kStep = 0.01f;
    // The length the ray model has at scale 1.
    static constexpr float kRayModelLength = 280.0f;

    class CPicObj;

    // One growing ray: from its origin at base angle + offset.
    class CRay
    {
    public:
        void SetOrigin(float x, float y, float z) { mOrigin = {x, y, z}; }
        void SetBaseAngle(float a) { mBaseAngle = a; }
        void SetAngleOffset(float a) { mOffset = a; }
        void ResetLength() { mLength = 0.0f; }
        bool HasRay() const { return mOffset < kNoRay; }
        // Grows by speed * dt, or lights the first object of the list its end reaches (and stops).
        void Grow(float dt, float speed, const std::vector<CPicObj*>& lightables);
        // Places the shared ray model along the ray and draws it.
        void Render(qelgame::CBaseGeometryObject* model, float fade) const;

        float Angle() const { return mBaseAngle + mOffset; }
        float Length() const { return mLength; }
        const qelmath::Vec3<float>& Origin() const { return mOrigin; }
        qelmath::Vec3<float> End() const;

    private:
        qelmath::Vec3<float> mOrigin{0.0f, 0.0f, 0.0f};
        float mBaseAngle = 0.0f;
        float mOffset = 0.0f;
        float mLength = 0.0f;
    };

    // A clickable, lightable picture over a hit model of the scene.
    class CPicObj
    {
    public:
        explicit CPicObj(CLevel_26_MG2& scene) : mScene(scene) {}
        virtual ~CPicObj() = default;

        void SetHitObject(const wchar_t* hitName);
        void Light() { mLit = 1; }
        void Unlight() { mLit = 0; }
        bool IsLit() const { return mLit != 0; }
        bool HitTest(const qelmath::Vec3<float>& point) const;
        qelgame::CTriangleObject3D* HitObject() const;
        virtual qelmath::Vec3<float> GetPosition() const = 0;
        virtual void Reset() = 0;
        virtual void Update(float dt, qelgame::CMouseCursor* cursor) = 0;
        virtual void Render() = 0;

    protected:
        CLevel_26_MG2& mScene;
        CEntryRef mHit;
        int mPrevLit = 0;
        int mLit = 0;
    };

    class CMirror : public CPicObj
    {
    public:
        static constexpr int kStates = 4;

        using CPicObj::CPicObj;

        qelmath::Vec3<float> GetPosition() const override;
        void Reset() override;
        void Update(float dt, qelgame::CMouseCursor* cursor) override;
        void Render() override;

        // Model names (empty: none); those that are not drawn models of the scene are left out.
        void SetModels(const std::array<std::wstring, kStates>& names);
        void SetGlows(const std::array<std::wstring, kStates>& names);
        void SetAngles(const std::array<float, kStates>& angles) { mAngles = angles; }
        void SetIncomingAngle(float angle) { mRay.SetBaseAngle(angle); }
        void SetWinState(int state) { mWinState = state; }
        void GoToWinState() { SetState(mWinState); }
        // Out of 0..3 the state stays; the ray starts again either way.
        void SetState(int state);
        // 0 -> 3 -> 2 -> 1 -> 0.
        void RotateBack();
        // A mirror that lost its light loses its ray.
        void OnLitChanged();
        void GrowRay(float dt, float speed, const std::vector<CPicObj*>& lightables);

        int State() const { return mState; }
        int WinState() const { return mWinState; }
        float Hover() const { return mHoverLevel; }
        CRay& Ray() { return mRay; }
        const CRay& Ray() const { return mRay; }

    private:
        void RestartRay();
        void BindModel(CEntryRef& ref, const std::wstring& name);

        int mWinState = 0;
        int mState = 0;
        int mHovered = 0;
        float mHoverLevel = 0.0f;
        std::array<CEntryRef, kStates> mModels;
        std::array<float, kStates> mAngles{};
        CRay mRay;
        std::array<CEntryRef, kStates> mGlows;
    };

    class CCrystal : public CPicObj
    {
    public:
        using CPicObj::CPicObj;
        qelmath::Vec3<float> GetPosition() const override { return {0.0f, 0.0f, 0.0f}; }
        void Reset() override { Unlight(); }
        void Update(float, qelgame::CMouseCursor*) override {}
        void Render() override {}
    };

    CLevel_26_MG2();

    int UnLoad(int flags) override;
    int RenderObjectHook(SBackObject& entry) override;

    virtual void SkipPuzzle();
    virtual void ResetPuzzle();
    virtual void SetSolved();
    virtual void LoadMirrorsInfo();

    // For the tests.
    bool IsActive() const { return mActive; }
    bool IsSolved() const { return mSolved; }
    float FadeLevel() const { return mFade; }
    int MirrorCount() const { return static_cast<int>(mMirrors.size()); }
    CMirror& Mirror(int i) { return *mMirrors[static_cast<std::size_t>(i)]; }
    const CCrystal& Crystal() const { return mCrystal; }
    const CRay& SourceRay() const { return mSource; }
    float RaySpeed() const { return mRaySpeed; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    qelgame::CBaseGeometryObject* RayModel() const { return mRayModel.Object(*this); }

    bool mActive = false;
    float mAccumulator = 0.0f;
    CRay mSource;
    std::vector<std::unique_ptr<CMirror>> mMirrors;
    CCrystal mCrystal{*this};

    std::vector<CPicObj*> mLightables;
    CEntryRef mRayModel;
    bool mSolved = false;
    bool mSkipped = false;
    float mDelay = 0.0f;
    float mFade = 0.0f;
    // From the mirrors file; an attribute it lacks keeps the value of the reading before.
    float mIncomingAngle = 1.6f;
    float mRaySpeed = 50.0f;
    float mMountX = 800.0f;
    float mMountY = 200.0f;
    float mMountZ = -300.0f;
};
