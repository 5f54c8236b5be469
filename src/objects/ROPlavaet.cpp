/*
 * Keeps one model drifting about its rest position, with one sine on x and another on z. Load
 * takes the rest position and reads both axes, Update advances the angles and computes the offset,
 * and Place writes rest plus offset to the model, from Update and again from Render. The offset is
 * computed afresh each time and not added to the last position, so rounding errors do not build up
 * into a drift.
 */
#include "src/objects/ROPlavaet.h"

#include "engine/xml/TiXmlElement.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
} // namespace

CROPlavaet::CROPlavaet(qelgame::CGameCore* core) : CModelModifier(nullptr, core)
{
    // Load does not reset the phase, so this draw stays unless a loaded element gives Chastota or
    // dAlpha.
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
    // Read last, so that a given dAlpha beats the random phase.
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
    if (!element || !LoadOwnModel(*element, file, flags | 8, data))
        return 0;
    TakeOverModel();
    mRest = mModel->GetPosition3D();
    mModel->SetRender2D(0);
    mModel->GetMesh()->SetAllSmooth(false);
    ReadAxis(element->FirstChildElementUpper("PropertiesX"), mX);
    ReadAxis(element->FirstChildElementUpper("PropertiesZ"), mZ);
    return 0;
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
        // A whole turn leaves the sine as it was. At the default x frequency of 0.5 one swing
        // takes about 6.28 / 0.5 = 12.6 seconds.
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

void CROPlavaet::LoadTransformForMesh()
{
    if (!mModel)
        return;
    mModel->SetLocationMatrix3D(qelmath::Mat4<float>::Identity());
    mModel->LoadTransformForMesh();
    TakeOverModel();
}
