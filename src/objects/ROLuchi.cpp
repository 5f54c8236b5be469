/*
 * Draws one model with an alpha that follows a random curve, plus an optional overlay pass with a
 * curve of its own. The XML Load reads the model and ranges, builds both curves and samples them
 * once. Update then advances the curves into mModelAlpha and mOverlayAlpha, which Render
 * multiplies by the object's alpha. A null mModel is a valid state that the other methods check
 * for.
 */
#include "src/objects/ROLuchi.h"

#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"

namespace
{
bool Has(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name) != nullptr;
}
} // namespace

CROLuchi::CROLuchi(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CROLuchi::~CROLuchi()
{
    CROLuchi::Release();
}

void CROLuchi::BuildCurve(Curve& curve, float time1, float time2, float alpha1, float alpha2)
{
    // Starting from an empty curve keeps a second Load from adding its key to the old one.
    curve = Curve();
    Curve::SKey key;
    key.time = qelgame::CPPValue<float>(time1, time2, 1);
    key.value = qelgame::CPPValue<float>(alpha1, alpha2, 1);
    key.interpolate = 1;
    curve.AddKey(key);
    curve.repeats = -1;
    curve.AddChannel();
}

int CROLuchi::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    // A second Load starts from the defaults, as the first did.
    mTime1 = mTime1Overlay = 1.0f;
    mTime2 = mTime2Overlay = 2.0f;
    mAlpha1 = 0.1f;
    mAlpha2 = 0.7f;
    mAlpha1Overlay = mAlpha2Overlay = 0.0f;
    if (!element)
        return 0;
    std::wstring name = element->AttributeUtf8("NameModel");
    // LoadModel searches for the shortened name, so names must differ within their first 49
    // characters.
    if (name.size() > 49)
        name.resize(49);
    if (!name.empty())
    {
        const std::wstring modelFile = element->AttributeUtf8("FileModel", file ? file : L"");
        mModel = std::make_unique<qelgame::CStaticObject3D>(GetCore());
        if (!mModel->LoadModel(modelFile.c_str(), name.c_str(), flags | 8, data))
            mModel.reset();
        else
            mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
    }
    // Time1 and Time2 also set the overlay's times, so they must be read before the Overlay
    // attributes: Time1 = 3 alone gives 3 to both, and Time1Overlay = 5 then changes only the
    // overlay.
    if (Has(element, "Time1"))
        mTime1 = mTime1Overlay = element->AttributeFloat("Time1");
    if (Has(element, "Time2"))
        mTime2 = mTime2Overlay = element->AttributeFloat("Time2");
    mAlpha1 = element->AttributeFloat("Alpha1", mAlpha1);
    mAlpha2 = element->AttributeFloat("Alpha2", mAlpha2);
    // Unlike the times, these do not follow Alpha1 and Alpha2; they stay 0 unless given.
    mAlpha1Overlay = element->AttributeFloat("Alpha1Overlay", mAlpha1Overlay);
    mAlpha2Overlay = element->AttributeFloat("Alpha2Overlay", mAlpha2Overlay);
    mTime1Overlay = element->AttributeFloat("Time1Overlay", mTime1Overlay);
    mTime2Overlay = element->AttributeFloat("Time2Overlay", mTime2Overlay);
    if (mModel)
    {
        const std::wstring material = element->AttributeUtf8("Material");
        if (!material.empty())
        {
            if (qelcore::CRenderSystem* render = GetRenderSystem())
                mModel->GetMesh()->SetRenderSeting(0, render->GetRenderSetingID(material.c_str()));
            mModel->SetRender2D(0);
        }
        // Read after Material, so that Smooth has the last word on SetRender2D.
        if (Has(element, "Smooth"))
        {
            mModel->SetRender2D(element->AttributeInt("Smooth"));
            mModel->GetMesh()->SetAllSmooth(false);
        }
    }
    mOverlay = element->AttributeInt("Overlay", 0);
    BuildCurve(mCurve, mTime1, mTime2, mAlpha1, mAlpha2);
    BuildCurve(mOverlayCurve, mTime1Overlay, mTime2Overlay, mAlpha1Overlay, mAlpha2Overlay);
    // Takes the first values from the new curves; otherwise the first Render could use alphas left
    // from before.
    Update(0.0f, nullptr);
    return 0;
}

int CROLuchi::Load(int flags)
{
    return mModel ? mModel->Load(flags) : 1;
}

int CROLuchi::UnLoad(int flags)
{
    return mModel ? mModel->UnLoad(flags) : 1;
}

void CROLuchi::Advance(Curve& curve, float dt, float& alpha)
{
    if (!curve.IsPastEnd(0))
        curve.AddTime(0, dt);
    // When Step returns -1 the alpha keeps its last value.
    if (curve.Step(0) != -1)
        alpha = curve.GetValue(0);
}

int CROLuchi::Update(float dt, qelgame::CMouseCursor*)
{
    if (!mModel)
        return 0;
    Advance(mCurve, dt, mModelAlpha);
    Advance(mOverlayCurve, dt, mOverlayAlpha);
    return 0;
}

int CROLuchi::Render()
{
    if (!mModel)
        return 0;
    // The threshold looks at the curve's value alone, before the object's alpha: 0.5 with an
    // object alpha of 0.4 draws at 0.2.
    if (mOverlayAlpha > 0.01f)
        mModel->RenderAsOverlay(mOverlayAlpha * mObjectAlpha);
    const float v = mObjectAlpha * mModelAlpha;
    // With mOverlay set the main pass is an overlay too, so the model may be drawn as an overlay
    // twice.
    if (mOverlay)
        mModel->RenderAsOverlay(v);
    else
    {
        mModel->SetAlpha(v);
        mModel->Render();
        // Puts the model back to full alpha, so the product above does not outlast the draw.
        mModel->SetAlpha(1.0f);
    }
    return 0;
}

int CROLuchi::Release()
{
    mModel.reset();
    return qelgame::CBaseGeometryObject::Release();
}

void CROLuchi::SetAlpha(float alpha)
{
    mObjectAlpha = alpha;
    if (!mOverlay && mModel)
        mModel->SetAlpha(alpha * mModelAlpha);
}

void CROLuchi::UpdateTempMatrix()
{
    // The base goes first, so the model receives the placement as it stands after the base's
    // update.
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
}
