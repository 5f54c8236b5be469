#pragma once
// Glints on the points of a point model: each point carries one glint that waits, grows, turns,
// holds and shrinks away, on its own randomised timing, size, brightness and spin.

#include "engine/math/Mat4.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"

#include <vector>

// One glint.
struct SBleskPoint
{
    int state = 0;
    qelmath::Mat4<float> point = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> world = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> shape = qelmath::Mat4<float>::Identity();
    float timer = 0.0f;
    float alpha = 0.0f;
    float startAlpha = 0.0f, targetAlpha = 0.0f;
    float length = 0.0f; // the wait in state 1, the phase's length after
    float speedFrom = 0.0f, speedTo = 0.0f;
    float startScale = 0.0f, targetScale = 0.0f, scale = 0.0f;
    float speed = 0.0f;
    float angle = 0.0f;
};

class CBlesk : public qelgame::CBaseGeometryObject
{
public:
    // A min/max pair; a range when the maximum exceeds the minimum.
    struct SPair
    {
        float min = 0.0f, max = 0.0f;
        int range = 0;
    };
    struct SPhase
    {
        SPair time{0.0f, 0.0f, 0};
        SPair speed{1.0f, 1.0f, 0};
    };

    explicit CBlesk(qelgame::CGameCore* core);
    ~CBlesk() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override { mAlpha = alpha; }
    float GetAlpha() const override { return mAlpha; }
    void UpdateTempMatrix() override;

    const std::vector<SBleskPoint>& GetPoints() const { return mPoints; }
    float GetBaseScale() const { return mBaseScale; }
    const SPair& GetScalePair() const { return mScale; }
    float GetBaseAlpha() const { return mBaseAlpha; }
    const SPair& GetAlphaPair() const { return mAlphaPair; }
    const SPair& GetDelta() const { return mDelta; }

private:
    float Pick(const SPair& p) const;
    float PickAlpha() const;
    int ReadPoint(TiXmlElement* e);
    void StartBegin(SBleskPoint& g);
    void EnterCenter(SBleskPoint& g);
    void StartEnd(SBleskPoint& g);
    void Turn(SBleskPoint& g, float dt);
    void Compose(SBleskPoint& g);
    void Defaults();

    qelcore::CMesh mMesh;
    std::vector<SBleskPoint> mPoints;
    float mBaseScale = 0.1f;
    SPair mScale{1.0f, 1.0f, 0};
    float mBaseAlpha = 0.0f;
    SPair mAlphaPair{1.0f, 1.0f, 0};
    SPair mDelta{0.0f, 0.0f, 0};
    SPhase mBegin, mCenter, mEnd;
    int mBeginScale = 1, mEndScale = 0;
    float mAlpha = 1.0f;
};
