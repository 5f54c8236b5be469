/*
 * Lets the player exchange parts within a ring by two clicks and wins when every part is locked.
 * Each ring's CExchangeLock decides places, angles and locks; mParts holds the scene objects with
 * their hover and selected marks, and Pose carries the lock's angles over to the objects.
 * BackStart scrambles the rings, and UpdatePuzzle works only while mState is 1: it advances the
 * turns, then tests for the win, then reads the mouse. The selection is kept both in the lock and
 * in mSelectedRing and mSelectedIndex, which must change together.
 */
#include "src/puzzles/Level_36_MG.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kKey = L"B36_MG";
constexpr const wchar_t* kBacking = L"S_Podlojka";
constexpr float kTwoPi = 6.2831853f;
constexpr float kTurnTime = 0.5f;
// The exchanges of places every start makes in each ring, in order: no part is left in its place.
const std::vector<std::pair<int, int>> kScramble[CLevel_36_MG::kRings] = {
    {{0, 4}, {1, 6}, {2, 7}, {3, 5}}, {{0, 2}, {1, 5}, {3, 4}}, {{0, 1}, {1, 2}}};

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

// Gives the direction's angle in the x z plane, from -pi to pi; Facing turns such an angle back
// into a flat direction of length 1.
float Yaw(const qelmath::Vec3<float>& d)
{
    return std::atan2(d.z, d.x);
}

qelmath::Vec3<float> Facing(float yaw)
{
    return {std::cos(yaw), 0.0f, std::sin(yaw)};
}
} // namespace

CLevel_36_MG::CLevel_36_MG()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_start_mg_b36", [this] { mState = 1; });
    mActions.Add(L"a_skip", [this] { Skip(); });
    for (int r = 0; r < kRings; ++r)
    {
        // The parts exist from construction on, because Part falls back to element 0 for a bad
        // index and that element has to be there even before the first a_back_start.
        mParts[static_cast<std::size_t>(r)].assign(static_cast<std::size_t>(kCount[r]), SPazl{});
        mRings[static_cast<std::size_t>(r)].Setup(kCount[r], {}, kTwoPi / static_cast<float>(kCount[r]),
                                                  kTurnTime, CTween::EEase::Linear);
    }
}

CLevel_36_MG::SPazl& CLevel_36_MG::Part(int ring, int i)
{
    std::vector<SPazl>& parts = mParts[static_cast<std::size_t>(Clamp(ring, kRings))];
    return parts[static_cast<std::size_t>(Clamp(i, static_cast<int>(parts.size())))];
}

void CLevel_36_MG::BackStart()
{
    mState = 0;
    mSelectedIndex = -1;
    mSelectedRing = -1;
    for (int r = 0; r < kRings; ++r)
    {
        const int n = kCount[r];
        const float step = kTwoPi / static_cast<float>(n);
        std::vector<SPazl>& parts = mParts[static_cast<std::size_t>(r)];
        parts.assign(static_cast<std::size_t>(n), SPazl{});
        CExchangeLock& ring = mRings[static_cast<std::size_t>(r)];
        ring.Setup(n, {}, step, kTurnTime, CTween::EEase::Linear);
        for (int i = 0; i < n; ++i)
        {
            SPazl& p = parts[static_cast<std::size_t>(i)];
            // Numbers run on from the ring's first one: part 2 of the middle ring is 5 + 2 = 7, so
            // its model is S_Pazl_07.
            const int number = kFirstNumber[r] + i;
            const std::wstring model = Numbered(L"S_Pazl_%.2d", number);
            const std::wstring highlight = Numbered(L"S_SelPazl_%.2d", number);
            p.model.Bind(*this, model.c_str());
            p.highlight.Bind(*this, highlight.c_str());
            p.trigger.Bind(*this, Numbered(L"T_Pazl_%.2d", number).c_str());
            for (CEntryRef* ref : {&p.model, &p.highlight})
                if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
                {
                    object->SetRender2D(1);
                    (ref == &p.model ? p.modelYaw : p.highlightYaw) = Yaw(object->GetDirection3D());
                }
            if (qelgame::CTriangleObject3D* hit = p.trigger.Trigger(*this))
                p.triggerYaw = Yaw(hit->GetDirection3D());
            // The parts are drawn by the backing's hook only.
            SetEntryVisible(model.c_str(), 0);
            SetEntryVisible(highlight.c_str(), 0);
            // Home angles are evenly spaced: in the outer ring the step is 45 degrees, so part 3
            // is at home at 135.
            ring.SetHomeAngle(i, static_cast<float>(i) * step);
        }
        std::vector<int> pieces(static_cast<std::size_t>(n));
        for (int place = 0; place < n; ++place)
            pieces[static_cast<std::size_t>(place)] = place;
        // The exchanges build on each other: the inner ring goes from 0 1 2 to 1 0 2 and then to 1
        // 2 0, so place 2 ends up with part 0.
        for (const auto& [a, b] : kScramble[r])
            std::swap(pieces[static_cast<std::size_t>(a)], pieces[static_cast<std::size_t>(b)]);
        ring.SetArrangement(pieces);
        // UpdatePuzzle does not pose anything while mState is 0, so the scrambled picture has to
        // be set here to show before play begins.
        for (int i = 0; i < n; ++i)
            Pose(r, i);
    }
    SetObjectHook(kBacking, 1);
    // With this state in the profile, play starts at once, without waiting for a_start_mg_b36.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B36MGActiveNow") == 1)
        mState = 1;
}

