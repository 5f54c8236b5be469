/*
 * Draws six lift videos through the render hook, pauses and resumes them with the lift sounds,
 * shakes the scene and redirects hints from closed portals. BackStart binds the videos and clears
 * the shake. The two jitter actions only set state; ShakeStep then does the work on each update
 * while mShake is set, blending between random offsets and writing the result into mBackMatrix. A
 * stop request lets the motion run out to rest instead of cutting it off.
 */
#include "src/puzzles/Level_7.h"

#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>

namespace
{
constexpr const wchar_t* kVideoNames[CLevel_7::kVideos] = {
    L"A_lift_up_mini_video",        L"A_LiftUp_video",  L"A_lift_down_mini_video", L"A_LiftDown_video",
    L"A_lift_hell_down_mini_video", L"A_LiftHell_video"};
constexpr const wchar_t* kLiftSounds[] = {L"07_Lift_podnimaetsya", L"07_Lift_opuskaetsya",
                                          L"07_Lift_lomaetsya"};

// A portal's zone, its task and the call button the hint shows while the portal is closed.
struct SLiftHint
{
    const wchar_t* portalModel;
    const wchar_t* portal;
    const wchar_t* button;
};
constexpr SLiftHint kLiftHints[] = {{L"PO_B7Back8", L"B7Back8", L"S_KnopkaPush1"},
                                    {L"PO_B7Back4", L"B7Back4", L"S_KnopkaPush2"}};

// A new target twenty times a second, up to ten units away; the scale grows with the offset.
constexpr float kRate = 20.0f;
constexpr float kReach = 10.0f;
constexpr float kScalePerUnit = 0.0016f;
constexpr float kTwoPi = 6.28318530718f;
} // namespace

CLevel_7::CLevel_7()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [] {});
    // Spelled so by the data.
    mActions.Add(L"B7_statr_jitter",
                 [this]
                 {
                     // Clearing mStopping cancels a stop still under way. With both targets and
                     // the phase at zero the shake begins from rest, and the first random target
                     // is picked once the phase passes 1.
                     mStopping = 0;
                     mShake = 1;
                     mPrevious = mTarget = {};
                     mPhase = 0.0f;
                 });
    mActions.Add(L"B7_stop_jitter", [this] { mStopping = 1; });
}

void CLevel_7::BackStart()
{
    mShake = 0;
    for (int i = 0; i < kVideos; ++i)
    {
        SetObjectHook(kVideoNames[i], 1);
        mVideos[static_cast<std::size_t>(i)].Bind(*this, kVideoNames[i]);
    }
}

void CLevel_7::UpdatePuzzle(float dt, qelgame::CMouseCursor*)
{
    if (mShake)
        ShakeStep(dt);
}

void CLevel_7::ShakeStep(float dt)
{
    mPhase += kRate * dt;
    // A step of 0.06 s from phase 0 gives 1.2: one new target is picked and 0.2 is kept as
    // progress toward it. A longer step still picks just one. The old target becomes the starting
    // end, so the path stays continuous.
    if (mPhase > 1.0f)
    {
        mPhase -= std::floor(mPhase);
        mPrevious = mTarget;
        if (mStopping)
            mTarget = {};
        else
        {
            const float a = kTwoPi * RandomFloat();
            const float l = kReach * RandomFloat();
            mTarget = {std::cos(a) * l, 0.0f, std::sin(a) * l};
        }
    }
    mOffset = mPrevious * (1.0f - mPhase) + mTarget * mPhase;
    // After a stop request the next target is zero, and at the change after that both ends are
    // zero. The blend is then exactly zero, which is why an exact comparison can end the shake.
    // The matrix is still written below in that step, so the scene is left unshifted at scale 1.
    if (mStopping && mOffset.x == mTarget.x && mOffset.y == mTarget.y && mOffset.z == mTarget.z)
        mShake = 0;
    // At the full reach of 10 units the scale is 1.016; at rest it is 1.
    const float s = 1.0f + kScalePerUnit * std::sqrt(mOffset.x * mOffset.x + mOffset.z * mOffset.z);
    mBackMatrix.m[0][0] = mBackMatrix.m[1][1] = mBackMatrix.m[2][2] = s;
    mBackMatrix.m[3][0] = mOffset.x;
    mBackMatrix.m[3][2] = mOffset.z;
    ApplyCameraMatrix();
}

int CLevel_7::RenderObjectHook(SBackObject& entry)
{
    for (int i = 0; i < kVideos; ++i)
        if (qelcore::StrICmpAscii(entry.NameModel, kVideoNames[i]) == 0)
        {
            // An entry that holds no video object leaves the loop and gets the base drawing.
            if (auto* video = mVideos[static_cast<std::size_t>(i)].Get<qelgame::CVideoObject3D>(*this))
                return video->Render();
            break;
        }
    return CBaseLevel::RenderObjectHook(entry);
}

void CLevel_7::PauseSounds()
{
    for (const CEntryRef& ref : mVideos)
        if (auto* video = ref.Get<qelgame::CVideoObject3D>(*this); video && !video->IsStopped())
            video->Pause();
    if (qelgame::CGameSoundSystem* sound = mGameCore ? mGameCore->GetSound() : nullptr)
        for (const wchar_t* name : kLiftSounds)
            sound->Pause(name);
    CBaseLevel::PauseSounds();
}

void CLevel_7::UnPauseSounds()
{
    // A stopped video stays stopped.
    for (const CEntryRef& ref : mVideos)
        if (auto* video = ref.Get<qelgame::CVideoObject3D>(*this); video && !video->IsStopped())
            video->UnPause();
    if (qelgame::CGameSoundSystem* sound = mGameCore ? mGameCore->GetSound() : nullptr)
        for (const wchar_t* name : kLiftSounds)
            sound->Resume(name);
    CBaseLevel::UnPauseSounds();
}

void CLevel_7::StopAllSounds()
{
    if (qelgame::CGameSoundSystem* sound = mGameCore ? mGameCore->GetSound() : nullptr)
        for (const wchar_t* name : kLiftSounds)
            sound->Stop(name, 0.0f);
    CBaseLevel::StopAllSounds();
}

int CLevel_7::HintEntryFor(int index) const
{
    const auto& entries = GetObjects();
    // An index out of range, or an entry without an object, is returned as it came, so
    // ShowHintOnObject passes the request on unchanged.
    if (index < 0 || index >= static_cast<int>(entries.size()) ||
        !entries[static_cast<std::size_t>(index)].RenderObject)
        return index;
    const std::wstring& model = entries[static_cast<std::size_t>(index)].NameModel;
    for (const SLiftHint& lift : kLiftHints)
    {
        if (qelcore::StrICmpAscii(model, lift.portalModel) != 0 ||
            mCurrentProfile.LogicInfo.GetSimpleState(L"portal", lift.portal) == 1)
            continue;
        // Only to a button that is there: the base does not check the index.
        const int button = IndexByModelName(lift.button);
        return button >= 0 ? button : index;
    }
    return index;
}

void CLevel_7::ShowHintOnObject(int index, qelgame::CBaseGeometryObject* object, int effectSlot)
{
    const int shown = HintEntryFor(index);
    // The object and the effect slot given by the caller belong to the portal, so neither is
    // passed on with the button's index.
    if (shown != index)
        CBaseLevel::ShowHintOnObject(shown, nullptr, 0);
    else
        CBaseLevel::ShowHintOnObject(index, object, effectSlot);
}
