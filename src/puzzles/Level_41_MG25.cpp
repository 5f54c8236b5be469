/*
 * Simulates a balance: weights go into pan 0, stones into pan 1, and the puzzle is solved when
 * both hold kTarget and the beam has settled. Clicks in Input, or Skip, launch pieces through
 * MoveTo; Step flies them and adds their mass on landing, and UpdateBeam turns the two totals into
 * a tilt that carries pans, contents and shadows. UpdatePuzzle runs these in that order before
 * looking at input. Completion goes through the kComplete scene action, which leads to Complete.
 * Drawing is done by RenderObjectHook when the kHook entry comes up.
 */
#include "src/puzzles/Level_41_MG25.h"

#include "engine/base/StringUtil.h"
#include "engine/math/MathUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
using Vec3f = qelmath::Vec3<float>;

constexpr const wchar_t* kHook = L"A_PuhLetaet_03";
constexpr const wchar_t* kComplete = L"a_Back_41_MG25_complete";
constexpr float kArm = 215.0f;

// Weights use %d with their mass in the name, stones %.2d with a number counted from 1, so the
// first stone is S_Kamen_01.
std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

// The pan's drop of an arm of length arm at the angle, and its horizontal pull towards the middle.
void ArmOffsets(float arm, float angle, float& dx, float& dz)
{
    // dx is zero or negative whichever way the beam tilts, since turning shortens the arm's reach
    // in x, while dz takes the sign of the angle. The angle is in radians: an arm of 215 at 0.1
    // gives dz = 215 * tan(0.1), about 21.6.
    Vec3f v{arm, 0.0f, 0.0f};
    qelmath::RotateVectorY(v, angle);
    dx = v.x - arm;
    dz = arm * std::tan(angle);
}
} // namespace

CLevel_41_MG25::CLevel_41_MG25()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_activate_minigame_b41mg25", [this] { Activate(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(kComplete, [this] { Complete(); });
    mActions.Add(L"a_off_render_ex_b41mg25", [this] { SetObjectHook(kHook, 0); });
    mActions.Add(L"a_start_part_b41mg25", [this] { mBubbles = 1; });
    mActions.Add(L"a_stop_part_b41mg25", [this] { mBubbles = 0; });
    mActions.Add(L"a_skip_weight_on_b41mg25",
                 [this]
                 {
                     // Sets both sums without moving a piece, so the beam heads for level whatever
                     // lies in the pans.
                     mPans[0].total = kTarget;
                     mPans[1].total = kTarget;
                 });
}

// An absent object reads as the origin, so the rest positions taken in BackStart are zero for it.
Vec3f CLevel_41_MG25::PositionOf(const CEntryRef& ref) const
{
    qelgame::CBaseGeometryObject* o = ref.Object(*this);
    return o ? o->GetPosition3D() : Vec3f{0.0f, 0.0f, 0.0f};
}

Vec3f CLevel_41_MG25::HitPositionOf(const CEntryRef& ref) const
{
    qelgame::CTriangleObject3D* o = ref.Trigger(*this);
    return o ? o->GetPosition3D() : Vec3f{0.0f, 0.0f, 0.0f};
}

void CLevel_41_MG25::Place(const CEntryRef& ref, const Vec3f& p)
{
    if (qelgame::CBaseGeometryObject* o = ref.Object(*this))
        o->SetPosition3D(p);
}

void CLevel_41_MG25::PlaceHit(const CEntryRef& ref, const Vec3f& p)
{
    if (qelgame::CTriangleObject3D* o = ref.Trigger(*this))
        o->SetPosition3D(p);
}

