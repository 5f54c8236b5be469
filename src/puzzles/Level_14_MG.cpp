/*
 * Lets the cursor carry a magnet to a nail and shows the nail sliding onto it. Scene actions set
 * mPhase; while it is not idle, UpdatePuzzle calls MagnetStep, which moves the magnet by drag or
 * by the skip's flight, starts the catch and hands each new position to NailFollows. A finished
 * slide makes the phase solved, and the same update runs the completion action. BackStart binds
 * the entries and sets the magnet's hook, so it has to run before the other actions.
 */
#include "src/puzzles/Level_14_MG.h"

#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>

namespace
{
constexpr const wchar_t* kMagnetModel = L"A_Mognit";
constexpr const wchar_t* kNailModel = L"S_Gvozd_01";
constexpr const wchar_t* kEffectName = L"part_Krygi";
constexpr const wchar_t* kCaughtSound = L"14_K_magnitu_chto-to_prikleilos";
constexpr float kFlightRate = 3.0f;
constexpr float kSlideRate = 5.0f;
// The magnet stays this far inside the bottom and the top edge.
constexpr float kBottomMargin = 200.0f;
constexpr float kTopMargin = 30.0f;

qelmath::Vec3<float> Lerp(const qelmath::Vec3<float>& a, const qelmath::Vec3<float>& b, float t)
{
    return a + (b - a) * t;
}
} // namespace

CLevel_14_MG::CLevel_14_MG()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip",
                 [this]
                 {
                     mPhase = kSkipFlight;
                     mDrag.Release();
                     mFlightFrom = MagnetPosition();
                     const qelgame::CTriangleObject3D* nail = mNailHit.Trigger(*this);
                     // Without a nail trigger the flight begins and ends at the same point; it
                     // still runs its time and ends in a catch, so the skip can finish.
                     mFlightTo = nail ? nail->GetPosition3D() : mFlightFrom;
                     mFlight = 0.0f;
                 });
    mActions.Add(L"Level_14_MG_Start", [this] { mPhase = kPlaying; });
    // Hides the nail's picture alone: mCaught stays set, so the slide and the win check go on.
    mActions.Add(L"b28_mg2_find_quest", [this] { mDrawn = false; });
}

void CLevel_14_MG::BackStart()
{
    mSpot.Bind(*this, L"TFP_B14Gvozd");
    SetObjectHook(kMagnetModel, 1);
    mDrag.SetFree();
    mDrag.Release();
    mPhase = kIdle;
    mFinal = false;
    // mCatchAt and the two ends of the flight need no reset, as Catch and a_skip write them before
    // they are read.
    mCaught = mDrawn = mSliding = false;
    mT = 0.0f;
    mFlight = 0.0f;
    mEffectRunning = false;
    mMagnet.Bind(*this, kMagnetModel);
    mMagnetHit.Bind(*this, L"T_Magnit");
    mNail.Bind(*this, kNailModel);
    mNailHit.Bind(*this, L"T_Gvozd_01");
    mEffect.Bind(*this, kEffectName);
    // The nail and its effect are drawn by the magnet's hook, the nail only once caught.
    SetEntryVisible(kNailModel, 0);
    SetEntryVisible(kEffectName, 0);
}

// The magnet's place is kept in its model, not in a field, so drag, flight and the hook's clamp
// work from the same value.
CLevel_14_MG::Point CLevel_14_MG::MagnetPosition() const
{
    const qelgame::CBaseGeometryObject* magnet = mMagnet.Object(*this);
    return magnet ? magnet->GetPosition3D() : Point{0.0f, 0.0f, 0.0f};
}

// Model and trigger move together; a trigger left behind would let the magnet be picked up at its
// old place.
void CLevel_14_MG::PlaceMagnet(const Point& at)
{
    if (auto* magnet = mMagnet.Object(*this))
        magnet->SetPosition3D(at);
    if (auto* hit = mMagnetHit.Trigger(*this))
        hit->SetPosition3D(at);
}

void CLevel_14_MG::Catch(const Point& at)
{
    CPuzzleSound::Play(kCaughtSound);
    mCatchAt = {at.x, at.y, at.z - kCatchDrop};
    if (auto* nail = mNail.Object(*this))
        nail->SetPosition3D(mCatchAt);
    mT = 0.0f;
    mDrawn = mSliding = mCaught = true;
    if (auto* effect = mEffect.Get<ParticleEngine::CParticleEffect>(*this))
    {
        // Set once from the catch point, the effect does not travel with the magnet afterwards.
        effect->SetPosition3D({mCatchAt.x + kEffectOffsetX, mCatchAt.y, mCatchAt.z});
        effect->Start(1);
        mEffectRunning = true;
    }
}

