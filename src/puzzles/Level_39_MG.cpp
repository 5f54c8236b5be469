/*
 * Runs a find-the-differences game on two copies of a picture. BackStart binds the scene's entries
 * and resets the progress, then UpdatePuzzle acts on mState each frame: Play turns clicks into
 * Mark or WrongClick, while SolveItself calls Mark on a timer after a skip. Mark sends the one
 * shared tick towards a reserved progress slot, and UpdateMarker lights that slot on arrival. The
 * puzzle's own drawing hangs on the cursor entry in RenderObjectHook, which shows the entries that
 * BindDrawn has hidden.
 */
#include "src/puzzles/Level_39_MG.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/objects/SimpleFrameAnim.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kCursor = L"S_Kyrsor";
constexpr const wchar_t* kKey = L"B39_MG";
constexpr const wchar_t* kFinal = L"b39_mg_finalEffect";
constexpr const wchar_t* kSkipPause = L"b39_mg_skip_pause";
constexpr const wchar_t* kFound = L"39_Otmecheny_elementy";
constexpr const wchar_t* kWrong = L"39_Nepravilnyi_klik";
constexpr float kAutoSpeed = 2.0f;
constexpr float kAppearSpeed = 1.5f;
constexpr float kFlySpeed = 1.5f;

// The precision in %.2d pads with a zero, so S_SelL_%.2d with 3 gives S_SelL_03. The buffer has
// room for 63 characters and the terminator.
std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

// Binds the entry and takes it off the object pass: the puzzle draws it itself.
void BindDrawn(CBaseBack& scene, CEntryRef& ref, const std::wstring& name)
{
    ref.Bind(scene, name.c_str());
    scene.SetEntryVisible(name.c_str(), 0);
}
} // namespace

CLevel_39_MG::CLevel_39_MG()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_start_b39mg",
                 [this]
                 {
                     mState = kPlaying;
                     SetObjectHook(kCursor, 1);
                 });
    mActions.Add(L"a_skip", [this] { Skip(); });
}

void CLevel_39_MG::BackStart()
{
    SetObjectHook(kCursor, 1);
    mFinished = 0;
    // A fresh struct replaces its CEntryRef members too, so each Bind or BindDrawn has to come
    // after the reset of its struct.
    mTick = SMarker{};
    mCross = SMarker{};
    mState = kPlaying;
    mAutoTimer = 0.0f;
    mMirror = SMirrorCursor{};
    mMirror.object.Bind(*this, kCursor);
    for (int i = 0; i < kCount; ++i)
    {
        SElement& e = mElements[static_cast<std::size_t>(i)];
        e = SElement{};
        BindDrawn(*this, e.selLeft, Numbered(L"S_SelL_%.2d", i + 1));
        BindDrawn(*this, e.selRight, Numbered(L"S_SelR_%.2d", i + 1));
        e.trigLeft.Bind(*this, Numbered(L"T_PredmL%.2d", i + 1).c_str());
        e.trigRight.Bind(*this, Numbered(L"T_PredR_%.2d", i + 1).c_str());
        SProgress& p = mSlots[static_cast<std::size_t>(i)];
        p = SProgress{};
        BindDrawn(*this, p.barLeft, Numbered(L"S_Progress1_%.2d", i + 1));
        BindDrawn(*this, p.barRight, Numbered(L"S_Progress2_%.2d", i + 1));
    }
    mMirror.fieldLeft.Bind(*this, L"T_PoleLeft");
    mMirror.fieldRight.Bind(*this, L"T_PoleRight");
    auto* left = mMirror.fieldLeft.Trigger(*this);
    auto* right = mMirror.fieldRight.Trigger(*this);
    // Distance in x from the left copy to the right one: fields at -200 and 200 give 400. It stays
    // 0 when either trigger is absent, and mirrored things then fall on the original spot.
    if (left && right)
        mMirror.offset = right->GetPosition3D().x - left->GetPosition3D().x;
    BindDrawn(*this, mTick.object, L"S_Yes");
    BindDrawn(*this, mCross.object, L"S_Net");

    const SLogicInfo& tasks = mCurrentProfile.LogicInfo;
    if (tasks.GetSimpleState(L"push", L"B39Kartina") == 1)
    {
        mState = kInactive;
        SetObjectHook(kCursor, 0);
    }
    // Unlike the check above, this one leaves the cursor hook on. Nothing extra shows, since over
    // was reset to 0 and an inactive puzzle does not set it.
    if (tasks.GetSimpleState(L"find", L"B40Mish5") == 1)
        mState = kInactive;
}

