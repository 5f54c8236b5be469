/*
 * Lets the player flick debris off a key, with motion computed in fixed steps. A grab in Mouse
 * leads to Flick, which only sets impulses; Simulate and Step turn these into movement, and Place
 * moves model and trigger together. IsKeyCovered then tests the moved triggers, so the completion
 * follows what the pieces really cover. Once mDone is set, input and the key test stop but the
 * simulation goes on, which lets pushed pieces finish their slide.
 */
#include "src/puzzles/Level_48_1.h"

#include "engine/base/GameRand.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/SharedHelpers.h"

#include <cstdio>

namespace
{
constexpr const wchar_t* kComplete = L"a_Back_48_1_complete";
constexpr const wchar_t* kFlickSounds[] = {L"48_Otodvigaem_predmety_1", L"48_Otodvigaem_predmety_2",
                                           L"48_Otodvigaem_predmety_3", L"48_Otodvigaem_predmety_4",
                                           L"48_Otodvigaem_predmety_5"};
// Both factors apply once per kStep, not per second, so changing kStep also changes how far pieces
// slide.
constexpr float kVelocityDamping = 0.845f;
constexpr float kImpulseDamping = 0.8f;
// How far a piece seen after the key was taken lies from where the scene puts it.
constexpr float kAsideShift = 150.0f;
constexpr float kSkipPush = 9000.0f;

float Length2(const qelmath::Vec3<float>& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

float Ground2(const qelmath::Vec3<float>& a, float x, float z)
{
    return (a.x - x) * (a.x - x) + (a.z - z) * (a.z - z);
}
} // namespace

CLevel_48_1::CLevel_48_1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
}

// The limit is a squared distance: 100000 means about 316 units on the ground.
bool CLevel_48_1::NearKey(const DebrisItem& piece)
{
    return Ground2(piece.pos, kKeyX, kKeyZ) <= kKeyReach2;
}

void CLevel_48_1::BackStart()
{
    SetObjectHook(L"A_PuhLetaet_01", 1);
    mDone = mSkipped = mGrabLock = false;
    for (int k = 0; k < kPieces; ++k)
    {
        DebrisItem& piece = mPieces[static_cast<std::size_t>(k)];
        wchar_t model[32], hit[32];
        // The numbering runs backwards: record 0 is piece 37 and record 36 is piece 01.
        std::swprintf(model, 32, L"S_Predmet_%.2d", kPieces - k);
        std::swprintf(hit, 32, L"T_Predmet_%.2d", kPieces - k);
        piece.model.Bind(*this, model);
        piece.trigger.Bind(*this, hit);
        piece.ClearMotion();
        if (auto* object = piece.model.Object(*this))
        {
            piece.pos = object->GetPosition3D();
            object->SetRender2D(0);
        }
    }
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B48Klyuch") != 1)
        return;
    // The key was freed on an earlier visit: the pile shows as it was pushed aside.
    mDone = true;
    for (DebrisItem& piece : mPieces)
        if (NearKey(piece))
            Place(piece, {piece.pos.x + (piece.pos.x > kKeyX ? kAsideShift : -kAsideShift), piece.pos.y,
                          piece.pos.z});
}

// Setting mDone keeps UpdatePuzzle from running the completion. Pieces exactly at kKeyX go left,
// as in BackStart.
void CLevel_48_1::Skip()
{
    mSkipped = mDone = true;
    for (DebrisItem& piece : mPieces)
        if (NearKey(piece))
            piece.impulse = {piece.pos.x > kKeyX ? kSkipPush : -kSkipPush, 0.0f, 0.0f};
}

void CLevel_48_1::Place(DebrisItem& piece, const qelmath::Vec3<float>& at)
{
    piece.pos = at;
    if (auto* trigger = piece.trigger.Trigger(*this))
        trigger->SetPosition3D(at);
    if (auto* model = piece.model.Object(*this))
        model->SetPosition3D(at);
}

