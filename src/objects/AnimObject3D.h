#pragma once
// A skeletal or vertex animation of the engine shown in the place of a scene model and played on
// script command ("Run"/"Stop" with the object kind "Animation"): looping by default, once, or
// cross-faded in.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/ModelAnimation3D.h"

#include <memory>
#include <string>

class CAnimObject3D : public qelgame::CBaseGeometryObject
{
public:
    explicit CAnimObject3D(qelgame::CGameCore* core);
    ~CAnimObject3D() override;
    using qelgame::CBaseGeometryObject::Load;
    // NameModel places it (its transform in the scene's model file, or FileName's when no file is
    // given), NameAnimXml names the description under "Data\Animation\", NameAnim the animation.
    // E_FAIL without NameModel or NameAnimXml, or when either does not load; without NameAnim it
    // loads with nothing to draw.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Render() override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Release() override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override;
    // 1 stops; 0 stops an animation that plays once only; other modes do nothing.
    void Stop(int mode) override;
    void UpdateTempMatrix() override;
    void SetRender2D(int render2D) override;

    virtual void RenderAsOverlay(float alpha);
    virtual void PlayDefault();
    virtual void PlayOnce();
    virtual void PlayLoop();
    virtual void PlayBlend();
    virtual void PlayBlendLoop();
    virtual void SetRenderSeting(const wchar_t* modelName, int id);
    // Idle without an animation.
    virtual qelgame::E_STATE_ANIMATION IsState() const;

    qelgame::CModelAnimation3D* GetAnimation() const { return mAnimation.get(); }
    int GetInfinity() const { return mInfinity; }
    int GetBlend() const { return mBlend; }

private:
    std::unique_ptr<qelgame::CModelAnimation3D> mAnimation;
    std::wstring mNameAnim;
    int mInfinity = 1;
    int mBlend = 0;
    qelmath::Mat4<float> mLocation = qelmath::Mat4<float>::Identity();
};
