/*
 * Shows one animated model as a form widget by handing it the state that CGUIBaseObject keeps.
 * Matrix and drawing mode are pushed to the model when they change, alpha and depth mode just
 * before it is drawn. LoadProperty has to bind a model first; without one, drawing, loading and
 * unloading do nothing and answer 0.
 */
#include "engine/gui/GUIAnimation.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUIXml.h"
#include "engine/objects/ModelAnimation3D.h"
#include "engine/objects/ModelAnimationManager.h"

namespace qelgame
{
CGUIAnimation::CGUIAnimation(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent) {}

CGUIAnimation::~CGUIAnimation() = default;

int CGUIAnimation::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    int result = CGUIBaseObject::LoadProperty(e, flags, data);
    CGameCore* core = GetCore();
    CModelAnimationManager* manager = core ? core->GetAnimModelManager() : nullptr;
    std::wstring file = XmlText(e, "FileAnim");
    if (manager && !file.empty())
        manager->Load(file.c_str());
    mClip = XmlText(e, "Clip");
    auto animation = std::make_unique<CModelAnimation3D>(core);
    // The model is bound in a local and adopted only on success, so a failed bind leaves
    // mAnimation as it was. The result still tells only how the common attributes went.
    if (animation->LoadAnimation(XmlText(e, "NameAnim").c_str(), flags, data) >= 0)
    {
        mAnimation = std::move(animation);
        // The common attributes were read before this model existed, so it needs the placement and
        // drawing mode now.
        UpdateTempMatrix();
        mAnimation->SetRender2D(GetRender2D());
        Restart();
    }
    return result;
}

void CGUIAnimation::Restart()
{
    if (mAnimation && !mClip.empty())
        mAnimation->PlayLoop(mClip.c_str(), 1, 0, 0.0f);
}

void CGUIAnimation::UpdateTempMatrix()
{
    CGUIBaseObject::UpdateTempMatrix();
    if (mAnimation)
        mAnimation->SetWorldMatrix3D(GetTempMatrix3D());
}

void CGUIAnimation::SetRender2D(int render2D)
{
    CGUIBaseObject::SetRender2D(render2D);
    if (mAnimation)
        mAnimation->SetRender2D(render2D);
}

int CGUIAnimation::Update(float dt, CMouseCursor* cursor)
{
    if (mAnimation && GetVisible())
        mAnimation->Update(dt, nullptr);
    return CGUIBaseObject::Update(dt, cursor);
}

// An explicit hit area wins. Otherwise the box is compared along the axes, edges included, so a
// turned model also takes the cursor in the empty corners of its box.
bool CGUIAnimation::HitTest(float x, float z) const
{
    if (mHit.IsSet())
        return CGUIBaseObject::HitTest(x, z);
    if (!mAnimation)
        return false;
    qelmath::AABBox3<float> box = mAnimation->GetAABBox(1);
    return !box.IsEmpty() && x >= box.min.x && x <= box.max.x && z >= box.min.z && z <= box.max.z;
}

int CGUIAnimation::RenderAlways()
{
    if (!mAnimation)
        return 0;
    mAnimation->SetAlpha(GetAlphaAll());
    mAnimation->SetZEnableObject(GetZEnableObject());
    return mAnimation->Render();
}

int CGUIAnimation::Load(int flags)
{
    return mAnimation ? mAnimation->Load(flags) : 0;
}

int CGUIAnimation::UnLoad(int flags)
{
    return mAnimation ? mAnimation->UnLoad(flags) : 0;
}

int CGUIAnimation::Release()
{
    mAnimation.reset();
    return CGUIBaseObject::Release();
}
} // namespace qelgame
