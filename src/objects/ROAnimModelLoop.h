#pragma once
// A loop through up to 60 numbered scene models (stem01, stem02, ...), forwards or backwards, with an
// optional random pause after each pass in which nothing (or the end frame) is drawn. The object
// draws its frames itself (the scene is told their names).

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>
#include <string>
#include <vector>

class CROAnimModelLoop : public qelgame::CBaseGeometryObject
{
public:
    static constexpr int kMaxFrames = 60;

    explicit CROAnimModelLoop(qelgame::CGameCore* core);
    ~CROAnimModelLoop() override;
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

    // Clears the list, then the names of the frames that loaded.
    void GetModelNames(std::vector<std::wstring>& names) const;
    // Plays on from where the loop stands, backwards when back is not 0.
    void Play(int back);

    // What the tests read back.
    int GetPlayState() const { return mPlayState; }
    float GetPosition() const { return mPosition; }
    float GetPauseLength() const { return mPauseLength; }
    int GetCountKadr() const { return mCountKadr; }
    // The frame Render would draw now; -1 in a hidden pause.
    int CurrentFrame() const;

private:
    void DrawPause();

    std::unique_ptr<qelgame::CStaticObject3D> mFrames[kMaxFrames];
    float mPauseLength = 0.0f;
    float mTimeStop1 = 0.0f, mTimeStop2 = 0.0f;
    int mCountKadr = 0;
    int mStopRender = 0;
    float mSpeed = 1.0f;
    float mPosition = 0.0f;
    float mAlpha = 1.0f;
    int mPlayState = 1;
    int mDirection = 1;
    int mInfinity = 1;
    int mOverlay = 0;
};
