#pragma once
// CGameLight is the scene light as the game describes it (a directional light with colours, range and
// attenuation). Our meshes carry no normals, so lighting has no visual effect: the light records what
// it is given and answers it back, nothing more.

#include "engine/math/Vec.h"

#include <string>

namespace qelgame
{
class CGameCore;

struct SLightState
{
    std::wstring name;
    int type = 3; // D3DLIGHT_DIRECTIONAL
    qelmath::Vec4<float> diffuse{0.0f, 0.0f, 0.0f, 0.0f};
    qelmath::Vec4<float> ambient{0.0f, 0.0f, 0.0f, 0.0f};
    qelmath::Vec4<float> specular{0.0f, 0.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> direction{0.0f, -1.0f, 0.0f};
    float range = 0.0f;
    float attenuation0 = 1.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    int enabled = 0;
};

class CGameLight
{
public:
    // A null core means the current core.
    explicit CGameLight(CGameCore* core);

    // Names the light. 0.
    int Init(const wchar_t* name);
    void SetType(int type);
    void SetDiffuse(const qelmath::Vec4<float>& colour);
    void SetAmbient(const qelmath::Vec4<float>& colour);
    void SetSpecular(const qelmath::Vec4<float>& colour);
    void SetDirection(const qelmath::Vec3<float>& direction);
    void SetRange(float range);
    void SetAttenuation(float a0, float a1, float a2);
    void Enable(int enable);

    const SLightState& GetState() const { return mState; }
    CGameCore* GetCore() const;

private:
    CGameCore* mCore;
    SLightState mState;
};
} // namespace qelgame
