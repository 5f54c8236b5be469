/*
 * Draws a bar from two looks that are read out of one element under different attribute names: the
 * back is rendered first, then the fill squeezed along x by the value. SetValue keeps the value in
 * 0..1, and RenderAlways relies on that range when it scales. Loading, unloading and releasing are
 * passed on to both looks.
 */
#include "engine/gui/GUIProgressBar.h"

#include "engine/gui/GUIXml.h"

#include <algorithm>

namespace qelgame
{
using Mat4f = qelmath::Mat4<float>;

CGUIProgressBar::CGUIProgressBar(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent) {}

int CGUIProgressBar::Load(TiXmlElement* e)
{
    return LoadProperty(e, 0, nullptr);
}

int CGUIProgressBar::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    ReadOwnDefaults(e);
    mBack.Read(GetRenderSystem(), e, "Model", "Texture", GetDefaultFileModel());
    mFill.Read(GetRenderSystem(), e, "ModelFill", "TextureFill", GetDefaultFileModel());
    // A bar without a back takes its base from the fill, the same choice GetMainLook makes.
    SetBaseFromLook(mBack.IsDescribed() ? mBack : mFill);
    int result = CGUIBaseObject::LoadProperty(e, flags, data);
    SetValue(XmlFloat(e, "Value", mValue));
    return result;
}

void CGUIProgressBar::SetValue(float value)
{
    mValue = std::clamp(value, 0.0f, 1.0f);
}

int CGUIProgressBar::RenderAlways()
{
    float alpha = GetAlphaAll();
    RenderLook(mBack, alpha);
    const qelmath::AABBox3<float>& box = mFill.GetBox();
    // An empty box has no left edge to scale about.
    if (mValue <= 0 || box.IsEmpty())
        return 0;
    // Shortened in the fill model's own space, about its left edge.
    float left = box.min.x;
    // The left edge is moved to x 0, scaled there and moved back. For a box from -50 to 50 at
    // value 0.25 the left edge stays at -50 and the right one lands at -50 + 100 * 0.25 = -25.
    Mat4f cut =
        Mat4f::Translation({-left, 0, 0}) * Mat4f::Scale({mValue, 1, 1}) * Mat4f::Translation({left, 0, 0});
    mFill.Render(GetRenderSystem(), cut * PartMatrix(mFill.GetStored()), alpha, GetRender2D() != 0,
                 GetZEnableObject() == 0);
    return 0;
}

int CGUIProgressBar::Load(int flags)
{
    return mBack.Load(flags) < 0 || mFill.Load(flags) < 0 ? E_FAIL : 0;
}

int CGUIProgressBar::UnLoad(int flags)
{
    mBack.UnLoad(flags);
    mFill.UnLoad(flags);
    return 0;
}

int CGUIProgressBar::Release()
{
    mBack.Release();
    mFill.Release();
    return CGUIBaseObject::Release();
}

void CGUIProgressBar::CollectModelNames(std::vector<std::wstring>& out) const
{
    for (const CGUILook* look : {&mBack, &mFill})
        if (!look->GetModelName().empty())
            out.push_back(look->GetModelName());
}
} // namespace qelgame
