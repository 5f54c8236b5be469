// The hint flights: sparkles that leave the hint button, run straight toward the place to look at
// and circle it, while the hinted object glows.
#include "engine/math/MathUtil.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/particles/ParticleEffect.h"
#include "src/interface/GamePanel.h"
#include "src/interface/InterfaceSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace
{
using Vec3 = qelmath::Vec3<float>;

constexpr float kCircleRadius = 75.0f;
constexpr float kFlightSpeed = 900.0f;
constexpr float kSlotLength = 3.5f;
constexpr float kSecondEffectDelay = 0.2618f;
constexpr float kSecondSlotDelay = 0.75f;

// Effects of each slot: the one on the slot's clock, then the one behind it.
constexpr int kSlotEffects[2][2] = {{0, 2}, {1, 3}};

// Where an effect of a flight toward p stands tau seconds after it left s.
Vec3 FlightPosition(const Vec3& s, const Vec3& p, float tau)
{
    const Vec3 d{p.x - s.x, 0.0f, p.z - s.z};
    const float length = std::hypot(d.x, d.z);
    // A point at the source has no direction of its own: the circle starts straight up the screen.
    Vec3 u = length < 0.001f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{d.x / length, 0.0f, d.z / length};
    const float c = length < 0.001f ? 1.0f : kCircleRadius / length;
    const float a = c <= -1.0f ? std::numbers::pi_v<float> : c >= 1.0f ? 0.0f : std::acos(c);
    qelmath::RotateVectorY(u, a);
    const Vec3 e{p.x + kCircleRadius * u.x, p.y + kCircleRadius * u.y, p.z + kCircleRadius * u.z};
    const float t1 = std::hypot(s.x - e.x, s.z - e.z) / kFlightSpeed;
    if (tau <= t1)
    {
        const float k = t1 > 0.0f ? tau / t1 : 1.0f;
        return {s.x * (1.0f - k) + e.x * k, s.y * (1.0f - k) + e.y * k, s.z * (1.0f - k) + e.z * k};
    }
    qelmath::RotateVectorY(u, -(tau - t1) * (kFlightSpeed / kCircleRadius));
    return {p.x + kCircleRadius * u.x, p.y + kCircleRadius * u.y, p.z + kCircleRadius * u.z};
}
} // namespace

void CGamePanel::StartHintSlot(int slot)
{
    for (int e : kSlotEffects[slot])
        if (ParticleEngine::CParticleEffect* effect = mHintEffects[e])
        {
            effect->SetPosition3D(sHintSource);
            effect->Clear();
            effect->Start(1);
            effect->Update(0.0f, nullptr);
        }
}

void CGamePanel::ShowHint(const qelmath::Vec3<float>& point, qelgame::CBaseGeometryObject* object, int slot)
{
    slot = std::clamp(slot, 0, 1);
    mHintPoint[slot] = point;
    PlayInterfaceSound(GetCore(), L"I_Poyavlenie_podskazki_1");
    mHintTime[slot] = 0.0f;
    mHintActive[slot] = 1;
    mHintTarget = object;
    if (object)
    {
        mHintTargetPos = object->GetPosition3D();
        // An object in the panel's band is shown where the panel stands.
        if (mHintTargetPos.z < -250.0f)
        {
            mHintTargetPos.z = mBottomShift - 320.0f;
            mHintPoint[slot] = mHintTargetPos;
        }
    }
    StartHintSlot(slot);
}

void CGamePanel::ShowPredmetHint(const std::wstring& name)
{
    PlayInterfaceSound(GetCore(), L"I_Poyavlenie_podskazki_1");
    mItemHintPos = GetPredmetPosition(name, 1);
    mItemHintShown = 1;
    mItemHintTime = 0.0f;
    const std::pair<const SPanelPredmet* const*, int> strips[] = {{inventory.data(), inventoryCount},
                                                                  {hogPushStrip.data(), hogPushCount},
                                                                  {hog2PushStrip.data(), hog2PushCount}};
    for (auto [strip, count] : strips)
        for (int i = 0; i < count; ++i)
            if (strip[i]->state == SPanelPredmet::STATE_IN_HAND && strip[i]->name == name)
            {
                mItemHintShown = 0;
                return;
            }
    mHintTime[0] = 0.0f;
    mHintActive[0] = 1;
    mHintPoint[0] = mItemHintPos;
    StartHintSlot(0);
}

void CGamePanel::UpdateHintFlights(float dt)
{
    for (int i = 0; i < 2; ++i)
    {
        if (mHintActive[i])
        {
            // An item hint waits for the panel to rise.
            if (!(mItemHintShown && mItemHintTime <= 0.5f))
                mHintTime[i] += dt;
            if (i == 1 && mHintActive[0] && mHintTime[0] < kSecondSlotDelay)
                mHintTime[1] = 0.0f;
            if (mHintTime[i] > kSlotLength)
            {
                mHintActive[i] = 0;
                for (int e : kSlotEffects[i])
                    if (mHintEffects[e])
                        mHintEffects[e]->Stop(2);
            }
        }
        // An ended slot's effects stay placed and updated so that their last particles fade in place.
        for (int k = 0; k < 2; ++k)
        {
            ParticleEngine::CParticleEffect* effect = mHintEffects[kSlotEffects[i][k]];
            const float tau = mHintTime[i] - (k == 0 ? 0.0f : kSecondEffectDelay);
            if (!effect || tau <= 0.0f)
                continue;
            effect->SetPosition3D(FlightPosition(sHintSource, mHintPoint[i], tau));
            if (tau > 0.01f)
                effect->Update(dt, nullptr);
        }
    }
    if (mItemHintShown)
    {
        mItemHintTime += dt;
        if (mItemHintTime > 4.7f)
            mItemHintShown = 0;
    }
}

int CGamePanel::RenderHints(const qelmath::Mat4<float>& matrix)
{
    const qelmath::Mat4<float> identity = qelmath::Mat4<float>::Identity();
    for (int e = 0; e < kHintEffectCount; ++e)
        if (mHintEffects[e])
            // Slot 0 points at a panel item in panel space.
            mHintEffects[e]->SetWorldMatrix3D(e % 2 == 0 && mItemHintShown ? identity : matrix);
    for (int i = 0; i < 2; ++i)
    {
        float a = std::min(1.0f, mHintTime[i] / 0.7f);
        if (mHintTime[i] > 3.0f)
            a = std::max(0.0f, 1.0f - (mHintTime[i] - 3.0f) * 2.0f);
        a *= 0.6f;
        if (!mHintTarget || a <= 0.01f)
            continue;
        // The target may follow a camera: it gets back its own matrix and alpha, not the identity.
        const Vec3 position = mHintTarget->GetPosition3D();
        const qelmath::Mat4<float> world = mHintTarget->GetWorldMatrix3D();
        const float alpha = mHintTarget->GetAlpha();
        mHintTarget->SetPosition3D(mHintTargetPos);
        mHintTarget->SetAlpha(a);
        mHintTarget->SetWorldMatrix3D(matrix);
        mHintTarget->Render();
        mHintTarget->SetAlpha(alpha);
        mHintTarget->SetPosition3D(position);
        mHintTarget->SetWorldMatrix3D(world);
    }
    return mHintActive[0] || mHintActive[1] ? 1 : 0;
}
