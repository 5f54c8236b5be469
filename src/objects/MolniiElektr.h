#pragma once
// Electric arcs: scene models that flash to full brightness at random, each flash with a sound, and
// fade out; a glow model lights up whenever any arc flashes and fades on its own speed. The object
// draws its models itself (the scene is told their names).

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>
#include <string>
#include <vector>

class CMolniiElektr : public qelgame::CBaseGeometryObject
{
public:
    explicit CMolniiElektr(qelgame::CGameCore* core);
    ~CMolniiElektr() override;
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
    void Stop(int mode) override;
    void UpdateTempMatrix() override;

    // Appends the names of the arc models and then the glow's (the list is not cleared).
    void GetModelNames(std::vector<std::wstring>& names) const;
    // Runs the arcs; with reset, or when not running, everything goes dark first.
    void Start(bool reset);

    int GetState() const { return mState; }
    int GetArcCount() const;
    bool IsArcLit(int arc) const;
    bool IsGlowLit() const { return mGlowLit != 0; }
    float GetGlowAlpha() const { return mGlowAlpha; }

private:
    enum class EKind
    {
        Arc,
        Glow
    };
    struct SRecord
    {
        EKind kind = EKind::Arc;
        std::unique_ptr<qelgame::CStaticObject3D> model; // none for the glow's place
        int lit = 0;
        float alpha = 0.0f;
    };
    const SRecord* Arc(int arc) const;
    void Darken();
    void Reset();

    std::vector<SRecord> mRecords;
    std::unique_ptr<qelgame::CStaticObject3D> mGlow;
    float mSpeedUnv = 1.0f;
    float mSpeedUnvZasv = 1.0f;
    float mGlowAlpha = 0.0f;
    float mKoefRand = 0.5f;
    int mGlowLit = 0;
    int mCountRender = 1;
    std::wstring mNameSound;
    int mState = 0;
    float mAlpha = 1.0f;
};
