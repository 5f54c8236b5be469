/*
 * Keeps a candle flame attached to a match while the player carries it. The scene actions
 * registered in the constructor switch mCarried on and off; while it is set, UpdatePuzzle moves
 * and advances the flame each frame and RenderObjectHook draws it straight after the fluff entry.
 * Both reach the flame through mFlame, which a_back_start binds, so that action has to run before
 * the others can show anything.
 */
#include "src/puzzles/Level_37_Hog.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "src/objects/AnimObject3D.h"
#include "src/objects/SimpleFrameAnim.h"
#include "src/playerdata/UserProfile.h"

namespace
{
constexpr const wchar_t* kFluff = L"A_PuhLetaet_01";
constexpr const wchar_t* kMatch = L"SF_H37Spichka";
constexpr const wchar_t* kFlame = L"O_OgonSvechi_01";
// Where the flame burns from the match's origin.
const qelmath::Vec3<float> kFlameOffset{5.0f, 0.0f, 13.0f};

// Starts the loop through whichever of the two animation classes the object has. Null or any other
// kind of object is left alone, because both casts then yield null.
void PlayLoop(qelgame::CBaseGeometryObject* object)
{
    if (auto* anim = dynamic_cast<CAnimObject3D*>(object))
        anim->PlayBlendLoop();
    else if (auto* frames = dynamic_cast<CSimpleFrameAnim*>(object))
        frames->PlayLoop();
}
} // namespace

CLevel_37_Hog::CLevel_37_Hog()
{
    mActions.Add(L"a_back_start",
                 [this]
                 {
                     mCarried = 0;
                     mMatch.Bind(*this, kMatch);
                     mFlame.Bind(*this, kFlame);
                     SetObjectHook(kFluff, 1);
                     // The flame is drawn by the fluff's hook and run by the carry step only.
                     SetObjectHook(kFlame, 1);
                     SetEntryUpdate(kFlame, 0);
                 });
    mActions.Add(L"a_spisha_hog37",
                 [this]
                 {
                     mCarried = 1;
                     // Carrying is assumed first and undone when the profile already has this item
                     // as found. The flame is hidden before Reset, because HideFlame looks it up
                     // through mFlame.
                     if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"H37_Spicka_lampada") == 1)
                     {
                         mCarried = 0;
                         HideFlame();
                         mFlame.Reset();
                     }
                     if (qelgame::CBaseGeometryObject* flame = mFlame.Object(*this))
                     {
                         // Shown again: a return hid it.
                         flame->SetVisible(1);
                         PlayLoop(flame);
                     }
                 });
    mActions.Add(L"a_spicha_viz_return_h37",
                 [this]
                 {
                     mCarried = 0;
                     HideFlame();
                 });
    mActions.Add(L"a_close_spicha_hog37",
                 [this]
                 {
                     mCarried = 0;
                     if (qelgame::CBaseGeometryObject* flame = mFlame.Object(*this))
                         flame->Stop(0);
                     HideFlame();
                     RunSceneAction(L"A_Hog37_spicka_na_meste");
                 });
}

void CLevel_37_Hog::HideFlame()
{
    if (qelgame::CBaseGeometryObject* flame = mFlame.Object(*this))
        flame->SetVisible(0);
}

void CLevel_37_Hog::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    (void)cursor;
    if (!mCarried)
        return;
    auto* match = mMatch.Get<qelgame::CStaticObject3D>(*this);
    qelgame::CBaseGeometryObject* flame = mFlame.Object(*this);
    if (!match || !flame)
        return;
    // The place is worked out afresh from the match each frame, so no error builds up: a match at
    // (100, 0, 50) puts the flame at (105, 0, 63).
    flame->SetPosition3D(match->GetPosition3D() + kFlameOffset);
    flame->Update(dt, nullptr);
}

int CLevel_37_Hog::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kFlame) == 0)
        return 0;
    // The base call comes first so that the flame lands on top of the fluff.
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (mCarried && qelcore::StrICmpAscii(entry.NameModel, kFluff) == 0)
        if (qelgame::CBaseGeometryObject* flame = mFlame.Object(*this))
            flame->Render();
    return result;
}
