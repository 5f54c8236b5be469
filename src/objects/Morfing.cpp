/*
 * Cross-fades two models by alpha over random intervals. Load fills the two slots, draws the first
 * interval and places the models; Update then advances mTimer and either swaps mShown or splits
 * mAlpha between the two. Either slot may be empty, so uses of a model are guarded, except in
 * PlaceModels, which needs the first one. Both models take their world matrix from the object.
 */
#include "src/objects/Morfing.h"

#include "engine/render/Mesh.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectModels.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>

namespace
{
constexpr std::size_t kNameMax = 49;

// Cuts a name to its first 49 characters before it is used for the lookup.
std::wstring ModelName(const TiXmlElement* e, const char* name)
{
    std::wstring s = e->AttributeUtf8(name);
    if (s.size() > kNameMax)
        s.resize(kNameMax);
    return s;
}
} // namespace

CMorfing::CMorfing(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(nullptr), mCore(core) {}

CMorfing::~CMorfing()
{
    CMorfing::Release();
}

int CMorfing::Load(TiXmlElement* element, const wchar_t* file, int flags, void*)
{
    const std::wstring sceneFile = file ? file : L"";
    if (element)
    {
        if (element->Attributes().FindUpper("NameModel"))
            mModels[0] = LoadStaticModel(mCore, element->AttributeUtf8("FileModel", sceneFile),
                                         ModelName(element, "NameModel"), flags, nullptr);
        if (element->Attributes().FindUpper("NameModel2"))
            mModels[1] = LoadStaticModel(mCore, element->AttributeUtf8("FileModel2", sceneFile),
                                         ModelName(element, "NameModel2"), flags | 1, nullptr);
        mT1 = element->AttributeFloat("T1", mT1);
        mT2 = element->AttributeFloat("T2", mT2);
    }
    mShown = 0;
    // The interval is a random point between the two times: with 5 and 7, a draw of 0.25 gives
    // 5.5.
    mInterval = mT1 + (mT2 - mT1) * RandomFloat();
    mTimer = 0.0f;
    if (mModels[0])
    {
        PlaceModels();
    }
    // A step of zero time sets the opening alphas without advancing the timer.
    Update(0.0f, nullptr);
    return 0;
}

void CMorfing::SetModelAlpha(int i, float alpha)
{
    if (mModels[i])
        mModels[i]->SetAlpha(alpha);
}

int CMorfing::Update(float dt, qelgame::CMouseCursor*)
{
    mTimer += dt;
    if (mInterval < mTimer)
    {
        mTimer = 0.0f;
        mShown = 1 - mShown;
        mInterval = mT1 + (mT2 - mT1) * RandomFloat();
        // Both go dark before the newly shown model gets the full alpha, so the swap leaves
        // nothing of the old one.
        SetModelAlpha(0, 0.0f);
        SetModelAlpha(1, 0.0f);
        SetModelAlpha(mShown, mAlpha);
        return 0;
    }
    // x is the shown model's share. With 3 seconds left it is capped at 1; with 1 second left both
    // models get half; with 0.5 left the split is 0.25 to 0.75.
    const float x = std::min(1.0f, (mInterval - mTimer) * 0.5f);
    SetModelAlpha(mShown, mAlpha * x);
    SetModelAlpha(1 - mShown, mAlpha * (1.0f - x));
    return 0;
}

void CMorfing::SetAlpha(float alpha)
{
    mAlpha = alpha;
    // Reapplies the current split with the new alpha at once, without moving the timer.
    Update(0.0f, nullptr);
}

int CMorfing::Render()
{
    for (auto& m : mModels)
    {
        if (m)
            m->Render();
    }
    return 0;
}

void CMorfing::GetModelNames(std::vector<std::wstring>& names) const
{
    names.clear();
    for (const auto& m : mModels)
    {
        if (m)
            names.push_back(m->GetMesh()->GetNameModel());
    }
}

int CMorfing::Load(int flags)
{
    if (mModels[0])
        return mModels[0]->Load(flags);
    if (mModels[1])
        return mModels[1]->Load(flags);
    return 1;
}

int CMorfing::UnLoad(int flags)
{
    if (mModels[0])
        return mModels[0]->UnLoad(flags);
    if (mModels[1])
        return mModels[1]->UnLoad(flags);
    return 1;
}

void CMorfing::PlaceModels()
{
    // The caller must have checked that the first model exists. Its stored transform becomes the
    // object's location before the placement is read in the loop, so both models get the new one.
    SetLocationMatrix3D(mModels[0]->GetMesh()->GetTransform());
    for (auto& m : mModels)
    {
        if (!m)
            continue;
        PutAtRest(*m);
        m->SetWorldMatrix3D(GetPlacementMatrix3D());
    }
}

void CMorfing::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    for (auto& m : mModels)
    {
        if (m)
            m->LoadTransformForMesh();
    }
    // The models' own transform would now count twice: the object carries it.
    if (mModels[0])
        PlaceModels();
}

void CMorfing::SetRender2D(int render2D)
{
    qelgame::CBaseGeometryObject::SetRender2D(render2D);
    for (auto& m : mModels)
    {
        if (m)
            m->SetRender2D(render2D);
    }
}

void CMorfing::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    for (auto& m : mModels)
    {
        if (m)
            m->SetWorldMatrix3D(GetPlacementMatrix3D());
    }
}

int CMorfing::Release()
{
    mModels[0].reset();
    mModels[1].reset();
    return 0;
}