void CLevel_36_MG::ClearSelection()
{
    // The locks and the two members are cleared together; if one side kept its selection, the next
    // click would be taken as the second of a pair.
    for (CExchangeLock& ring : mRings)
        ring.ClearSelection();
    mSelectedIndex = -1;
    mSelectedRing = -1;
}

void CLevel_36_MG::Skip()
{
    // The win is not declared here: while mState is 1, UpdatePuzzle finds all parts locked once
    // they have turned home and ends the game as after a normal move.
    RegisterCompletedMiniGame(kKey);
    // A running turn ends at once on its place first, so no part of it is lost; then every loose
    // part turns home the short way.
    ClearSelection();
    for (CExchangeLock& ring : mRings)
        ring.SendHome();
    for (int r = 0; r < kRings; ++r)
        for (int i = 0; i < kCount[r]; ++i)
        {
            Part(r, i).selected = 0;
            Pose(r, i);
        }
}

void CLevel_36_MG::Pose(int ring, int i)
{
    SPazl& p = Part(ring, i);
    // The objects are turned by the distance from home, not by the full angle. Outer part 2 has
    // its home at 90 degrees, so at 135 it is turned by -45, and at home by 0, which gives back
    // the direction stored for it.
    const CExchangeLock& lock = Ring(ring);
    // The part's angle grows clockwise on screen; the objects turn the other way about y.
    const float turn = -(lock.Angle(i) - static_cast<float>(i) * kTwoPi / static_cast<float>(kCount[ring]));
    if (qelgame::CBaseGeometryObject* model = p.model.Object(*this))
        model->SetDirection3D(Facing(p.modelYaw + turn));
    if (qelgame::CBaseGeometryObject* highlight = p.highlight.Object(*this))
        highlight->SetDirection3D(Facing(p.highlightYaw + turn));
    if (qelgame::CTriangleObject3D* hit = p.trigger.Trigger(*this))
        hit->SetDirection3D(Facing(p.triggerYaw + turn));
}

