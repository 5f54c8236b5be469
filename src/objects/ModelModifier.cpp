/*
 * Passes a scene object's load, unload, draw, fade and release calls on to one owned model, which
 * may be absent. A derived class calls LoadOwnModel first and TakeOverModel only after it answers
 * true, because TakeOverModel uses the model without testing it. After that UpdateTempMatrix hands
 * the object's placement to the model.
 */
#include "src/objects/ModelModifier.h"

#include "engine/render/Mesh.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectModels.h"

#include <string>

CModelModifier::CModelModifier(qelgame::CGameCore* engineCore, qelgame::CGameCore* modelCore)
    : qelgame::CBaseGeometryObject(engineCore), mModelCore(modelCore)
{
}

bool CModelModifier::LoadOwnModel(const TiXmlElement& element, const wchar_t* file, int flags, void* data)
{
    const std::wstring name = element.AttributeUtf8("NameModel");
    if (name.empty())
        return false;
    mModel =
        LoadStaticModel(mModelCore, element.AttributeUtf8("FileModel", file ? file : L""), name, flags, data);
    return mModel != nullptr;
}

void CModelModifier::TakeOverModel()
{
    TakeOverPlacement(*this, *mModel);
    mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
}

int CModelModifier::Load(int flags)
{
    return mModel ? mModel->Load(flags) : 1;
}

int CModelModifier::UnLoad(int flags)
{
    return mModel ? mModel->UnLoad(flags) : 1;
}

int CModelModifier::Render()
{
    if (mModel)
        mModel->Render();
    return 0;
}

int CModelModifier::Release()
{
    mModel.reset();
    return qelgame::CBaseGeometryObject::Release();
}

void CModelModifier::SetAlpha(float alpha)
{
    qelgame::CBaseGeometryObject::SetAlpha(alpha);
    if (mModel)
        mModel->GetMesh()->SetAlphaAll(alpha);
}

void CModelModifier::UpdateTempMatrix()
{
    // The base runs first, so the placement given to the model is read after the base's own
    // update.
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
}