void CLevel_48_1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (mDone)
    {
        Simulate(dt);
        return;
    }
    if (!cursor)
        return;
    // Pieces move before the mouse is handled, so picking uses their current places.
    Simulate(dt);
    const CPuzzleInput input(cursor);
    // Piece 01 first: of overlapping pieces the lowest-numbered is taken.
    for (int k = kPieces - 1; k >= 0; --k)
        Mouse(mPieces[static_cast<std::size_t>(k)], input);
    if (!IsKeyCovered())
    {
        mDone = true;
        RunSceneAction(kComplete);
    }
}

// Time left over is kept for the next frame: a dt of 0.07 gives two steps and leaves 0.01.
void CLevel_48_1::Simulate(float dt)
{
    mAccumulator += dt;
    while (mAccumulator >= kStep)
    {
        mAccumulator -= kStep;
        for (DebrisItem& piece : mPieces)
            Step(piece);
    }
}

// The impulse decides when a piece rests: below 0.1 squared the step is skipped, whatever velocity
// remains. The position uses the velocity of the step before, so the first step after a push moves
// nothing. The skip's push of 9000 lasts about 46 steps, some 1.4 seconds, and carries a piece
// roughly 220 units.
void CLevel_48_1::Step(DebrisItem& piece)
{
    if (Length2(piece.impulse) < 0.1f)
        return;
    piece.pos += piece.velocity * kStep;
    piece.velocity += piece.impulse * kStep;
    piece.velocity *= kVelocityDamping;
    piece.impulse.x *= kImpulseDamping;
    piece.impulse.y *= kImpulseDamping;
    // A piece slides on the ground and never moves up or down the screen.
    piece.impulse.z = 0.0f;
    piece.velocity.z = 0.0f;
    if (Length2(piece.velocity) < 1.0f)
        piece.velocity = {0.0f, 0.0f, 0.0f};
    Place(piece, piece.pos);
}

void CLevel_48_1::Mouse(DebrisItem& piece, const CPuzzleInput& input)
{
    // mGrabLock is shared by all pieces, so one click grabs a single piece even where several
    // overlap.
    if (!mGrabLock && !piece.grabbed && input.IsOver(piece.trigger.Trigger(*this)) && input.Clicked())
    {
        piece.grabbed = true;
        mGrabLock = true;
        piece.grabPoint = input.Point();
    }
    if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
        piece.grabbed = mGrabLock = false;
    if (piece.grabbed && piece.FlickDue(input.Point()))
        Flick(piece, input.Point());
}

void CLevel_48_1::Flick(DebrisItem& piece, const qelmath::Vec3<float>& cursor)
{
    piece.impulse = piece.FlickImpulse(cursor, kFlickFactor);
    // The 5 must match the number of entries in kFlickSounds.
    CPuzzleSound::Play(kFlickSounds[qelcore::GameRand() % 5]);
    if (piece.model.Object(*this))
        for (DebrisItem& other : mPieces)
        {
            // The reach is squared too, so neighbours lie within about 71 units. A nudge replaces
            // the impulse a neighbour already had.
            if (&other == &piece || other.grabbed ||
                Ground2(other.pos, piece.pos.x, piece.pos.z) > kNeighbourReach2)
                continue;
            if (mNeighbourPushes >= kNeighbourPushes)
                break;
            other.impulse = piece.impulse * (RandomFloat() * 0.35f + 0.1f);
            ++mNeighbourPushes;
        }
    // One grab gives one flick.
    piece.grabbed = mGrabLock = false;
}

// One covered point is enough for true. A piece without a trigger covers nothing, and the distance
// is needed only for the call.
bool CLevel_48_1::IsKeyCovered() const
{
    for (const auto& point : kKeyPoints)
        for (const DebrisItem& piece : mPieces)
        {
            auto* trigger = piece.trigger.Trigger(*this);
            float distance = 0.0f;
            if (trigger && trigger->PickOrthoPointY({point[0], 0.0f, point[1]}, distance))
                return true;
        }
    return false;
}