void CLevel_41_MG25::BackStart()
{
    mActive = mPending = mBubbles = 0;
    mAngle = mTargetAngle = mDiff = mPrevDiff = mAccel = mVelocity = 0.0f;
    mBeam.Bind(*this, L"S_Perekladina");
    mPointer.Bind(*this, L"S_Strelka");
    static const wchar_t* const kPanNames[2][3] = {{L"S_ChashaL", L"S_MebelLeft", L"T_ChashaL"},
                                                   {L"S_ChashaR", L"S_MebelRight", L"T_ChashaR"}};
    for (std::size_t p = 0; p < 2; ++p)
    {
        SPan& pan = mPans[p];
        pan.model.Bind(*this, kPanNames[p][0]);
        pan.stand.Bind(*this, kPanNames[p][1]);
        pan.hit.Bind(*this, kPanNames[p][2]);
        // Rest positions are read once here, before UpdateBeam moves anything. Later placement is
        // rest plus offset, so tilting back and forth never accumulates error.
        pan.rest = PositionOf(pan.model);
        // Keeps the click area at its own distance from the pan model. Without a trigger the
        // offset must be zero, because HitPositionOf would return the origin and leave minus the
        // rest position.
        pan.hitOffset = pan.hit.Trigger(*this) ? HitPositionOf(pan.hit) - pan.rest : Vec3f{0.0f, 0.0f, 0.0f};
        pan.total = 0.0f;
        // The stands cover the pans' contents: the hook draws them after the pieces.
        SetEntryVisible(kPanNames[p][1], 0);
    }
    static const wchar_t* const kShadowNames[2][3] = {
        {L"S_TenPerekl_01", L"S_TenChashaL_02", L"S_TenChashaR_02"},
        {L"S_TenPerekl_02", L"S_TenChashaL_01", L"S_TenChashaR_01"}};
    for (std::size_t g = 0; g < 2; ++g)
    {
        SShadows& s = mShadows[g];
        s.beam.Bind(*this, kShadowNames[g][0]);
        s.left.Bind(*this, kShadowNames[g][1]);
        s.right.Bind(*this, kShadowNames[g][2]);
        s.leftRest = PositionOf(s.left);
        s.rightRest = PositionOf(s.right);
        // Arm length of this shadow, used for both its sides: beam x -300 and left x -515 give
        // 215. It is the distance in x when both lie on the same side of zero.
        s.half = std::abs(std::abs(PositionOf(s.beam).x) - std::abs(s.leftRest.x));
    }
    auto setUp = [this](SPiece& piece, const std::wstring& table, const std::wstring& tableHit,
                        const std::wstring& pan, const std::wstring& panHit, const std::wstring& shadow,
                        int panIndex, float mass)
    {
        piece.table.Bind(*this, table.c_str());
        piece.tableHit.Bind(*this, tableHit.c_str());
        piece.pan.Bind(*this, pan.c_str());
        piece.panHit.Bind(*this, panHit.c_str());
        piece.shadow.Bind(*this, shadow.c_str());
        // A piece at rest has t at 0 and its target equal to tablePos; Bound and Step rely on both
        // to tell where it belongs.
        piece.state = kOnTable;
        piece.hovered = piece.taken = 0;
        piece.t = 0.0f;
        piece.tablePos = PositionOf(piece.table);
        piece.panRest = PositionOf(piece.pan);
        piece.target = piece.start = piece.tablePos;
        piece.panIndex = panIndex;
        piece.mass = mass;
        // Drawn only by the hook, in the balance's order.
        for (const std::wstring* name : {&table, &pan, &shadow})
            SetEntryVisible(name->c_str(), 0);
    };
    for (int i = 0; i < kWeights; ++i)
    {
        // The mass doubles as the suffix of the entry names, so changing a mass means changing the
        // scene's names as well. The panIndex of 0 here and 1 for stones must agree with the
        // offsets used in UpdateBeam.
        const int m = kWeightMasses[static_cast<std::size_t>(i)];
        setUp(mWeights[static_cast<std::size_t>(i)], Numbered(L"S_Girya_%d", m), Numbered(L"T_Girya%d", m),
              Numbered(L"S_GiryaPlace_%d", m), Numbered(L"T_GiryaPlace_%d", m), Numbered(L"S_TenGiri_%d", m),
              0, static_cast<float>(m));
    }
    for (int i = 0; i < kStones; ++i)
        setUp(mStones[static_cast<std::size_t>(i)], Numbered(L"S_Kamen_%.2d", i + 1),
              Numbered(L"T_Kamen_%.2d", i + 1), Numbered(L"S_KamenChasha_%.2d", i + 1),
              Numbered(L"T_KamenChasha_%.2d", i + 1), Numbered(L"S_TenKamen_%.2d", i + 1), 1,
              static_cast<float>(kStoneMasses[static_cast<std::size_t>(i)]));
    // Restores play when the profile says the game was already under way. It comes last because
    // everything has to be bound and measured first.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B41MGActiveNow") == 1)
        Activate();
}

void CLevel_41_MG25::Activate()
{
    SetObjectHook(kHook, 1);
    mActive = 1;
}

// True for a piece lying in its pan or flying towards it; it has nothing to do with CEntryRef
// bindings. The exact comparison works because PutBack passes tablePos itself as the target.
bool CLevel_41_MG25::Bound(const SPiece& piece)
{
    return piece.state == kInPan || (piece.state == kMoving && piece.target != piece.tablePos);
}

