#pragma once
// A cross-fade between two versions of a scene model: one is shown for a random interval, and in the
// last two seconds of it fades out while the other fades in; then the two swap. Both models are
// drawn by the object (the scene is told their names); their alphas decide what is seen.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>
#include <string>
#include <vector>

class CMorfing : public qelgame::CBaseGeometryObject
{
public:
    // The engine base gets no core: the object draws nothing itself; the core makes its models.
    explicit CMorfing(qelgame::CGameCore* core);
    ~CMorfing() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    void UpdateTempMatrix() override;
    void SetRender2D(int render2D) override;

    // Clears the list, then the names of model 1 and model 2.
    void GetModelNames(std::vector<std::wstring>& names) const;

    // What the tests read back: the model (0 or 1, null when absent), the one shown, the interval.
    qelgame::CStaticObject3D* GetModel(int i) const { return mModels[i & 1].get(); }
    int GetShown() const { return mShown; }
    float GetInterval() const { return mInterval; }

private:
    void SetModelAlpha(int i, float alpha);
    // Both versions stand where model 1 stands in the file, placed through the object.
    void PlaceModels();

    std::unique_ptr<qelgame::CStaticObject3D> mModels[2];
    qelgame::CGameCore* mCore = nullptr;
    float mAlpha = 1.0f;
    float mT1 = 5.0f;
    float mT2 = 7.0f;
    float mInterval = 7.0f;
    float mTimer = 0.0f;
    int mShown = 0;
};
