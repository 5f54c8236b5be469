// The panel's self-contained effects: the morph overlays, the diary effect, the collectible plate
// and the glows round the hint and skip buttons. Every model, label and effect is optional: a
// missing one is skipped where it would be placed, updated or drawn.
#include "engine/base/WideFormat.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/InterfaceSound.h"
#include "src/playerdata/UserProfile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace
{
using Vec3 = qelmath::Vec3<float>;

// MorphAlpha reaches 0 at exactly this time, so a change here needs a matching change to its
// fade-out.
constexpr float kMorphLength = 3.0f;
// The clock counts down from here. UpdateDiaryEffect and RenderDnevnikButton use literal times
// that assume 5.
constexpr float kDiaryEffectLength = 5.0f;

// The plate's timeline (seconds since it was asked for, which starts at 1.4): it slides in from
// 330 units to the left between 1.5 and 2, stays until 5 and leaves at 660 units per second.
constexpr float kPlateStart = 1.4f;
constexpr float kPlateSlideIn = 1.5f;
constexpr float kPlateInPlace = 2.0f;
constexpr float kPlateLeave = 5.0f;
constexpr float kPlateEnd = 5.5f;
constexpr float kPlateCloseSound = 4.5f;
constexpr float kPlateAway = -330.0f;

// Sounds played as the plate's clock passes their time (the engine's Play flag 0).
struct SPlateSound
{
    float time;
    const wchar_t* name;
};
// Sounds sharing a time are started in table order within the same update.
constexpr SPlateSound kPlateSounds[] = {{kPlateSlideIn, L"I_Kolektciya_open"},
                                        {kPlateSlideIn, L"I_Tablichka"},
                                        {kPlateCloseSound, L"I_Kolektciya_close"}};

// The glows and flashes updated every frame (the diary effect runs on its own clock).
constexpr EPanelEffect kGlowEffects[] = {GP_FX_HINT,           GP_FX_HINT2,           GP_FX_HINT_VSPISHKA,
                                         GP_FX_SVECHI_HINT,    GP_FX_SVECHI_PO_BOKAM, GP_FX_GLAZA_VSPISHKA,
                                         GP_FX_SVECHI_HINT_OFF};

void DrawWithAlpha(qelgame::CBaseGeometryObject* object, float alpha)
{
    if (!object)
        return;
    object->SetAlpha(alpha);
    object->Render();
}

void Draw(qelgame::CBaseGeometryObject* object)
{
    if (object)
        object->Render();
}
} // namespace

// A call during a running effect restarts the clock and replaces the object. The overlays are
// placed only here; rendering just turns them.
void CGamePanel::StartMorphEffect(const qelmath::Vec3<float>& point, qelgame::CBaseGeometryObject* object)
{
    mMorphTime = 0.0f;
    mMorphObject = object;
    mMorphActive = 1;
    for (qelgame::CStaticObject3D* overlay : {mMorphIn, mMorphOut})
        if (overlay)
            overlay->SetPosition3D(point);
}

float CGamePanel::MorphAlpha() const
{
    // Rises over 0.3 s, holds at 1, then falls from 2.5 s on: 0.15 gives 0.5, 2.75 gives 0.5 and 3
    // gives 0.
    float a = std::min(1.0f, mMorphTime / 0.3f);
    if (mMorphTime > 2.5f)
        a = 1.0f - (mMorphTime - 2.5f) * 2.0f;
    // The level draws once more in the frame after the clock passed 3 s: nothing then, not a
    // negative alpha.
    return std::max(0.0f, a);
}