void CLevel_41_MG25::MoveTo(SPiece& piece, const Vec3f& point, bool weight)
{
    // The flag only chooses which model must be bound, the pan one for a weight and the table one
    // for a stone. If it is not, the piece keeps its state and the totals do not change.
    if (!(weight ? piece.pan.IsBound() : piece.table.IsBound()))
        return;
    // Mass leaves the total at lift-off and is added again in Step on landing. A piece turned
    // round in mid-flight is not in the total, so nothing is subtracted for it.
    if (piece.state == kInPan)
        mPans[static_cast<std::size_t>(piece.panIndex)].total -= piece.mass;
    piece.state = kMoving;
    piece.target = point;
    // Flights move the table model, so a reversed piece starts from wherever it has got to. t
    // starts just above zero because Step treats zero as standing still.
    piece.start = PositionOf(piece.table);
    piece.t = 0.0001f;
}

void CLevel_41_MG25::PutInPan(SPiece& piece, bool weight)
{
    const SPan& pan = mPans[static_cast<std::size_t>(piece.panIndex)];
    // Aims at the pan as it hangs now: if it is 20 below its rest, so is the target. The target
    // stays fixed during the flight; after landing, UpdateBeam places the pan model instead.
    MoveTo(piece, piece.panRest + (PositionOf(pan.model) - pan.rest), weight);
}

void CLevel_41_MG25::PutBack(SPiece& piece, bool weight)
{
    MoveTo(piece, piece.tablePos, weight);
}

void CLevel_41_MG25::Step(SPiece& piece, float dt)
{
    // Cleared each frame and set again by Input, which is why the steps have to run before it.
    piece.hovered = 0;
    if (piece.t <= 0.0f)
        return;
    // A flight lasts about a quarter of a second. With dt 0.1, t goes 0.4001, 0.8001 and then past
    // 1, so the third frame lands the piece exactly on its target.
    piece.t += 4.0f * dt;
    if (piece.t < 1.0f)
    {
        const Vec3f p = piece.start + (piece.target - piece.start) * piece.t;
        Place(piece.table, p);
        PlaceHit(piece.tableHit, p);
        return;
    }
    Place(piece.table, piece.target);
    PlaceHit(piece.tableHit, piece.target);
    if (piece.target != piece.tablePos)
    {
        piece.state = kInPan;
        mPans[static_cast<std::size_t>(piece.panIndex)].total += piece.mass;
    }
    else
        piece.state = kOnTable;
    piece.t = 0.0f;
}

void CLevel_41_MG25::UpdateBeam(float dt)
{
    const float left = mPans[0].total, right = mPans[1].total;
    mDiff = left - right;
    if (left == right)
    {
        mTargetAngle = 0.0f;
        mPrevDiff = mDiff;
    }
    else if (mDiff != mPrevDiff)
    {
        // Only the heavier side matters, not by how much: a difference of 1 tilts as far as one of
        // 10.
        mTargetAngle = mDiff > 0.0f ? kTilt : -kTilt;
        mPrevDiff = mDiff;
    }
    // A damped spring pulls the angle to its target, and the damping is weak enough for the beam
    // to swing past before it settles. From rest at 0 with a target of 0.2 the acceleration is 2;
    // with dt 0.1 the velocity becomes 0.2 and the angle 0.02.
    mAccel = (mAngle - mTargetAngle) * -10.0f - 2.0f * mVelocity;
    mVelocity += mAccel * dt;
    mAngle += mVelocity * dt;
    for (CEntryRef* r : {&mBeam, &mPointer})
        if (qelgame::CBaseGeometryObject* o = r->Object(*this))
            o->SetAngleAxisY(mAngle);

    float dx = 0.0f, c = 0.0f;
    ArmOffsets(kArm, mAngle, dx, c);
    // The pans move in opposite directions: if c is 20, the left one goes down by 20 and the right
    // one up by 20, while both are drawn towards the middle.
    const Vec3f offset[2] = {{-dx, 0.0f, -c}, {dx, 0.0f, c}};
    for (std::size_t p = 0; p < 2; ++p)
    {
        const SPan& pan = mPans[p];
        const Vec3f at = pan.rest + offset[p];
        Place(pan.model, at);
        Place(pan.stand, at);
        PlaceHit(pan.hit, at + pan.hitOffset);
    }
    // Only pieces that have landed ride with the pan; those in flight are placed by Step.
    for (SPiece& w : mWeights)
        if (w.state == kInPan)
        {
            Place(w.pan, w.panRest + offset[0]);
            PlaceHit(w.panHit, w.panRest + offset[0]);
        }
    for (SPiece& s : mStones)
        if (s.state == kInPan)
        {
            Place(s.pan, s.panRest + offset[1]);
            PlaceHit(s.panHit, s.panRest + offset[1]);
        }
    // A beam that has not moved yet has an angle of exactly 0, and its shadows keep the positions
    // the scene gave them.
    if (mAngle == 0.0f)
        return;
    for (SShadows& s : mShadows)
    {
        if (qelgame::CBaseGeometryObject* o = s.beam.Object(*this))
            o->SetAngleAxisY(mAngle);
        float sdx = 0.0f, sc = 0.0f;
        ArmOffsets(s.half, mAngle, sdx, sc);
        Place(s.left, s.leftRest + Vec3f{-sdx, 0.0f, -sc});
        Place(s.right, s.rightRest + Vec3f{sdx, 0.0f, sc});
    }
}

