// Sparkles and glows of task objects. A sparkle is a silent emitter of the panel's sparkle system over
// an open object's hit model, switched on for a burst at random moments; the more sparkles, the
// longer the pauses. A glow is the object's ind_sel entry drawn as an overlay while something holds
// it every frame: it appears, pulses while held and fades when let go.

#include "engine/base/GameRand.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Turns a phase of 0 to 1 into a quarter of a sine wave: phase 0.5 gives sin(pi/4), about 0.71, so
// a rise starts fast and eases in at the top.
constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
// Appearing and fading take a third of a second; a pulse half rises or falls in half a second.
constexpr float kGlowSpeed = 3.0f;
constexpr float kPulseSpeed = 2.0f;

// Takes back what AddGlow and UpdateGlows set on the overlay entry. It is called just before a
// glow record is erased, so the entry is not left visible or hooked with no glow behind it.
void HideGlowEntry(SBackObject& entry)
{
    entry.Visible = 0;
    entry.RenderMode = 0;
    entry.RenderHook = 0;
}

// Moves the pulse along by dt. PulseDirection is both the direction and the value the current half
// ends on: 1 rises from 0 to 1, 0 falls from 1 to 0. One call ends at most one half.
void PulseStep(SGlow& glow, float dt)
{
    glow.PulsePhase += kPulseSpeed * dt;
    if (glow.PulsePhase >= 1.0f)
    {
        // The remainder is kept so the rhythm does not drift: phase 0.9 with dt 0.1 gives 1.1, and
        // the next half starts from 0.1.
        glow.PulsePhase -= 1.0f;
        glow.Pulse = glow.PulseDirection;
        if (glow.PulseDirection == 1.0f)
            glow.PulseDirection = 0.0f;
        else
        {
            glow.PulseDirection = 1.0f;
            // Blink is counted down at the end of a fall, not of a rise, so a count of 3 lasts
            // until the third fall is complete.
            if (glow.Blink > 0)
                --glow.Blink;
        }
        return;
    }
    // A fall is 1 minus the rising curve, so both halves meet the exact end values set above: at
    // phase 0 a rise gives 0 and a fall gives 1.
    const float s = std::sin(glow.PulsePhase * kHalfPi);
    glow.Pulse = glow.PulseDirection == 1.0f ? s : 1.0f - s;
}
} // namespace

// Keeps at most one sparkle per pair of index and type; a repeated call changes nothing. Without
// the particle system, a valid index or an open hit model the request is dropped, not remembered,
// so the caller has to ask again later.
void CBaseBack::AddSparkle(int index, int type)
{
    for (const SSparkle& sparkle : mSparkles)
    {
        if (sparkle.Index == index && sparkle.Type == type)
            return;
    }
    if ((type != 0 && type != 1) || !mPanelParticles2 || !IsEntryIndex(index))
        return;
    const SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
    qelgame::CTriangleObject3D* hit = entry.TriangleObject;
    if (!hit || !entry.TriVisible)
        return;
    qelgame::CBaseParamInitEmiter desc;
    desc.emiterName = L"part_find_sel";
    desc.textureName = L"A_ZonaBlesk.tga";
    desc.renderSetingName = L"MT_PARTICLE_GAME";
    desc.rect = qelmath::Rect2<float>::FromCorners(-16.0f, -16.0f, 16.0f, 16.0f);
    desc.params[0] = 5;
    desc.params[1] = 8;
    desc.params[2] = 1;
    desc.position = hit->GetPosition3D();
    // Overrides the height taken from the hit model, so sparkles share one y whatever the height
    // of their objects.
    desc.position.y = 90.0f;
    desc.region = hit->GetRegion();
    SSparkle sparkle;
    sparkle.Index = index;
    sparkle.Type = type;
    sparkle.Emiter = mPanelParticles2->AddEmiter(desc, 0.0f);
    // State 0 is also what UpdateSparkles sets after a burst, so a new emitter waits for its first
    // turn like the others.
    mPanelParticles2->SetEmiterState(sparkle.Emiter, 0, 0);
    mSparkles.push_back(sparkle);
}

// Drops the sparkles of an object whatever their type. The predicate does the work as well as the
// test: it puts the emitter into state 3 with the caller's flag before the record, which holds the
// emitter's handle, is erased.
void CBaseBack::RemoveSparkle(int index, int flag)
{
    std::erase_if(mSparkles,
                  [&](const SSparkle& sparkle)
                  {
                      if (sparkle.Index != index)
                          return false;
                      if (sparkle.Emiter != -1 && mPanelParticles2)
                          mPanelParticles2->SetEmiterState(sparkle.Emiter, 3, flag);
                      return true;
                  });
}

