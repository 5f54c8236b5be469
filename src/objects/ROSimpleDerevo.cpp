/*
 * Swings one model about its y axis by a sine of time. Load settles amplitude, frequency and phase
 * and stores the model's rest direction; each Update then puts the model back to that direction
 * and turns it by the new angle.
 */
#include "src/objects/ROSimpleDerevo.h"

#include "engine/xml/TiXmlElement.h"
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
    : CModelModifier(nullptr, core), mPhase(RandomFloat() * kTwoPi / 2.0f)
{
}

CROSimpleDerevo::~CROSimpleDerevo()
{
    CROSimpleDerevo::Release();
}

int CROSimpleDerevo::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    // The phase is not reset here: the constructor's random one stays unless dAlpha is given.
    mAmplitude = kDegree;
    mFrequency = 2.0f;
    mAngle = mTurn = 0.0f;
    if (!element || !LoadOwnModel(*element, file, flags | 8, data))
        return 0;
    const std::wstring name = element->AttributeUtf8("NameModel");
    mModel->SetRender2D(0);
    mModel->GetMesh()->SetAllSmooth(false);
    // "Name_part_12": the last of three or more parts is the swing in degrees.
    std::vector<std::wstring> parts;
    SplitString(name.c_str(), L"_", parts);
    // For "Sign_a_12" this is 12 degrees, about 0.209 radians. A last part that is not a number
    // reads as 0, which means no swing unless Amplituda says otherwise.
    if (parts.size() >= 3)
        mAmplitude = static_cast<float>(std::wcstod(parts.back().c_str(), nullptr)) * kDegree;
    TakeOverModel();
    mRestDirection = mModel->GetDirection3D();
    // The attribute is in degrees, the member in radians, so the fallback is converted there and
    // back.
    mAmplitude = element->AttributeFloat("Amplituda", mAmplitude / kDegree) * kDegree;
    mFrequency = element->AttributeFloat("Chastota", mFrequency);
    mPhase = element->AttributeFloat("dAlpha", mPhase);
    return 0;
}

int CROSimpleDerevo::Update(float dt, qelgame::CMouseCursor*)
{
    if (!mModel)
        return 0;
    mAngle += mFrequency * dt;
    if (mAngle > kTwoPi)
        mAngle -= kTwoPi;
    mTurn = std::sin(mPhase + mAngle) * mAmplitude;
    // Without this reset each turn would add to the one before.
    mModel->SetDirection3D(mRestDirection);
    mModel->RotateAxisY(mTurn);
    return 0;
}

void CROSimpleDerevo::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    // The model's own restore would place it a second time over the object's location matrix.
    if (mModel)
        TakeOverModel();
}

void CROSimpleDerevo::GetModelNames(std::vector<std::wstring>& names) const
{
    names.clear();
    if (mModel)
        names.push_back(mModel->GetMesh()->GetNameModel());
}