bool CLevel_41_MG25::IsSolved() const
{
    // Low acceleration alone also occurs in mid-swing, so the angle must be near its target too.
    // Equal sums are not enough: each pan must hold kTarget itself. Acceleration and angles are
    // those of the last UpdateBeam.
    return std::abs(mAccel) < 0.1f && std::abs(std::abs(mTargetAngle) - std::abs(mAngle)) < 0.01f &&
           mPans[0].total == kTarget && mPans[1].total == kTarget;
}

void CLevel_41_MG25::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // Pieces step before the beam, so a landing changes the tilt in the same frame.
    for (SPiece& s : mStones)
        Step(s, dt);
    for (SPiece& w : mWeights)
        Step(w, dt);
    UpdateBeam(dt);
    if (mBubbles)
        for (int i = 1; i <= 4; ++i)
        {
            qelgame::CBaseGeometryObject* effect =
                GetPointObject(Numbered(L"A_puziriplace_effect%d", i).c_str());
            qelgame::CBaseGeometryObject* stone = GetPointObject(Numbered(L"A_Kamen_%.2d", i).c_str());
            if (effect && stone)
                effect->SetPosition3D(stone->GetPosition3D());
        }
    if (mActive)
        Input(cursor);
    else if (mPending && IsSolved())
    {
        mPending = 0;
        RunSceneAction(kComplete);
    }
}

void CLevel_41_MG25::Input(qelgame::CMouseCursor* cursor)
{
    if (!cursor)
        return;
    if (IsSolved())
    {
        // Input is closed here so that completion is started once. The stones go straight home
        // without touching the totals, which Complete sets to zero.
        mActive = 0;
        for (SPiece& s : mStones)
        {
            Place(s.table, s.tablePos);
            PlaceHit(s.tableHit, s.tablePos);
            s.state = kOnTable;
            s.t = 0.0f;
        }
        RunSceneAction(kComplete);
        return;
    }
    CPuzzleInput input(cursor);
    const bool released = input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp);
    // Weights are tried before stones. A released click on a weight ends the search, but mere
    // hovering only breaks the loop, so a stone under the pointer can light up as well.
    for (SPiece& w : mWeights)
    {
        if (!input.IsOver((w.state == kInPan ? w.panHit : w.tableHit).Trigger(*this)))
            continue;
        input.ShowUsable();
        w.hovered = 1;
        if (released)
        {
            // A weight clicked in mid-flight heads back to the table, whereas a stone clicked in
            // mid-flight is sent to the pan, since its test below is for kInPan.
            if (w.state != kOnTable)
            {
                CPuzzleSound::Play(L"41_Klikaem_po_girke_0");
                PutBack(w, true);
            }
            else
            {
                CPuzzleSound::Play(L"41_Klikaem_po_girke_1");
                PutInPan(w, true);
            }
            return;
        }
        break;
    }
    // Runs backwards because the hook draws stones in rising order, so the topmost of two
    // overlapping stones is found first.
    for (int i = kStones - 1; i >= 0; --i)
    {
        SPiece& s = mStones[static_cast<std::size_t>(i)];
        if (!input.IsOver((s.state == kInPan ? s.panHit : s.tableHit).Trigger(*this)))
            continue;
        s.hovered = 1;
        input.ShowUsable();
        if (released)
        {
            if (s.state == kInPan)
            {
                CPuzzleSound::Play(L"41_Klikaem_po_mineralu_0");
                PutBack(s, false);
            }
            else
            {
                CPuzzleSound::Play(L"41_Klikaem_po_mineralu_1");
                PutInPan(s, false);
            }
        }
        return;
    }
}