void CLevel_14_MG::NailFollows(const Point& at, float dt)
{
    auto* nail = mNail.Object(*this);
    // Before the catch this also moves the nail along unseen; the catch test is not disturbed,
    // because it uses the trigger in mNailHit.
    if (!mSliding)
    {
        if (nail)
            nail->SetPosition3D(at);
        return;
    }
    // The slide ends exactly on the magnet: the win waits for t to be 1.
    mT = std::min(1.0f, mT + kSlideRate * dt);
    if (mT >= 1.0f)
        mSliding = false;
    // The start stays at the catch point while the end is the magnet's present position, so the
    // nail meets a magnet that keeps moving. At rate 5 the slide takes 0.2 seconds.
    if (nail)
        nail->SetPosition3D(Lerp(mCatchAt, at, mT));
}

// mPhase stays kSolved, which keeps MagnetStep from starting another catch once mCaught is cleared
// here.
void CLevel_14_MG::ForgetNail()
{
    mNail.Reset();
    mNailHit.Reset();
    mCaught = mDrawn = mSliding = false;
    mT = 0.0f;
}

void CLevel_14_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // The hook draws the effect, so its entry is out of the scene's update: it runs from the catch on.
    if (mEffectRunning)
        if (auto* effect = mEffect.Get<ParticleEngine::CParticleEffect>(*this))
            effect->Update(dt, nullptr);
    if (mPhase != kIdle && cursor)
        MagnetStep(dt, cursor);
    if (!mFinal && mPhase == kSolved)
    {
        mFinal = true;
        RunSceneAction(L"a_Back_14_MG_complete");
        ForgetNail();
    }
    CPuzzleInput input(cursor);
    if (input.IsOver(mSpot.Trigger(*this)) &&
        mCurrentProfile.LogicInfo.GetSimpleState(L"mouse", L"B14YarmoKysok") == 1)
    {
        RunSceneAction(L"B14_MG_check_gvozd_on_cursor");
        if (input.Clicked() &&
            mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B14_MG_gvozd_on_cursor") == 1)
            RunSceneAction(L"B14_MG_show_tip");
    }
}

void CLevel_14_MG::MagnetStep(float dt, qelgame::CMouseCursor* cursor)
{
    if (mPhase == kSolved)
        return;
    if (mPhase == kSkipFlight)
    {
        mFlight += kFlightRate * dt;
        if (mFlight > 1.0f)
        {
            mFlight = 1.0f;
            if (!mCaught)
                Catch(MagnetPosition());
        }
        const Point at = Lerp(mFlightFrom, mFlightTo, mFlight);
        PlaceMagnet(at);
        NailFollows(at, dt);
    }
    else if (mPhase == kPlaying)
    {
        CPuzzleInput input(cursor);
        const bool left = input.Clicked();
        const bool right = input.IsButton(CPuzzleInput::kRight, CPuzzleInput::kWentDown);
        // The right button drops the magnet wherever the cursor is, the left one just while the
        // cursor is over the magnet's trigger.
        if (right)
            mDrag.Release();
        if (input.IsOver(mMagnetHit.Trigger(*this)))
        {
            // Grab and release exclude each other, so the click that picks the magnet up does not
            // drop it in the same step.
            if (!mDrag.IsDragging() && left)
                mDrag.Grab(input.Point(), MagnetPosition());
            else if (mDrag.IsDragging() && (left || right))
                mDrag.Release();
        }
        if (mDrag.IsDragging())
        {
            mDrag.Follow(input.Point());
            const Point at = mDrag.Piece();
            PlaceMagnet(at);
            float distance = 0.0f;
            if (qelgame::CTriangleObject3D* nail = mNailHit.Trigger(*this);
                !mCaught && nail && nail->PickOrthoPointY(at, distance))
                Catch(at);
            // Reached just while the magnet is carried: put down in mid-slide, the nail stops and
            // the win waits for the next pick-up.
            NailFollows(at, dt);
        }
    }
    // The exact comparison works because NailFollows caps mT at the literal 1.0f.
    if (mCaught && mT == 1.0f)
        mPhase = kSolved;
}

int CLevel_14_MG::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kMagnetModel) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // Inside the screen: across its width, up to 30 units below the top and 200 above the bottom.
    if (mGameCore && mGameCore->GetRender())
    {
        const float w = mGameCore->GetRender()->Get2DWidth(), h = mGameCore->GetRender()->Get2DHeight();
        Point at = MagnetPosition();
        at.x = std::clamp(at.x, -w / 2.0f, w / 2.0f);
        // A 2D height of 768 keeps z between -184 and 354. std::clamp needs the low bound not
        // above the high one, which holds from a height of 230 up.
        at.z = std::clamp(at.z, -(h / 2.0f - kBottomMargin), h / 2.0f - kTopMargin);
        PlaceMagnet(at);
    }
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (auto* effect = mEffect.Get<ParticleEngine::CParticleEffect>(*this))
        effect->Render();
    if (mDrawn)
        if (auto* nail = mNail.Get<qelgame::CStaticObject3D>(*this))
            nail->Render();
    return result;
}
