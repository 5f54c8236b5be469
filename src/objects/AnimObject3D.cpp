/*
 * Puts one engine animation into the scene in place of a model and plays it by name. Load reads
 * the XML element, loads the description and the animation, takes the placement from the model
 * file and starts the default play. From then on drawing, updating, alpha and the play calls go to
 * mAnimation, while this object keeps the name, the loop and blend choices and the placement.
 * mAnimation is null after Release or a load without NameAnim, so the methods that forward to it
 * test it first.
 */
#include "src/objects/AnimObject3D.h"

#include "engine/base/Result.h"
#include "engine/core/GameCore.h"
#include "engine/objects/ModelAnimationManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

CAnimObject3D::CAnimObject3D(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CAnimObject3D::~CAnimObject3D()
{
    CAnimObject3D::Release();
}

int CAnimObject3D::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    // Release puts mBlend back to 0 and mInfinity to 1, and these are the defaults for the
    // attributes read below.
    Release();
    qelgame::CGameCore* core = GetCore();
    if (!core || !element)
        return E_FAIL;
    const std::wstring model = element->AttributeUtf8("NameModel");
    std::wstring modelFile = file ? file : L"";
    if (modelFile.empty())
        modelFile = element->AttributeUtf8("FileName");
    mBlend = element->AttributeInt("Blend", mBlend);
    mInfinity = element->AttributeInt("Infinity", mInfinity);
    if (model.empty() || !element->Attributes().FindUpper("NameAnimXml"))
        return E_FAIL;
    qelgame::CModelAnimationManager* manager = core->GetAnimModelManager();
    const std::wstring description = L"Data\\Animation\\" + element->AttributeUtf8("NameAnimXml");
    if (!manager || manager->Load(description.c_str()) < 0)
        return E_FAIL;
    // Success with mAnimation still null: the object then draws nothing and IsState answers idle.
    if (!element->Attributes().FindUpper("NameAnim"))
        return 0;
    mNameAnim = element->AttributeUtf8("NameAnim");
    mAnimation = std::make_unique<qelgame::CModelAnimation3D>(core);
    if (mAnimation->LoadAnimation(mNameAnim.c_str(), flags, data) < 0)
    {
        GAME_LOG_ERROR(L"Load object anim 3d name = %s", model.c_str());
        // An animation that failed to load must not stay, or the null tests elsewhere would let it
        // be drawn.
        mAnimation.reset();
        return E_FAIL;
    }
    // Identity remains the placement when there is no render system to ask.
    mLocation = qelmath::Mat4<float>::Identity();
    if (qelcore::CRenderSystem* rs = GetRenderSystem())
        rs->GetMatrixTransform(modelFile.c_str(), model.c_str(), mLocation);
    SetLocationMatrix3D(mLocation);
    // Set before PlayDefault, whose blended single play switches it off again; the other order
    // would undo that.
    mAnimation->SetRender2D(1);
    PlayDefault();
    return 0;
}

int CAnimObject3D::Load(int flags)
{
    return mAnimation ? mAnimation->Load(flags) : 1;
}

int CAnimObject3D::UnLoad(int flags)
{
    return mAnimation ? mAnimation->UnLoad(flags) : 1;
}

int CAnimObject3D::Render()
{
    return mAnimation ? mAnimation->Render() : 0;
}

int CAnimObject3D::Update(float dt, qelgame::CMouseCursor* cursor)
{
    return mAnimation ? mAnimation->Update(dt, cursor) : 0;
}

void CAnimObject3D::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    if (mAnimation)
        mAnimation->LoadTransformForMesh();
    // Set last, so that the placement found by Load holds after both calls above.
    SetLocationMatrix3D(mLocation);
}

void CAnimObject3D::SetAlpha(float alpha)
{
    // Alpha is kept by the animation alone: without one the value is dropped and GetAlpha answers
    // 1.
    if (mAnimation)
        mAnimation->SetAlpha(alpha);
}

float CAnimObject3D::GetAlpha() const
{
    return mAnimation ? mAnimation->GetAlpha() : 1.0f;
}

void CAnimObject3D::Stop(int mode)
{
    if (!mAnimation)
        return;
    if (mode == 1 || (mode == 0 && mInfinity == 0))
        mAnimation->Stop(0);
}

void CAnimObject3D::UpdateTempMatrix()
{
    // The base runs first, because the animation is then handed the object's temp matrix.
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mAnimation)
        mAnimation->SetWorldMatrix3D(GetTempMatrix3D());
}

void CAnimObject3D::SetRender2D(int render2D)
{
    qelgame::CBaseGeometryObject::SetRender2D(render2D);
    if (mAnimation)
        mAnimation->SetRender2D(render2D);
}

void CAnimObject3D::RenderAsOverlay(float alpha)
{
    if (mAnimation)
        mAnimation->RenderAsOverlay(alpha);
}

// Every play names the animation with (restart, no queue, from 0) and follows a once-play with the
// empty name, which returns the model to its rest pose when the play ends.
void CAnimObject3D::PlayDefault()
{
    if (!mAnimation)
        return;
    if (mInfinity != 0)
    {
        if (mBlend)
            mAnimation->PlayBlendLoop(mNameAnim.c_str(), 1, 0, 0.0f);
        else
            mAnimation->PlayLoop(mNameAnim.c_str(), 1, 0, 0.0f);
        return;
    }
    if (mBlend)
    {
        // Only the animation leaves 2D drawing here; the flag set through the base class is not
        // touched.
        mAnimation->SetRender2D(0);
        mAnimation->PlayBlend(mNameAnim.c_str(), 1, 0, 0.0f);
    }
    else
        mAnimation->Play(mNameAnim.c_str(), 1, 0, 0.0f);
    mAnimation->Play(L"", 0, 0, 0.0f);
}

// Ignores mInfinity and mBlend and leaves them unchanged, so a later PlayDefault still follows the
// XML.
void CAnimObject3D::PlayOnce()
{
    if (!mAnimation)
        return;
    mAnimation->Play(mNameAnim.c_str(), 1, 0, 0.0f);
    mAnimation->Play(L"", 0, 0, 0.0f);
}

void CAnimObject3D::PlayLoop()
{
    if (mAnimation)
        mAnimation->PlayLoop(mNameAnim.c_str(), 1, 0, 0.0f);
}

void CAnimObject3D::PlayBlend()
{
    if (!mAnimation)
        return;
    mAnimation->SetRender2D(0);
    mAnimation->PlayBlend(mNameAnim.c_str(), 1, 0, 0.0f);
    // The return to the rest pose is blended too, where PlayDefault ends its blended play with a
    // plain Play.
    mAnimation->PlayBlend(L"", 0, 0, 0.0f);
}

void CAnimObject3D::PlayBlendLoop()
{
    if (mAnimation)
        mAnimation->PlayBlendLoop(mNameAnim.c_str(), 1, 0, 0.0f);
}

void CAnimObject3D::SetRenderSeting(const wchar_t* modelName, int id)
{
    if (mAnimation)
        mAnimation->SetRenderSeting(modelName, id);
}

qelgame::E_STATE_ANIMATION CAnimObject3D::IsState() const
{
    return mAnimation ? mAnimation->IsState() : qelgame::E_STATE_ANIMATION_IDLE;
}

int CAnimObject3D::Release()
{
    mNameAnim.clear();
    mBlend = 0;
    mInfinity = 1;
    mLocation = qelmath::Mat4<float>::Identity();
    mAnimation.reset();
    return qelgame::CBaseGeometryObject::Release();
}