int CGamePanel::RenderMorphEffect()
{
    const float a = MorphAlpha();
    const float t = mMorphTime;
    // The overlays turn in opposite senses at one radian per second, both starting from (1, 0, 0).
    const Vec3 directions[] = {{std::cos(t), 0.0f, std::sin(t)}, {std::cos(-t), 0.0f, std::sin(-t)}};
    qelgame::CStaticObject3D* overlays[] = {mMorphIn, mMorphOut};
    for (int i = 0; i < 2; ++i)
    {
        qelgame::CStaticObject3D* overlay = overlays[i];
        if (!overlay)
            continue;
        overlay->SetDirection3D(directions[i]);
        overlay->RenderShadow(0.0f, 0.0f, a * 0.1f, 0.3f, 0.3f, 1.0f, a * 0.1f);
        overlay->RenderAsOverlay(a * 0.5f);
    }
    // Drawn after both overlays, and without the effect's alpha. The return value is 0 once the
    // clock has run out.
    Draw(mMorphObject);
    return mMorphActive;
}

void CGamePanel::AddCollectible()
{
    // A find while the plate is already out does not restart it, but the count and the label still
    // change.
    if (!mPlateOpen)
    {
        mPlateOpen = 1;
        mPlateTime = kPlateStart;
    }
    ++mCurrentProfile.CollectiblesFound;
    if (qelgame::CGUILabel* label = Label(GP_L_WRAIL))
    {
        wchar_t text[32];
        qelcore::FormatWide(text, std::size(text), L"%i/15", mCurrentProfile.CollectiblesFound);
        label->SetText(text);
    }
}

void CGamePanel::PlayDiaryEffect(int withSound)
{
    // Without the effect the clock must stay at 0: UpdateDiaryEffect returns early then and would
    // never count it down, leaving RenderDnevnikButton holding the diary button open.
    if (!mEffects[GP_FX_DNEVNIK])
        return;
    if (withSound)
        PlayInterfaceSound(GetCore(), L"I_Otkrytie_dnevnika");
    mDiaryEffectTime = kDiaryEffectLength;
}

void CGamePanel::UpdateEffects(float dt, qelgame::CMouseCursor* cursor)
{
    if (mMorphActive)
    {
        mMorphTime += dt;
        if (mMorphTime > kMorphLength)
            mMorphActive = 0;
    }
    UpdatePlate(dt, cursor);
    UpdateDiaryEffect(dt);
    UpdateGlows(dt);
}

void CGamePanel::UpdatePlate(float dt, qelgame::CMouseCursor* cursor)
{
    if (!mPlateOpen)
        return;
    const float old = mPlateTime;
    mPlateTime += dt;
    // The interval excludes the old time and includes the new one, so a long frame misses no sound
    // and a time just reached does not repeat. Going from 1.4 to 1.6 plays both sounds set at 1.5.
    for (const SPlateSound& sound : kPlateSounds)
        if (old < sound.time && sound.time <= mPlateTime)
            PlayInterfaceSound(GetCore(), sound.name, 0);
    if (mPlateTime > kPlateEnd)
    {
        mPlateOpen = 0;
        // Zero is the rest value, which RenderSvitokButton turns into the closed frame.
        mPlateTime = 0.0f;
        return;
    }
    if (mPlateTime <= kPlateInPlace || mPlateTime >= kPlateLeave || !cursor || !mCloseWindowT)
        return;
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    float height = 0.0f;
    // Clicking the close area while the plate stands still moves the clock on to the leaving
    // phase. The height is only an output the pick needs.
    if (input && input->IsButton(0, 1) && mCloseWindowT->PickOrthoPointY(cursor->GetPosition3D(1), height))
        mPlateTime = kPlateLeave;
}

void CGamePanel::UpdateDiaryEffect(float dt)
{
    ParticleEngine::CParticleEffect* effect = mEffects[GP_FX_DNEVNIK];
    if (!effect)
        return;
    const float old = mDiaryEffectTime;
    const float t = std::max(0.0f, old - dt);
    mDiaryEffectTime = t;
    if (t <= 0.01f)
        return;
    // The product is zero or negative when the clock reaches or crosses 1: from 1.02 to 0.98 it is
    // -0.0004. A zero step is excluded because a clock standing at 1 would also give 0.
    if (dt != 0.0f && (t - 1.0f) * (old - 1.0f) <= 0.0f)
        PlayInterfaceSound(GetCore(), L"I_Zakrytie_dnevnika");
    float alpha = 1.0f;
    // Counting down from 5, the first second fades in and the last fades out: 4.25 gives 0.75 and
    // 0.25 gives 0.25.
    if (t > 4.0f)
        alpha = 1.0f - (t - 4.0f);
    else if (t < 1.0f)
        alpha = t;
    effect->SetAlpha(alpha);
    if (mDnevnikCloseSel)
        mDnevnikCloseSel->SetAlpha(alpha);
    effect->Update(dt, nullptr);
}