// Runs each sparkle through three states: 0 draws a pause, 1 waits it out and switches the emitter
// on, 2 waits out the burst and switches it off. Drawing the pause uses up one update without
// counting its dt.
void CBaseBack::UpdateSparkles(float dt)
{
    const float n = static_cast<float>(mSparkles.size());
    for (SSparkle& sparkle : mSparkles)
    {
        if (sparkle.Type != 0 && sparkle.Type != 1)
            continue;
        switch (sparkle.State)
        {
        case 0:
            // With a RandomFloat of 0.5, a lone sparkle waits 3.5 seconds, three wait 2 + 7 * 3/7
            // = 5 seconds, and seven or more wait 9, as the factor stops growing at 1.
            sparkle.Timer = mSparkles.size() == 1 ? 2.0f + 3.0f * RandomFloat()
                                                  : 2.0f + 14.0f * RandomFloat() * std::min(1.0f, n / 7.0f);
            sparkle.State = 1;
            break;
        case 1:
            sparkle.Timer -= dt;
            if (sparkle.Timer <= 0.0f)
            {
                if (mPanelParticles2)
                    mPanelParticles2->SetEmiterState(sparkle.Emiter, 1, 0);
                sparkle.State = 2;
                // Type 0 gets a burst of random length, type 1 one of exactly 3 seconds.
                sparkle.Timer = sparkle.Type == 0 ? 3.0f + 3.0f * RandomFloat() : 3.0f;
            }
            break;
        case 2:
            sparkle.Timer -= dt;
            if (sparkle.Timer <= 0.0f)
            {
                if (mPanelParticles2)
                    mPanelParticles2->SetEmiterState(sparkle.Emiter, 0, 0);
                // Going back to 0 draws a new pause from the current number of sparkles, so adding
                // or removing one affects later pauses but not those already running.
                sparkle.State = 0;
            }
            break;
        default:
            break;
        }
    }
}

void CBaseBack::HoverHook(int) {}

// Keeps one glow per key. If the key is known, the glow is sent to the fading state -1, from which
// a hold brings it back, unless it is already being stopped (-2). A new glow starts unheld, and
// its entry gets the hook and overlay mode at once.
void CBaseBack::AddGlow(int key, int glowEntry)
{
    if (glowEntry == -1)
        return;
    for (SGlow& glow : mGlows)
    {
        if (glow.Key != key)
            continue;
        if (glow.State != -2)
            glow.State = -1;
        return;
    }
    if (!IsEntryIndex(glowEntry))
        return;
    SGlow glow;
    glow.Key = key;
    glow.Entry = glowEntry;
    mGlows.push_back(glow);
    SBackObject& entry = mObjects[static_cast<std::size_t>(glowEntry)];
    entry.RenderMode = 1;
    entry.RenderHook = 1;
}

// Lasts for one update, since UpdateGlows clears Hold at its end; whoever wants the glow kept must
// call this every frame. A glow being stopped can't be held.
void CBaseBack::HoldGlow(int key)
{
    for (SGlow& glow : mGlows)
    {
        if (glow.Key == key && glow.State != -2)
            glow.Hold = 1;
    }
}

void CBaseBack::HoldAllGlows()
{
    for (SGlow& glow : mGlows)
    {
        if (glow.State != -2)
            glow.Hold = 1;
    }
}

// On a glow that is already pulsing, the red pass of RenderGlow stays on until PulseStep has
// counted three falls. The hold itself is good for one update, so the caller must go on holding.
void CBaseBack::BlinkGlow(int key)
{
    for (SGlow& glow : mGlows)
    {
        if (glow.Key == key && glow.State != -2)
        {
            glow.Hold = 1;
            glow.Blink = 3;
        }
    }
}

// Ends a glow for good. A hidden one is erased right here, while one on screen goes to state -2
// and is erased by UpdateGlows once it has faded.
void CBaseBack::StopGlow(int key)
{
    auto it =
        std::find_if(mGlows.begin(), mGlows.end(), [key](const SGlow& glow) { return glow.Key == key; });
    if (it == mGlows.end())
        return;
    switch (it->State)
    {
    case 0:
        if (IsEntryIndex(it->Entry))
            HideGlowEntry(mObjects[static_cast<std::size_t>(it->Entry)]);
        mGlows.erase(it);
        break;
    case 2:
        // Phase is 0 while pulsing, because the appearing step resets it, so the countdown of the
        // fade must be given its starting point.
        it->Phase = 1.0f;
        it->State = -2;
        break;
    case 1:
    case -1:
        // Phase is left alone, so the fade goes on from the level reached: stopped at 0.5, it
        // needs 0.5 / 3, about 0.17 seconds.
        it->State = -2;
        break;
    default:
        break;
    }
}

