/*
 * Runs a puzzle in which three vertebrae step round a ring of four positions until all of them
 * rest at the centre. BackStart binds the scene objects, records positions and offsets and sets
 * the starting row; Activate then makes the puzzle live and gives the drawing to one hooked entry.
 * Each frame UpdatePuzzle passes every vertebra through Step, which turns a click into a new
 * target index and carries the tween on, and then tests for the win. mActive decides whether the
 * cursor is read and whether a win counts.
 */
#include "src/puzzles/Region_37_1.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Activate hooks this entry and RenderObjectHook compares against it. It is also the first
// vertebra's own model, which is why Activate hides only the second and third.
constexpr const wchar_t* kHooked = L"S_Pozvonok_01";
constexpr const wchar_t* kFinal = L"a_final_b37r1";
constexpr const wchar_t* kClick = L"37_Klikaem_po_chasti_hrebta";
constexpr float kGlowSpeed = 3.0f;
constexpr float kMoveTime = 1.0f;
// Left and right positions by vertebra; the centre is where the scene puts it.
const CRegion_37_1::Point kLeft[CRegion_37_1::kVertebrae] = {{-87, 0, 20}, {-77, 0, -54}, {-61, 0, -132}};
const CRegion_37_1::Point kRight[CRegion_37_1::kVertebrae] = {{66, 0, 25}, {64, 0, -53}, {61, 0, -129}};

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CRegion_37_1::CRegion_37_1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_activate_mg_b37r1", [this] { Activate(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
}

void CRegion_37_1::BackStart()
{
    for (int i = 0; i < kVertebrae; ++i)
    {
        SPozvonok& v = mVertebrae[static_cast<std::size_t>(i)];
        const std::wstring model = Numbered(L"S_Pozvonok_%.2d", i + 1);
        const std::wstring glow = Numbered(L"S_Sel_%.2d", i + 1);
        v.model.Bind(*this, model.c_str());
        v.glowPart.Bind(*this, glow.c_str());
        v.trigger.Bind(*this, Numbered(L"TM_B37R1Pozvonok%d", i + 1).c_str());
        // The start has put every object back where the scene file has it.
        const qelgame::CBaseGeometryObject* object = v.model.Object(*this);
        // Read before Put moves the model further down, because this position becomes the centre
        // from which both offsets are measured.
        const Point centre = object ? object->GetPosition3D() : Point{0.0f, 0.0f, 0.0f};
        // The centre stands at both odd indexes, so adding one to the index swings the vertebra
        // there and back without a direction flag.
        v.positions = {kLeft[i], centre, kRight[i], centre};
        const qelgame::CBaseGeometryObject* glowObject = v.glowPart.Object(*this);
        v.glowOffset = glowObject ? glowObject->GetPosition3D() - centre : Point{0.0f, 0.0f, 0.0f};
        const qelgame::CTriangleObject3D* trigger = v.trigger.Trigger(*this);
        v.triggerOffset = trigger ? trigger->GetPosition3D() - centre : Point{0.0f, 0.0f, 0.0f};
        // Vertebra 0 gets -1 and moves alone; 1 carries 0 along, and 2 carries 1.
        v.linked = i - 1;
        v.index = v.fromIndex = kStart[static_cast<std::size_t>(i)];
        v.move.Set(1.0f);
        v.glow = 0.0f;
        Put(v, v.positions[static_cast<std::size_t>(v.index)]);
        // The glows are drawn by the hook only, at their level.
        SetEntryVisible(glow.c_str(), 0);
    }
    mActive = 0;
    // With this state at 1 the puzzle is live straight after a start, although the row is back at
    // kStart.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B37R1ActiveMG") == 1)
        Activate();
}

void CRegion_37_1::Activate()
{
    SetObjectHook(kHooked, 1);
    // The hooked entry draws all three from now on.
    for (int i = 2; i <= kVertebrae; ++i)
        SetEntryVisible(Numbered(L"S_Pozvonok_%.2d", i).c_str(), 0);
    mActive = 1;
}

void CRegion_37_1::Skip()
{
    // A vertebra already at the centre also gets a full move, from centre to centre, so the row
    // counts as straight only once those tweens end. mActive stays as it is: the win still comes
    // from UpdatePuzzle.
    for (SPozvonok& v : mVertebrae)
        StartMove(v, 1);
}