void CLevel_39_MG::Skip()
{
    RegisterCompletedMiniGame(kKey);
    // Runs the pause action once for each difference still to be found, so fifteen times when none
    // has been.
    for (const SElement& e : mElements)
        if (!e.found)
            RunSceneAction(kSkipPause);
    mState = kSolvingItself;
    mAutoTimer = 0.0f;
}

qelmath::Vec3<float> CLevel_39_MG::PositionOf(const CEntryRef& ref) const
{
    if (auto* object = ref.Get<qelgame::CBaseGeometryObject>(*this))
        return object->GetPosition3D();
    return {0.0f, 0.0f, 0.0f};
}

void CLevel_39_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // Tested before the cursor, so the win is delivered even on a frame without one. mFinished
    // limits it to a single call, and the return stops clicks and marker movement from here on.
    if (mState == kAllFound)
    {
        if (!mFinished)
        {
            mFinished = 1;
            WinMiniGame(kKey, kFinal);
        }
        return;
    }
    if (mState == kInactive || !cursor)
        return;
    if (mState == kSolvingItself)
        SolveItself(dt);
    else if (mState == kPlaying)
        Play(dt, cursor);
}

void CLevel_39_MG::SolveItself(float dt)
{
    mAutoTimer += kAutoSpeed * dt;
    // The test is strict and the remainder is dropped, so a frame marks at most one element. With
    // dt 0.25 the timer reads 0.5, 1.0, 1.5 and the third frame marks.
    if (mAutoTimer > 1.0f)
    {
        mAutoTimer = 0.0f;
        int next = -1;
        for (int i = 0; i < kCount && next < 0; ++i)
            if (!mElements[static_cast<std::size_t>(i)].found)
                next = i;
        // This ends the puzzle even if no slot was ever taken, which happens when side is still 2
        // because the pointer has not yet been over a copy.
        if (next < 0)
            mState = kAllFound;
        else
        {
            const SElement& e = mElements[static_cast<std::size_t>(next)];
            Mark(next, PositionOf(mMirror.side == 0 ? e.selLeft : e.selRight));
        }
    }
    UpdateMarker(mTick, dt);
}

void CLevel_39_MG::Play(float dt, qelgame::CMouseCursor* cursor)
{
    CPuzzleInput input(cursor);
    const qelmath::Vec3<float>& p = input.Point();
    // The mirrored cursor goes to the opposite copy, hence the two signs. With an offset of 400, a
    // pointer at x -150 on the left shows at 250, and one at 250 on the right shows at -150. side
    // and shift keep their last values when the pointer leaves, and Mark still uses them.
    if (input.IsOver(mMirror.fieldLeft.Trigger(*this)))
    {
        mMirror.side = 0;
        mMirror.shift = mMirror.offset;
        mMirror.over = 1;
    }
    else if (input.IsOver(mMirror.fieldRight.Trigger(*this)))
    {
        mMirror.side = 1;
        mMirror.shift = -mMirror.offset;
        mMirror.over = 1;
    }
    else
        mMirror.over = 0;
    if (mMirror.over)
        if (auto* object = mMirror.object.Get<qelgame::CBaseGeometryObject>(*this))
            object->SetPosition3D({p.x + mMirror.shift, p.y, p.z});

    // A click outside both copies does nothing. One on a difference already found counts as a
    // miss, because found elements are passed over and the loop runs out.
    if (mMirror.over && input.Clicked())
    {
        for (int i = 0; i < kCount; ++i)
        {
            const SElement& e = mElements[static_cast<std::size_t>(i)];
            if (e.found ||
                !(input.IsOver(e.trigLeft.Trigger(*this)) || input.IsOver(e.trigRight.Trigger(*this))))
                continue;
            Mark(i, p);
            UpdateMarker(mTick, dt);
            return;
        }
        WrongClick(p);
    }
    UpdateMarker(mTick, dt);
    UpdateMarker(mCross, dt);
}

// The shift is copied into the marker so that its twin stays put when the pointer later crosses to
// the other copy. The tiny appear value starts the clock, as UpdateMarker advances it only above
// zero.
void CLevel_39_MG::Show(SMarker& marker, const qelmath::Vec3<float>& at)
{
    marker.from = at;
    marker.pos = at;
    marker.shift = mMirror.shift;
    marker.visible = 1;
    marker.appear = 0.0001f;
    // A frame animation starts again; another drawn object has no animation to restart.
    if (auto* anim = dynamic_cast<CSimpleFrameAnim*>(marker.object.Object(*this)))
        anim->Play();
}