void CLevel_36_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (mState != 1)
        return;
    bool turning = false;
    int inPlace = 0;
    for (int r = 0; r < kRings; ++r)
    {
        CExchangeLock& ring = mRings[static_cast<std::size_t>(r)];
        // Recorded before the ring is updated, to tell parts that stop in this step from those
        // already at rest; a part that stops loses its selected mark.
        std::vector<char> wasTurning(static_cast<std::size_t>(kCount[r]));
        for (int i = 0; i < kCount[r]; ++i)
            wasTurning[static_cast<std::size_t>(i)] = ring.IsMoving(i);
        for (int locked : ring.Update(dt))
        {
            (void)locked;
            CPuzzleSound::Play(L"36_Chasti_zafiksirovalis");
        }
        for (int i = 0; i < kCount[r]; ++i)
        {
            if (wasTurning[static_cast<std::size_t>(i)] && !ring.IsMoving(i))
                Part(r, i).selected = 0;
            Pose(r, i);
            turning = turning || ring.IsMoving(i);
            inPlace += ring.IsLocked(i) ? 1 : 0;
        }
    }
    if (turning)
    {
        // The mouse is not tested during a turn, so a hover mark left from the step before would
        // keep its highlight on screen until the turn ended.
        for (std::vector<SPazl>& parts : mParts)
            for (SPazl& p : parts)
                p.hover = 0;
        return;
    }
    // The rings add up to 8 + 6 + 3 = 17. The test comes after the check for turning, so the last
    // exchange is seen to its end.
    if (inPlace == kParts)
    {
        // Leaving state 1 first stops later updates from calling the win again.
        mState = 0;
        WinMiniGame(kKey, L"a_Back_36_MG_complete");
        return;
    }

    CPuzzleInput input(cursor);
    const bool released = input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp);
    for (int r = 0; r < kRings; ++r)
    {
        CExchangeLock& ring = mRings[static_cast<std::size_t>(r)];
        for (int i = 0; i < kCount[r]; ++i)
        {
            SPazl& p = Part(r, i);
            p.hover = 0;
            // With a selection only the other loose parts of its ring answer.
            const bool candidate =
                mSelectedRing < 0 || (mSelectedRing == kRingNumber[r] && mSelectedIndex != i);
            // Locked parts do not answer, so a part that has come home can be neither selected nor
            // exchanged again.
            if (!candidate || ring.IsLocked(i) || !input.HasCursor() ||
                !input.IsOver(p.trigger.Trigger(*this)))
                continue;
            p.hover = 1;
            input.ShowUsable();
            if (!released)
                continue;
            if (mSelectedRing < 0)
            {
                // Select takes a place, not a part, so the part is looked up first: at the start
                // inner part 0 stands on place 2. Any answer other than Selected leaves the
                // members untouched, in step with the lock.
                if (ring.Select(ring.PlaceOf(i)) != CExchangeLock::ESelect::Selected)
                    continue;
                CPuzzleSound::Play(L"36_Klikaem_po_chasti");
                mSelectedIndex = i;
                // Stored as the ring's number, 3 to 1, not as the loop index, so comparisons have
                // to go through kRingNumber.
                mSelectedRing = kRingNumber[r];
                p.selected = 1;
                p.hover = 0;
                return;
            }
            if (ring.Select(ring.PlaceOf(i)) != CExchangeLock::ESelect::Exchanged)
                continue;
            CPuzzleSound::Play(L"36_Chasti_menyayutsya_mestami");
            p.hover = 0;
            // The first part was marked by its own click, so both now carry the mark while they
            // turn, and each loses it when it stops.
            p.selected = 1;
            mSelectedIndex = -1;
            mSelectedRing = -1;
            return;
        }
    }
}

void CLevel_36_MG::DrawPart(int ring, int i)
{
    SPazl& p = Part(ring, i);
    auto* model = p.model.Get<qelgame::CStaticObject3D>(*this);
    if (model)
    {
        model->Render();
        // The selected mark comes first, so a part that has it shows no lock glow until the mark
        // is cleared.
        if (p.selected)
            model->RenderShadow(0.0f, 0.0f, 0.5f);
        else if (Ring(ring).IsLocked(i))
            model->RenderAsOverlay(0.5f);
    }
    if (p.hover)
        if (auto* highlight = p.highlight.Get<qelgame::CStaticObject3D>(*this))
            highlight->Render();
}

int CLevel_36_MG::RenderObjectHook(SBackObject& entry)
{
    // The base handles the entry first, so the parts are drawn after their backing.
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kBacking) != 0)
        return result;
    // Turning parts under resting ones, hovered ones on top; each pass inner ring first.
    for (int pass = 0; pass < 3; ++pass)
        for (int r = kRings - 1; r >= 0; --r)
            for (int i = 0; i < static_cast<int>(mParts[static_cast<std::size_t>(r)].size()); ++i)
            {
                const bool turning = Ring(r).IsMoving(i);
                // A hovered part at rest is drawn in pass 1 and again in pass 2, so that a
                // neighbour drawn later in pass 1 does not cover its highlight.
                const bool draw = pass == 0 ? turning : pass == 1 ? !turning : Part(r, i).hover != 0;
                if (draw)
                    DrawPart(r, i);
            }
    return result;
}
