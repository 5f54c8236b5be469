#pragma once
// A still scene model that now and then gives way to one of up to ten model animations, picked at
// random; when the animation has played out the still model returns. One animation may be kept for
// clicks: a script line plays it at once, and in click mode 2 the random pick never takes it.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/ModelAnimation3D.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>
#include <string>
#include <vector>

class CROModelAnimatoinList : public qelgame::CBaseGeometryObject
{
public:
    static constexpr int kMaxAnimations = 10;

    explicit CROModelAnimatoinList(qelgame::CGameCore* core);
    ~CROModelAnimatoinList() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    void Stop(int mode) override;
    void UpdateTempMatrix() override;

    // Plays the click animation now, whatever plays; the wait for the next random one restarts.
    void PlayClick();
    // Clears the list, then the still model's name.
    void GetModelNames(std::vector<std::wstring>& names) const;

    // What the tests read back: the playing animation (-1: the still model), the wait, the count.
    int GetCurrent() const { return mCurrent; }
    float GetWait() const { return mWait; }
    int GetCount() const { return mCount; }
    bool IsStopped() const { return mStopped != 0; }
    qelgame::CModelAnimation3D* GetAnimation(int i) const;
    qelgame::CStaticObject3D* GetStillModel() const { return mStill.get(); }

private:
    float NextWait() const;
    void PlayCurrent();

    std::unique_ptr<qelgame::CStaticObject3D> mStill;
    float mWait = 0.0f;
    float mT1 = 1.0f, mT2 = 2.0f;
    std::unique_ptr<qelgame::CModelAnimation3D> mAnimations[kMaxAnimations];
    int mCount = 0;
    std::wstring mNames[kMaxAnimations];
    int mCurrent = -1;
    int mClickMode = 0;
    int mClickIndex = 0;
    int mStopped = 0;
};