CRegion_37_1::Point CRegion_37_1::GetPosition(int v) const
{
    const qelgame::CBaseGeometryObject* object = GetVertebra(v).model.Object(*this);
    return object ? object->GetPosition3D() : Point{0.0f, 0.0f, 0.0f};
}

void CRegion_37_1::Put(SPozvonok& v, const Point& p)
{
    if (qelgame::CBaseGeometryObject* model = v.model.Object(*this))
        model->SetPosition3D(p);
    if (qelgame::CBaseGeometryObject* glow = v.glowPart.Object(*this))
        glow->SetPosition3D(p + v.glowOffset);
    if (qelgame::CTriangleObject3D* trigger = v.trigger.Trigger(*this))
        trigger->SetPosition3D(p + v.triggerOffset);
}

void CRegion_37_1::StartMove(SPozvonok& v, int to)
{
    // A move under way starts again from where it was heading.
    v.fromIndex = v.index;
    // Overwritten only after fromIndex has taken the old value; the other way round the move would
    // start and end at the same place.
    v.index = to;
    v.move.Start(0.0f, 1.0f, kMoveTime, CTween::EEase::Cosine);
}

void CRegion_37_1::Advance(SPozvonok& v)
{
    StartMove(v, (v.index + 1) % 4);
}

void CRegion_37_1::Step(SPozvonok& v, float dt, qelgame::CMouseCursor* cursor)
{
    const CPuzzleInput input(cursor);
    if (input.HasCursor() && input.IsOver(v.trigger.Trigger(*this)))
    {
        input.ShowUsable();
        // At 3 per second a full glow takes a third of a second to build up, and as long to fade.
        v.glow = std::min(1.0f, v.glow + kGlowSpeed * dt);
        if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
        {
            CPuzzleSound::Play(kClick);
            Advance(v);
            // Only one link is followed, so a click moves two vertebrae at most. From kStart {2,
            // 0, 2} a click on the last gives {2, 1, 3} and one on the first {3, 1, 3}, all odd
            // and so solved. The linked one has had its Step this frame already and starts to move
            // on the next.
            if (v.linked >= 0)
                Advance(mVertebrae[static_cast<std::size_t>(v.linked)]);
        }
    }
    else
        v.glow = std::max(0.0f, v.glow - kGlowSpeed * dt);
    if (!v.move.IsRunning())
        return;
    const float e = v.move.Advance(dt);
    const Point& from = v.positions[static_cast<std::size_t>(v.fromIndex)];
    const Point& to = v.positions[static_cast<std::size_t>(v.index)];
    // The last frame uses the target itself, so the resting position does not depend on the eased
    // value.
    Put(v, v.move.IsRunning() ? from + (to - from) * e : to);
}

bool CRegion_37_1::IsStraight() const
{
    // Indexes 1 and 3 are both the centre. A vertebra still on its way there does not count,
    // although its index is already odd.
    return std::all_of(mVertebrae.begin(), mVertebrae.end(),
                       [](const SPozvonok& v) { return !v.move.IsRunning() && v.index % 2 == 1; });
}

void CRegion_37_1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // Moves and glows go on while the puzzle is not live; only the cursor is withheld.
    for (SPozvonok& v : mVertebrae)
        Step(v, dt, mActive ? cursor : nullptr);
    if (mActive && IsStraight())
    {
        // Cleared before the action runs, so that a row which stays straight does not run it again
        // on the next frame.
        mActive = 0;
        RunSceneAction(kFinal);
    }
}

int CRegion_37_1::RenderObjectHook(SBackObject& entry)
{
    // The hooked entry does not reach the base class: its model is drawn in the loop below, with
    // the other two.
    if (qelcore::StrICmpAscii(entry.NameModel, kHooked) != 0)
        return CBaseRegion::RenderObjectHook(entry);
    for (SPozvonok& v : mVertebrae)
    {
        if (auto* model = v.model.Get<qelgame::CStaticObject3D>(*this))
            model->Render();
        auto* glow = v.glowPart.Get<qelgame::CStaticObject3D>(*this);
        if (glow && v.glow > 0.0f)
        {
            glow->SetAlpha(v.glow);
            glow->Render();
        }
    }
    return 0;
}
