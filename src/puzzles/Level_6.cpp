/*
 * Keeps a sparkle, a shadow and a hit model on whichever of three floating keys is shown. Scene
 * actions and the saved finds set one shared index, mShownKey; Follow reads it on each update to
 * move the pieces, and the render hook reads it to decide whether the sparkle is drawn. BackStart
 * has to run first, since it binds the entries the other steps look up.
 */
#include "src/puzzles/Level_6.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/objects/ROPlavaet.h"
#include "src/playerdata/UserProfile.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kFireEntry = L"A_B6VideoFire";
constexpr const wchar_t* kSparkle = L"A_EffectKluch2";
constexpr const wchar_t* kShadow = L"S_tenj";

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[48];
    std::swprintf(text, 48, format, n);
    return text;
}
} // namespace

CLevel_6::CLevel_6()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    // The lambda copies k, because the loop variable is gone by the time a script runs the action.
    // The names run from B6_show_key_2 to B6_show_key_4.
    for (int k = kFirstKey; k < kFirstKey + kKeys; ++k)
        mActions.Add(Numbered(L"B6_show_key_%d", k).c_str(), [this, k] { ShowKey(k); });
    mActions.Add(L"B6_hide_keys",
                 [this]
                 {
                     mShownKey = kNoKey;
                     RunSceneAction(L"B6_stop_particle_effect_keys");
                 });
}

void CLevel_6::BackStart()
{
    SetObjectHook(kFireEntry, 1);
    // The hook draws the sparkle and the shadow, and the follow step updates the sparkle: hooked
    // without drawing and left out of the entries' update, they are not drawn or run twice.
    SetObjectHook(kSparkle, 1);
    SetObjectHook(kShadow, 1);
    SetEntryUpdate(kSparkle, 0);
    mShownKey = kNoKey;
    for (int k = kFirstKey; k < kFirstKey + kKeys; ++k)
    {
        SKey& key = mKeys[static_cast<std::size_t>(k - kFirstKey)];
        key.trigger.Bind(*this, Numbered(L"TF_B11Klyuch%d", k).c_str());
        key.key.Bind(*this, Numbered(L"F_B11Klyuch%d", k).c_str());
        key.sparkle.Bind(*this, kSparkle);
        // ShowKey overwrites the index, so with several keys in state 1 the highest number wins:
        // keys 2 and 4 leave mShownKey at 2, the slot of key 4.
        if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", Numbered(L"B11Klyuch%d", k)) == 1)
            ShowKey(k);
    }
    mShadow.Bind(*this, kShadow);
}

// k is the scene's number, 2 to 4, and is stored zero based, so key 3 becomes slot 1. Nothing
// moves here; the pieces reach the key at the next Follow.
void CLevel_6::ShowKey(int k)
{
    mShownKey = static_cast<std::uint8_t>(k - kFirstKey);
    RunSceneAction(L"B6_start_particle_effect_keys");
}

void CLevel_6::Follow(float dt)
{
    // kNoKey is 255, so this one test covers the hidden state and keeps the array index in range.
    if (mShownKey >= kKeys)
        return;
    SKey& shown = mKeys[mShownKey];
    CROPlavaet* key = shown.key.Get<CROPlavaet>(*this);
    if (!key)
        return;
    // The float keeps the key's file placement in its own matrix and moves the model about the
    // model's origin, so the key stands where that placement takes its displacement.
    const qelmath::Vec3<float> p = key->GetPlacementMatrix3D().TransformPoint(key->GetOffset());
    if (qelgame::CTriangleObject3D* trigger = shown.trigger.Trigger(*this))
        trigger->SetPosition3D(p);
    if (qelgame::CBaseGeometryObject* sparkle = shown.sparkle.Object(*this))
    {
        sparkle->SetPosition3D(p);
        sparkle->Update(dt, nullptr);
    }
    if (qelgame::CBaseGeometryObject* shadow = mShadow.Object(*this))
        shadow->SetPosition3D(p);
}

void CLevel_6::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    (void)cursor;
    Follow(dt);
}

int CLevel_6::UpdateSceneObjects(float dt)
{
    Follow(dt);
    return CBaseLevel::UpdateSceneObjects(dt);
}

int CLevel_6::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kSparkle) == 0 ||
        qelcore::StrICmpAscii(entry.NameModel, kShadow) == 0)
        return 0;
    if (qelcore::StrICmpAscii(entry.NameModel, kFireEntry) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // The sparkle reference of each key is bound to the same entry, so the index only decides
    // whether it is drawn at all.
    if (mShownKey < kKeys)
        if (qelgame::CBaseGeometryObject* sparkle = mKeys[mShownKey].sparkle.Object(*this))
            sparkle->Render();
    if (qelgame::CBaseGeometryObject* shadow = mShadow.Object(*this))
        shadow->Render();
    return CBaseLevel::RenderObjectHook(entry);
}