void CGamePanel::UpdateGlows(float dt)
{
    for (EPanelEffect e : kGlowEffects)
        if (mEffects[e])
            mEffects[e]->Update(dt, nullptr);
    // A one-second fade in or out with the button.
    auto fade = [dt](float& glow, const qelgame::CGUIBaseObject* button)
    { glow = std::clamp(glow + (button && button->GetVisible() ? dt : -dt), 0.0f, 1.0f); };
    // A missing button counts as hidden, so its glow fades out.
    fade(mHintGlow, mChildren[GP_B_HINT]);
    fade(mSkipGlow, mChildren[GP_B_SKIP]);
}

float CGamePanel::PlateOffset() const
{
    float o = kPlateAway;
    // Each later test overrides the earlier ones, so their order matters. Halfway in, at 1.75, the
    // offset is -165; it is 0 from just after 2 until 5, then -165 again at 5.25 and -330 at 5.5.
    if (mPlateTime > kPlateSlideIn)
        o = (1.0f - (mPlateTime - kPlateSlideIn) * 2.0f) * kPlateAway;
    if (mPlateTime > kPlateInPlace)
        o = 0.0f;
    if (mPlateTime > kPlateLeave)
        o = (mPlateTime - kPlateLeave) * 2.0f * kPlateAway;
    return o;
}

void CGamePanel::RenderPlate()
{
    if (!mWrailBack || !mPlateOpen)
        return;
    const float dx = mLeftShift + PlateOffset();
    for (qelgame::CBaseGeometryObject* part : std::initializer_list<qelgame::CBaseGeometryObject*>{
             mWrailBack, mChildren[GP_L_WRAIL], mChildren[GP_L_WRAIL2]})
    {
        if (!part)
            continue;
        // The stored position is put back after drawing; otherwise the offset would add up from
        // frame to frame.
        const Vec3 p = part->GetPosition3D();
        part->SetPosition3D({p.x + dx, p.y, p.z});
        part->Render();
        part->SetPosition3D(p);
    }
}

void CGamePanel::RenderDiaryEffect()
{
    if (mDiaryEffectTime <= 0.01f)
        return;
    Draw(mDnevnikCloseSel);
    Draw(mEffects[GP_FX_DNEVNIK]);
}

void CGamePanel::RenderGlows()
{
    const bool skipMode = mMode == PANEL_MODE_MINIGAME;
    const float glow = skipMode ? mSkipGlow : mHintGlow;
    // This flag comes from UpdateButtons. GP_FX_HINT belongs to the skip button's mode alone,
    // while GP_FX_HINT2 serves both buttons.
    if (mHintButtonActive)
    {
        if (skipMode)
            DrawWithAlpha(mEffects[GP_FX_HINT], mSkipGlow);
        if (skipMode || mMode == PANEL_MODE_PUSH || mMode == PANEL_MODE_HOG || mMode == PANEL_MODE_HPUSH ||
            mMode == PANEL_MODE_HOG2)
            DrawWithAlpha(mEffects[GP_FX_HINT2], glow);
    }
    // These two follow the fade even when the button is inactive; the effects in the loop below
    // are drawn with whatever alpha they already have.
    DrawWithAlpha(mEffects[GP_FX_SVECHI_HINT], glow);
    DrawWithAlpha(mEffects[GP_FX_GLAZA_VSPISHKA], glow);
    for (EPanelEffect e : {GP_FX_SVECHI_HINT_OFF, GP_FX_HINT_VSPISHKA, GP_FX_SVECHI_PO_BOKAM})
        Draw(mEffects[e]);
}
