#pragma once
// A burning fire of up to three parts, each optional: a flame (CFire), a pool of rising sparks and a
// pool of soft glow spots, all emitted from one origin at the bottom centre of the flame. The emission
// accumulators and the size scale are shared by every such fire of the program, as the data expects:
// two fires in one scene share one emission budget.

#include "engine/math/Vec.h"
#include "engine/objects/BaseGeometryObject.h"
#include "src/objects/PointsSystem.h"

#include <cstdint>
#include <memory>
#include <string>

class CFire;

struct SFirePartEmission
{
    float Dx, Dz, DVx, DVz, DTime;
};

class CFirePart : public qelgame::CBaseGeometryObject
{
public:
    explicit CFirePart(qelgame::CGameCore* core);
    ~CFirePart() override;
    CFirePart(const CFirePart&) = delete;
    CFirePart& operator=(const CFirePart&) = delete;

    using qelgame::CBaseGeometryObject::Load;
    // Builds the parts that load; never fails.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    void UpdateTempMatrix() override;

    // The over-life functions of the two pools (f = age / lifetime).
    static float SparkSize(float f);
    static std::uint32_t SparkColour(float f);
    static int SparkFrame(float f);
    static float GlowSize(float f);
    static std::uint32_t GlowColour(float f);

    // For inspection.
    CFire* GetFire() const { return mFire.get(); }
    PointsSystem* GetSparks() const { return mSparks.get(); }
    PointsSystem* GetGlow() const { return mGlow.get(); }
    const qelmath::Vec3<float>& GetOrigin() const { return mOrigin; }
    float GetFireScale() const { return mScale; }
    const SFirePartEmission& GetSparkEmission() const { return mSparkEmission; }
    const SFirePartEmission& GetGlowEmission() const { return mGlowEmission; }

private:
    void Emit(PointsSystem& pool, const SFirePartEmission& e, float belowFactor);
    void EmitWhileDue(PointsSystem& pool, float& accumulator, const SFirePartEmission& e, float belowFactor);

    std::unique_ptr<CFire> mFire;
    std::unique_ptr<PointsSystem> mGlow;
    std::unique_ptr<PointsSystem> mSparks;
    SPointsSystemParams mSparkParams;
    qelmath::Vec3<float> mGravity{0, 0, 20};
    float mDrag = 0.01f;
    std::wstring mSparkTexture = L"FX_part_fire_x32_2.tga";
    std::wstring mGlowTexture = L"spot_part.tga";
    SFirePartEmission mSparkEmission{20, 10, 5, 20, 0.1f};
    SFirePartEmission mGlowEmission{12, 0, 20, 50, 0.15f};
    qelmath::Vec3<float> mOrigin;
    float mScale = 1.0f;

    static float sSparkAccumulator;
    static float sGlowAccumulator;
    static float sSizeScale;
};