void CLevel_41_MG25::Complete()
{
    for (int i : kAnswerStones)
        mStones[static_cast<std::size_t>(i)].taken = 1;
    for (SPiece& w : mWeights)
    {
        // Each PutBack lowers the total, so the loop stops once the pan is accounted for. When a
        // skip finds empty pans it stops at once.
        if (mPans[0].total <= 0.0f)
            break;
        if (w.state == kInPan)
            PutBack(w, true);
    }
    // Set after the weights are sent back, as their subtraction would otherwise take the totals
    // below zero.
    mPans[0].total = 0.0f;
    mPans[1].total = 0.0f;
}

void CLevel_41_MG25::Skip()
{
    mActive = 0;
    mPending = 1;
    // Totals miss pieces still in flight, hence the extra Bound tests. With nothing placed or on
    // its way there is no rearranging to wait for.
    if (mPans[0].total == 0.0f && mPans[1].total == 0.0f &&
        std::none_of(mWeights.begin(), mWeights.end(), Bound) &&
        std::none_of(mStones.begin(), mStones.end(), Bound))
    {
        mPending = 0;
        RunSceneAction(kComplete);
        return;
    }
    // Pieces on their way are judged by where they go, so none arrives after the rearrangement.
    auto isAnswer = [](const auto& set, int i) { return std::find(set.begin(), set.end(), i) != set.end(); };
    for (int i = 0; i < kStones; ++i)
    {
        SPiece& s = mStones[static_cast<std::size_t>(i)];
        // The answer stones go in and the rest come out. UpdatePuzzle then waits for kTarget in
        // both pans, so kAnswerStones has to add up to it, and so does kSkipWeights.
        if (isAnswer(kAnswerStones, i) && !Bound(s))
            PutInPan(s, false);
        else if (!isAnswer(kAnswerStones, i) && Bound(s))
            PutBack(s, false);
    }
    float left = 0.0f;
    for (const SPiece& w : mWeights)
        if (Bound(w))
            left += w.mass;
    // Weights that already make the target stay as the player put them. Their masses are whole
    // numbers, so the float sum is exact and == can be used.
    if (left == kTarget)
        return;
    for (int i = 0; i < kWeights; ++i)
    {
        SPiece& w = mWeights[static_cast<std::size_t>(i)];
        if (isAnswer(kSkipWeights, i) && !Bound(w))
            PutInPan(w, true);
        else if (!isAnswer(kSkipWeights, i) && Bound(w))
            PutBack(w, true);
    }
}

void CLevel_41_MG25::DrawPiece(SPiece& piece, bool weight)
{
    if (piece.taken)
        return;
    auto model = [this](const CEntryRef& ref) { return ref.Get<qelgame::CStaticObject3D>(*this); };
    qelgame::CStaticObject3D* shown = nullptr;
    if (piece.state == kOnTable)
    {
        if (qelgame::CStaticObject3D* shadow = model(piece.shadow))
            shadow->Render();
        shown = model(piece.table);
    }
    else if (piece.state == kInPan)
        shown = model(piece.pan);
    else
        shown = model(piece.table);
    if (!shown)
        return;
    shown->Render();
    // A moving weight gets no highlight, a moving stone does.
    if (piece.hovered && (!weight || piece.state != kMoving))
        shown->RenderAsOverlay(0.5f);
}

int CLevel_41_MG25::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kHook) == 0)
    {
        for (int i = 0; i < kStones; ++i)
        {
            SPiece& s = mStones[static_cast<std::size_t>(i)];
            if (s.state != kMoving)
                DrawPiece(s, false);
            // Weights share the stones' loop here and in the last pass, so kWeights must not
            // exceed kStones, or the extra ones would not be drawn.
            if (i < kWeights && mWeights[static_cast<std::size_t>(i)].state == kOnTable)
                DrawPiece(mWeights[static_cast<std::size_t>(i)], true);
        }
        for (int i = kWeights - 1; i >= 0; --i)
            if (mWeights[static_cast<std::size_t>(i)].state == kInPan)
                DrawPiece(mWeights[static_cast<std::size_t>(i)], true);
        for (const SPan& pan : mPans)
            if (auto* stand = pan.stand.Get<qelgame::CStaticObject3D>(*this))
                stand->Render();
        // Pieces in flight come last, so they pass in front of the stands and everything at rest.
        for (int i = 0; i < kStones; ++i)
        {
            if (mStones[static_cast<std::size_t>(i)].state == kMoving)
                DrawPiece(mStones[static_cast<std::size_t>(i)], false);
            if (i < kWeights && mWeights[static_cast<std::size_t>(i)].state == kMoving)
                DrawPiece(mWeights[static_cast<std::size_t>(i)], true);
        }
    }
    return CBaseLevel::RenderObjectHook(entry);
}
