#include "src/objects/ROPlavaet.h"

#include "engine/xml/TiXmlElement.h"
#include "src/objects/ModelPlacement.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
} // namespace

CROPlavaet::CROPlavaet(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(nullptr), mCore(core)
{
    mX.phase = RandomFloat() * kTwoPi / mX.frequency;
    mZ.phase = RandomFloat() * kTwoPi / mZ.frequency;
}

CROPlavaet::~CROPlavaet()
{
    CROPlavaet::Release();
}

void CROPlavaet::ReadAxis(const TiXmlElement* element, SAxis& axis)
{
    if (!element)
        return;
    axis.amplitude = element->AttributeFloat("Amplituda", axis.amplitude);
    if (element->Attributes().FindUpper("Chastota"))
    {
        axis.frequency = element->AttributeFloat("Chastota", axis.frequency);
        // A still axis keeps its phase: dividing by a zero frequency would put the model at NaN.
        if (axis.frequency != 0.0f)
            axis.phase = RandomFloat() * kTwoPi / axis.frequency;
    }
    axis.phase = element->AttributeFloat("dAlpha", axis.phase);
}

int CROPlavaet::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    mX.amplitude = 4.0f;
    mX.frequency = 0.5f;
    mZ.amplitude = 1.0f;
    mZ.frequency = 0.7f;
    mX.angle = mZ.angle = 0.0f;
    mOffset = {0, 0, 0};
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
    TakeOverModelPlacement(*this, *mModel);
    mRest = mModel->GetPosition3D();
    mModel->SetRender2D(0);
    mModel->GetMesh()->SetAllSmooth(false);
    ReadAxis(element->FirstChildElementUpper("PropertiesX"), mX);
    ReadAxis(element->FirstChildElementUpper("PropertiesZ"), mZ);
    return 0;
}

int CROPlavaet::Load(int flags)
{
    return mModel ? mModel->Load(flags) : 1;
}

int CROPlavaet::UnLoad(int flags)
{
    return mModel ? mModel->UnLoad(flags) : 1;
}

void CROPlavaet::Place()
{
    if (mModel)
        mModel->SetPosition3D(mRest + mOffset);
}

int CROPlavaet::Update(float dt, qelgame::CMouseCursor*)
{
    for (SAxis* a : {&mX, &mZ})
    {
        a->angle += a->frequency * dt;
        if (a->angle > kTwoPi)
            a->angle -= kTwoPi;
    }
    mOffset = {std::sin(mX.phase + mX.angle) * mX.amplitude, 0.0f,
               std::sin(mZ.phase + mZ.angle) * mZ.amplitude};
    Place();
    return 0;
}

int CROPlavaet::Render()
{
    if (!mModel)
        return 0;
    Place();
    mModel->Render();
    return 0;
}

int CROPlavaet::Release()
{
    mModel.reset();
    return qelgame::CBaseGeometryObject::Release();
}

void CROPlavaet::SetAlpha(float alpha)
{
    qelgame::CBaseGeometryObject::SetAlpha(alpha);
    if (mModel)
        mModel->GetMesh()->SetAlphaAll(alpha);
}

void CROPlavaet::LoadTransformForMesh()
{
    if (!mModel)
        return;
    mModel->SetLocationMatrix3D(qelmath::Mat4<float>::Identity());
    mModel->LoadTransformForMesh();
    TakeOverModelPlacement(*this, *mModel);
}

void CROPlavaet::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
}
