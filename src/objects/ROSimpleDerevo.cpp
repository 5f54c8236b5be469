#include "src/objects/ROSimpleDerevo.h"

#include "engine/xml/TiXmlElement.h"
#include "src/objects/ModelPlacement.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>
#include <cwchar>
#include <numbers>

namespace
{
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
} // namespace

CROSimpleDerevo::CROSimpleDerevo(qelgame::CGameCore* core)
    : qelgame::CBaseGeometryObject(nullptr), mPhase(RandomFloat() * kTwoPi / 2.0f), mCore(core)
{
}

CROSimpleDerevo::~CROSimpleDerevo()
{
    CROSimpleDerevo::Release();
}

int CROSimpleDerevo::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    mAmplitude = kDegree;
    mFrequency = 2.0f;
    mAngle = mTurn = 0.0f;
    if (!element)
        return 0;
    const std::wstring name = element->AttributeUtf8("NameModel");
    if (name.empty())
        return 0;
    const std::wstring modelFile = element->AttributeUtf8("FileModel", file ? file : L"");
    mModel = std::make_unique<qelgame::CStaticObject3D>(mCore);
    if (!mModel->LoadModel(modelFile.c_str(), name.c_str(), flags | 8, data))
    {
        mModel.reset();
        return 0;
    }
    mModel->SetRender2D(0);
    mModel->GetMesh()->SetAllSmooth(false);
    // "Name_part_12": the last of three or more parts is the swing in degrees.
    std::vector<std::wstring> parts;
    SplitString(name.c_str(), L"_", parts);
    if (parts.size() >= 3)
        mAmplitude = static_cast<float>(std::wcstod(parts.back().c_str(), nullptr)) * kDegree;
    TakeOverModelPlacement(*this, *mModel);
    mRestDirection = mModel->GetDirection3D();
    mAmplitude = element->AttributeFloat("Amplituda", mAmplitude / kDegree) * kDegree;
    mFrequency = element->AttributeFloat("Chastota", mFrequency);
    mPhase = element->AttributeFloat("dAlpha", mPhase);
    return 0;
}

int CROSimpleDerevo::Load(int flags)
{
    return mModel ? mModel->Load(flags) : 1;
}

int CROSimpleDerevo::UnLoad(int flags)
{
    return mModel ? mModel->UnLoad(flags) : 1;
}

int CROSimpleDerevo::Update(float dt, qelgame::CMouseCursor*)
{
    if (!mModel)
        return 0;
    mAngle += mFrequency * dt;
    if (mAngle > kTwoPi)
        mAngle -= kTwoPi;
    mTurn = std::sin(mPhase + mAngle) * mAmplitude;
    mModel->SetDirection3D(mRestDirection);
    mModel->RotateAxisY(mTurn);
    return 0;
}

int CROSimpleDerevo::Render()
{
    if (mModel)
        mModel->Render();
    return 0;
}

int CROSimpleDerevo::Release()
{
    mModel.reset();
    return qelgame::CBaseGeometryObject::Release();
}

void CROSimpleDerevo::SetAlpha(float alpha)
{
    qelgame::CBaseGeometryObject::SetAlpha(alpha);
    if (mModel)
        mModel->GetMesh()->SetAlphaAll(alpha);
}

void CROSimpleDerevo::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    // The model's own restore would place it a second time over the object's location matrix.
    if (mModel)
        TakeOverModelPlacement(*this, *mModel);
}

void CROSimpleDerevo::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
}

void CROSimpleDerevo::GetModelNames(std::vector<std::wstring>& names) const
{
    names.clear();
    if (mModel)
        names.push_back(mModel->GetMesh()->GetNameModel());
}