// States: 0 hidden, 1 appearing, 2 pulsing, -1 fading but open to a new hold, -2 fading towards
// removal. Hold is read as set since the last update, so holds must be made before this call to
// count in the same frame.
void CBaseBack::UpdateGlows(float dt)
{
    for (std::size_t i = 0; i < mGlows.size();)
    {
        SGlow& glow = mGlows[i];
        if (!IsEntryIndex(glow.Entry))
        {
            ++i;
            continue;
        }
        SBackObject& entry = mObjects[static_cast<std::size_t>(glow.Entry)];
        if (IsEntryIndex(glow.Key))
        {
            // The overlay follows the draw mode of its key object: mode 0 puts it in 1, mode 2 in
            // 3, and other modes leave it as it is.
            const int keyMode = mObjects[static_cast<std::size_t>(glow.Key)].RenderMode;
            if (keyMode == 0)
                entry.RenderMode = 1;
            else if (keyMode == 2)
                entry.RenderMode = 3;
        }
        const bool hasObject = entry.RenderObject != nullptr;
        switch (glow.State)
        {
        case 0:
            entry.Visible = 0;
            if (glow.Hold)
            {
                glow.Phase = 0.0f;
                glow.PulsePhase = 0.0f;
                glow.Intensity = 0.0f;
                glow.Pulse = 0.0f;
                glow.Blink = 0;
                glow.PulseDirection = 1.0f;
                glow.State = 1;
            }
            break;
        case 1:
            entry.Visible = 1;
            glow.Phase += kGlowSpeed * dt;
            if (glow.Phase >= 1.0f)
            {
                glow.State = 2;
                glow.Phase = 0.0f;
                glow.Intensity = 1.0f;
                PulseStep(glow, dt);
            }
            else if (hasObject)
                glow.Intensity = std::sin(glow.Phase * kHalfPi);
            break;
        case 2:
            entry.Visible = 1;
            if (glow.Hold)
                PulseStep(glow, dt);
            else
            {
                glow.State = -1;
                // The fade counts down from 1 starting with the next update; this one leaves the
                // intensity untouched.
                glow.Phase = 1.0f;
            }
            break;
        case -1:
        case -2:
        {
            entry.Visible = 1;
            if (glow.State == -1 && glow.Hold)
            {
                // Phase is kept, and both directions use the same sine, so a glow caught at 0.4
                // grows again from about 0.59 without a jump.
                glow.State = 1;
                break;
            }
            glow.Phase -= kGlowSpeed * dt;
            const float v = std::sin(glow.Phase * kHalfPi);
            if (glow.Phase <= 0.0f)
            {
                if (glow.State == -2)
                {
                    HideGlowEntry(entry);
                    mGlows.erase(mGlows.begin() + static_cast<std::ptrdiff_t>(i));
                    // The erase moved the next glow into slot i and ended the life of the
                    // reference, so neither the Hold reset nor the increment below may run.
                    continue;
                }
                glow.State = 0;
            }
            if (hasObject)
                glow.Intensity = v;
            break;
        }
        default:
            break;
        }
        glow.Hold = 0;
        ++i;
    }
}

// Draws the overlay if the object belongs to a glow and returns 1; returns 0 for a null object,
// one without a glow, or one that is not a CStaticObject3D. If several glows share the object, the
// first in the list is used.
int CBaseBack::RenderGlow(qelgame::CBaseGeometryObject* object)
{
    if (!object)
        return 0;
    const SGlow* found = nullptr;
    for (const SGlow& glow : mGlows)
    {
        if (IsEntryIndex(glow.Entry) && mObjects[static_cast<std::size_t>(glow.Entry)].RenderObject == object)
        {
            found = &glow;
            break;
        }
    }
    auto* model = dynamic_cast<qelgame::CStaticObject3D*>(object);
    if (!found || !model)
        return 0;
    // The three factors multiply, so any of them at 0 hides the glow. Strength 0.8 at full
    // intensity and half pulse gives 0.4, and the red blink pass then uses an alpha of 0.08.
    const float strength = found->Strength * found->Intensity * found->Pulse;
    if (found->Blink > 0)
    {
        // The material the model is drawn with: its own render system.
        if (qelcore::CRenderSystem* rs = model->GetRenderSystem() ? model->GetRenderSystem() : mRenderSys)
        {
            const float a = strength * 0.2f;
            D3DMATERIAL9 material{};
            material.Diffuse.r = 1.0f;
            material.Diffuse.a = a;
            material.Ambient.r = 1.0f;
            material.Ambient.a = a;
            rs->SetMaterial(material);
        }
        model->RenderEx(1, 1, 0, 1, 1);
    }
    model->RenderAsOverlay(strength);
    return 1;
}

// Sets Strength, not Intensity, which UpdateGlows recalculates. It reaches the glows in the list
// now; one added later starts with its own default.
int CBaseBack::SetGlowIntensity(float strength)
{
    for (SGlow& glow : mGlows)
        glow.Strength = strength;
    return 0;
}