void CLevel_39_MG::Mark(int element, const qelmath::Vec3<float>& at)
{
    CPuzzleSound::Play(kFound);
    mElements[static_cast<std::size_t>(element)].found = 1;
    Show(mTick, at);
    mCross.visible = 0;
    // Without a known side there is no bar to choose: the tick is shown but no slot is reserved.
    if (mMirror.side != 0 && mMirror.side != 1)
        return;
    for (int s = 0; s < kCount; ++s)
    {
        SProgress& slot = mSlots[static_cast<std::size_t>(s)];
        const CEntryRef& bar = mMirror.side == 0 ? slot.barLeft : slot.barRight;
        // taken is set at the click and lit on arrival, so a second quick find does not aim at the
        // slot the first tick is still flying to.
        if (slot.taken || slot.lit || !bar.Get<qelgame::CBaseGeometryObject>(*this))
            continue;
        mTick.to = PositionOf(bar);
        mTick.flying = 1;
        mTick.t = 0.0f;
        // There is only one tick. If it was still in flight, its slot is lit now, before target is
        // overwritten; otherwise that slot would stay taken but dark.
        if (mTick.target >= 0)
            mSlots[static_cast<std::size_t>(mTick.target)].lit = 1;
        mTick.target = s;
        slot.taken = 1;
        // Slots are handed out in rising order, so taking the last one means none is left.
        if (s == kCount - 1)
            mState = kAllFound;
        return;
    }
}

void CLevel_39_MG::WrongClick(const qelmath::Vec3<float>& at)
{
    Show(mCross, at);
    // Only hidden, not cancelled: flying and target are kept, so an unfinished flight goes on
    // unseen and still lights its slot.
    mTick.visible = 0;
    CPuzzleSound::Play(kWrong);
}

void CLevel_39_MG::UpdateMarker(SMarker& marker, float dt)
{
    if (auto* object = marker.object.Get<qelgame::CBaseGeometryObject>(*this))
        object->Update(dt, nullptr);
    // A marker first rests for about 0.67 s, while appear climbs to 1 at 1.5 a second. Then it
    // vanishes, or, if flying, spends about as long again moving while t climbs.
    if (marker.appear > 0.0f)
        marker.appear += kAppearSpeed * dt;
    if (marker.visible && !marker.flying && marker.appear > 1.0f)
    {
        marker.visible = 0;
        marker.appear = 0.0f;
    }
    if (!marker.flying || marker.appear <= 1.0f)
        return;
    marker.t += kFlySpeed * dt;
    if (marker.t > 1.0f)
    {
        // Clamped so that the last position is exactly the slot and not a point beyond it.
        marker.t = 1.0f;
        marker.flying = 0;
        marker.visible = 0;
        if (marker.target >= 0)
            mSlots[static_cast<std::size_t>(marker.target)].lit = 1;
        marker.target = -1;
    }
    const float t = marker.t;
    // Straight-line blend: from x 100 to x 300, a t of 0.25 gives 100 * 0.75 + 300 * 0.25 = 150.
    marker.pos = {marker.from.x * (1.0f - t) + marker.to.x * t, marker.from.y * (1.0f - t) + marker.to.y * t,
                  marker.from.z * (1.0f - t) + marker.to.z * t};
}

void CLevel_39_MG::RenderModel(const CEntryRef& ref)
{
    if (auto* object = ref.Get<qelgame::CBaseGeometryObject>(*this))
        object->Render();
}

void CLevel_39_MG::RenderMarker(SMarker& marker)
{
    auto* object = marker.object.Get<qelgame::CBaseGeometryObject>(*this);
    if (!object || !marker.visible)
        return;
    // The same mark on both copies.
    object->SetPosition3D(marker.pos);
    object->Render();
    // One object is drawn twice by moving it between the calls. It is left at the second spot, so
    // the marker's pos, not the object, holds the true position.
    object->SetPosition3D({marker.pos.x + marker.shift, marker.pos.y, marker.pos.z});
    object->Render();
}

int CLevel_39_MG::RenderObjectHook(SBackObject& entry)
{
    // After the win, or for any other entry, the base class draws as usual and the circles, bars
    // and markers below are no longer drawn.
    if (mFinished || qelcore::StrICmpAscii(entry.NameModel, kCursor) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    for (const SElement& e : mElements)
        if (e.found)
        {
            RenderModel(e.selLeft);
            RenderModel(e.selRight);
        }
    for (const SProgress& slot : mSlots)
        if (slot.lit)
        {
            RenderModel(slot.barLeft);
            RenderModel(slot.barRight);
        }
    RenderMarker(mTick);
    RenderMarker(mCross);
    // The mirrored cursor only while the pointer is over a copy (drawn once; not left behind at
    // the edge of a copy when the pointer goes).
    if (mMirror.over)
        return CBaseLevel::RenderObjectHook(entry);
    return 0;
}
