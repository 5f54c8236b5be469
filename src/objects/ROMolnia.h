#pragma once
// Lightning: at random intervals a sound starts and a set of scene models flashes through a fixed
// sequence of phases (a strike, a flash, a second flash, an afterglow of the bolts) lasting 0.8 time
// units; then the scene is dark until the next strike. The object draws its models itself (the scene
// is told their names).

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>
#include <string>
#include <vector>

class CROMolnia : public qelgame::CBaseGeometryObject
{
public:
    static constexpr int kMaxSounds = 10;
    static constexpr int kMaxModels = 10;

    explicit CROMolnia(qelgame::CGameCore* core);
    ~CROMolnia() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void LoadTransformForMesh() override {}
    void SetAlpha(float alpha) override { mAlpha = alpha; }
    void UpdateTempMatrix() override;

    // Clears the list, then the names of the models that loaded.
    void GetModelNames(std::vector<std::wstring>& names) const;

    // What the tests read back and set.
    float GetClock() const { return mClock; }
    void SetClock(float t) { mClock = t; }
    float GetCycle() const { return mCycle; }
    float GetIntensity() const { return mIntensity; }
    int GetModelCount() const { return mModelCount; }
    int GetSoundCount() const { return mSoundCount; }
    qelgame::CStaticObject3D* GetModel(int i) const;

private:
    void NewCycle();
    void Draw(int i, float alpha);

    float mTime1 = 1.0f, mTime2 = 1.0f;
    float mAlpha1 = 0.5f, mAlpha2 = 1.0f;
    std::wstring mSounds[kMaxSounds];
    int mSoundCount = 0;
    std::unique_ptr<qelgame::CStaticObject3D> mModels[kMaxModels];
    float mModelAlpha[kMaxModels] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int mBolt[kMaxModels] = {};
    int mModelCount = 0;
    float mClock = 0.0f;
    float mCycle = 0.0f;
    float mIntensity = 0.0f;
    float mAlpha = 1.0f;
    float mTimeKoef = 1.0f;
};
