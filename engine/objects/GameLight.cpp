/*
 * Stores each value in mState exactly as given, without range checks or normalizing, and GetState
 * hands out the whole record. The setters don't depend on each other, so they can be called in any
 * order, before or after Init.
 */
#include "engine/objects/GameLight.h"

#include "engine/core/GameCore.h"

namespace qelgame
{
CGameLight::CGameLight(CGameCore* core) : mCore(core) {}

CGameCore* CGameLight::GetCore() const
{
    return mCore ? mCore : CGameCore::GetCurrent();
}

int CGameLight::Init(const wchar_t* name)
{
    // A std::wstring can't be assigned from a null pointer, hence the empty string. Everything
    // else in mState survives a repeated Init.
    mState.name = name ? name : L"";
    return 0;
}
void CGameLight::SetType(int type)
{
    mState.type = type;
}
void CGameLight::SetDiffuse(const qelmath::Vec4<float>& colour)
{
    mState.diffuse = colour;
}
void CGameLight::SetAmbient(const qelmath::Vec4<float>& colour)
{
    mState.ambient = colour;
}
void CGameLight::SetSpecular(const qelmath::Vec4<float>& colour)
{
    mState.specular = colour;
}
void CGameLight::SetDirection(const qelmath::Vec3<float>& direction)
{
    mState.direction = direction;
}
void CGameLight::SetRange(float range)
{
    mState.range = range;
}
void CGameLight::SetAttenuation(float a0, float a1, float a2)
{
    mState.attenuation0 = a0;
    mState.attenuation1 = a1;
    mState.attenuation2 = a2;
}
void CGameLight::Enable(int enable)
{
    mState.enabled = enable;
}
} // namespace qelgame
