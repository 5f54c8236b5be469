/*
 * Runs a one-line drawing over a graph of buttons and segments, together with the fades that show
 * it. Player clicks from Input and scripted steps from PutWin both go through Press, which lets
 * mTrace accept or refuse the move and then sets target alphas. Fade moves the alphas toward those
 * targets on each update, and the hooks of two anchor entries draw the groups. Buttons are
 * numbered from 1 here but from 0 as nodes of mTrace and as members of mButtons, so indices shift
 * by one between them.
 */
#include "src/puzzles/Level_17_MG.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kKey = L"B17_MG";
constexpr const wchar_t* kSegmentAnchor = L"S_Segment_1T16";
constexpr const wchar_t* kResetAnchor = L"S_Reset";
constexpr const wchar_t* kTimer = L"Back_17_MG_a_start_timer";
constexpr float kFadeSpeed = 4.0f;

// After the win the line goes out in waves from the middle outward; past the last the fade ends.
struct SWave
{
    float after;
    std::vector<int> segments;
};
// Numbers are indices into kSegmentEnds, and each of the 32 stands in exactly one wave; one left
// out would stay lit after the win.
const SWave kWaves[] = {
    {2.2f, {14, 15, 16, 18}},
    {2.6f, {6, 9, 12, 13, 17, 19, 22, 24}},
    {2.8f, {2, 3, 10, 11, 20, 21, 26, 27}},
    {3.0f, {0, 1, 7, 8, 23, 25, 30, 31}},
    {3.2f, {4, 5, 28, 29}},
};
constexpr float kFinalFadeEnd = 3.2f;

// The precision in %.2d pads to two digits, so 3 becomes 03. Formats with a single number ignore
// b, as surplus arguments are dropped.
std::wstring Format(const wchar_t* format, int a, int b = 0)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, a, b);
    return text;
}
} // namespace

CLevel_17_MG::CLevel_17_MG()
{
    std::vector<std::pair<int, int>> edges;
    // Edges keep the order of kSegmentEnds, so an edge index of mTrace is also the segment's index
    // in mSegments.
    for (const auto& ends : kSegmentEnds)
        edges.emplace_back(ends[0] - 1, ends[1] - 1);
    mTrace.Setup(kButtons, std::move(edges), CPathTrace::EGoal::Edges, false);
    mButtons.members.resize(kButtons);
    mSegments.members.resize(kSegments);
    mReset.members.resize(1);

    mActions.Add(L"Back_17_MG_put_win", [this] { PutWin(); });
    mActions.Add(L"Back_17_MG_a_start_minigame", [this] { mGameOn = 1; });
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
}

void CLevel_17_MG::SGroup::Clear()
{
    selected = -1;
    timer = 0.0f;
    for (SMember& m : members)
        m.alpha = m.target = 0.0f;
}

// A rise is scaled by its target, so it takes a quarter of a second to 1.0 and to 0.2 alike: with
// dt 0.05 the steps are 0.2 and 0.04, five of each. A fall is not scaled. The member at index
// except may rise but does not fall, which keeps the selected button lit after the cursor has left
// it.
void CLevel_17_MG::SGroup::Fade(float dt, int except)
{
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        SMember& m = members[i];
        if (m.target > m.alpha)
            m.alpha = std::min(m.target, m.alpha + kFadeSpeed * dt * m.target);
        else if (static_cast<int>(i) != except)
            m.alpha = std::max(m.target, m.alpha - kFadeSpeed * dt);
    }
}

// An index out of range yields a blank member; it is static, so the returned reference stays
// valid.
const CLevel_17_MG::SMember& CLevel_17_MG::Member(const SGroup& group, int i)
{
    static const SMember kNone{};
    return i >= 0 && i < static_cast<int>(group.members.size()) ? group.members[static_cast<std::size_t>(i)]
                                                                : kNone;
}

void CLevel_17_MG::BackStart()
{
    SetObjectHook(kSegmentAnchor, 1);
    SetObjectHook(kResetAnchor, 1);
    mFirstClick = 1;
    mAutoStep = 0;
    mArmed = 0;
    mGameOn = 0;
    mAutoMode = 0;
    mFinalFade = 0;
    mTrace.Reset();

    // The highlights and the segments are drawn by the anchors' hooks only.
    SMember& reset = mReset.members[0];
    reset.model.Bind(*this, L"S_ResetSel");
    reset.hit.Bind(*this, L"TM_B17MGResetSel");
    SetEntryVisible(L"S_ResetSel", 0);
    mReset.Clear();
    mButtons.Clear();
    for (int k = 0; k < kButtons; ++k)
    {
        SMember& b = mButtons.members[static_cast<std::size_t>(k)];
        const std::wstring model = Format(L"S_SelKnopka_%.2d", k + 1);
        b.model.Bind(*this, model.c_str());
        b.hit.Bind(*this, Format(L"T_Knopka_%.2d", k + 1).c_str());
        SetEntryVisible(model.c_str(), 0);
    }
    mSegments.Clear();
    for (int n = 0; n < kSegments; ++n)
    {
        const std::wstring model = Format(L"S_Segment_%dT%d", kSegmentEnds[n][0], kSegmentEnds[n][1]);
        mSegments.members[static_cast<std::size_t>(n)].model.Bind(*this, model.c_str());
        // The anchor's own entry stays shown, since its hook draws the whole group.
        if (qelcore::StrICmpAscii(model.c_str(), kSegmentAnchor) != 0)
            SetEntryVisible(model.c_str(), 0);
    }
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B18MG_in_work") == 1)
        mGameOn = 1;
}

void CLevel_17_MG::Skip()
{
    // Registered ahead of the early return, so a refused second skip still counts as completion.
    RegisterCompletedMiniGame(kKey);
    // A second skip while the scripts draw, or one after the win, would start a second timer chain
    // that draws the line again (and wins again) over the first.
    if (mAutoMode || mTrace.IsComplete())
        return;
    mButtons.Clear();
    mSegments.Clear();
    mTrace.Reset();
    mArmed = 0;
    mAutoMode = 1;
    RunSceneAction(kTimer);
}

// One link of the skip's chain: press a button, then run the timer action again. The first of the
// 33 steps merely selects button 1, the other 32 draw one segment each (1 to 16 draws segment 31),
// and the call after them wins.
void CLevel_17_MG::PutWin()
{
    if (mAutoStep >= kAutoSolveSteps)
    {
        Win();
        return;
    }
    Press(kAutoSolve[mAutoStep]);
    ++mAutoStep;
    RunSceneAction(kTimer);
}

// Raising mFirstClick again makes the next button click play the opening sound once more.
void CLevel_17_MG::ClearDrawing()
{
    mButtons.Clear();
    mSegments.Clear();
    mTrace.Reset();
    mFirstClick = 1;
}

void CLevel_17_MG::Press(int button)
{
    const int node = button - 1;
    if (mButtons.selected < 0)
    {
        if (mTrace.Path().empty())
            mTrace.Step(node);
        mButtons.selected = button;
        ShowOpenSegments();
        return;
    }
    // Refused: the selected button itself, one not joined to it, or a segment already drawn.
    if (mTrace.Step(node) != CPathTrace::EStep::Extended)
    {
        CPuzzleSound::Play(L"17_Tuda_nelzya_proiti");
        return;
    }
    // Selection and trace must both be up to date before ShowOpenSegments reads them.
    mButtons.selected = button;
    ShowOpenSegments();
    if (!mAutoMode)
        CPuzzleSound::Play(L"17_Proidena_novaya_poloska");
}

// Drawn segments lit, the free ones at the selected button shown as available, the rest dark.
void CLevel_17_MG::ShowOpenSegments()
{
    for (int n = 0; n < kSegments; ++n)
    {
        SMember& s = mSegments.members[static_cast<std::size_t>(n)];
        const bool atSelected =
            kSegmentEnds[n][0] == mButtons.selected || kSegmentEnds[n][1] == mButtons.selected;
        // The test for a drawn segment comes first, or those at the selected button would dim to
        // 0.2. With button 1 selected on an empty line, segments 20, 23, 27 and 31 become
        // available; after a press on 16, 31 is lit, 28 to 30 are available and the other three go
        // dark.
        s.target = mTrace.IsEdgeUsed(n) ? kLit : atSelected ? kAvailable : 0.0f;
    }
}

void CLevel_17_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (cursor && mGameOn && !mAutoMode)
        Input(cursor);
    mButtons.Fade(dt, mButtons.selected > 0 ? mButtons.selected - 1 : -1);
    mSegments.Fade(dt, -1);
    mReset.Fade(dt, -1);
    FinalFade(dt);
}

void CLevel_17_MG::Input(qelgame::CMouseCursor* cursor)
{
    CPuzzleInput input(cursor);
    if (!mArmed)
    {
        // A button still down from the click that opened the scene presses nothing.
        mArmed = input.IsButton(CPuzzleInput::kLeft, 0) ? 1 : 0;
        return;
    }
    const bool released = input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp);
    for (int k = 0; k < kButtons; ++k)
    {
        SMember& b = mButtons.members[static_cast<std::size_t>(k)];
        if (!input.IsOver(b.hit.Trigger(*this)))
        {
            b.target = 0.0f;
            continue;
        }
        input.ShowUsable();
        b.target = kLit;
        if (!released)
            continue;
        Press(k + 1);
        if (mFirstClick)
        {
            CPuzzleSound::Play(L"17_Klikaem_po_pervoi_fishke");
            mFirstClick = 0;
        }
    }
    SMember& reset = mReset.members[0];
    if (input.IsOver(reset.hit.Trigger(*this)))
    {
        input.ShowUsable();
        reset.target = kLit;
        if (released)
        {
            ClearDrawing();
            CPuzzleSound::Play(L"17_Klikaem_po_knopke_sbrosa");
        }
    }
    else
        reset.target = 0.0f;
    // Win clears mGameOn, which stops UpdatePuzzle from calling Input, so a complete line does not
    // win again on the next step.
    if (mTrace.IsComplete())
        Win();
}

void CLevel_17_MG::FinalFade(float dt)
{
    if (!mFinalFade)
        return;
    mSegments.timer += dt;
    // Waves already past just get their zero again: at 2.7 seconds the first two, twelve segments,
    // are going dark.
    for (const SWave& wave : kWaves)
        if (mSegments.timer > wave.after)
            for (int n : wave.segments)
                mSegments.members[static_cast<std::size_t>(n)].target = 0.0f;
    // The limit equals the last wave's time and the waves are applied first, so the step that ends
    // the fade has already darkened that wave.
    if (mSegments.timer > kFinalFadeEnd)
        mFinalFade = 0;
}

void CLevel_17_MG::Win()
{
    mAutoStep = 0;
    mArmed = 0;
    mGameOn = 0;
    mFinalFade = 1;
    mSegments.timer = 0.0f;
    // The button highlights vanish at once, while the segments keep their alphas for the waves.
    mButtons.Clear();
    WinMiniGame(kKey, L"Back_17_MG_a_start_final_effect");
}

void CLevel_17_MG::DrawGroup(const SGroup& group)
{
    for (const SMember& m : group.members)
    {
        qelgame::CBaseGeometryObject* model = m.model.Object(*this);
        // A look faded out draws nothing.
        if (!model || m.alpha <= 0.0f)
            continue;
        model->SetAlpha(m.alpha);
        model->Render();
    }
}

int CLevel_17_MG::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kSegmentAnchor) == 0)
    {
        // The anchor is one of the segments: the group draws it with its alpha.
        DrawGroup(mSegments);
        // Leaves out the base call, so the anchor segment is not handed on after its group has
        // drawn it; the reset anchor below does go on to the base.
        return 1;
    }
    if (qelcore::StrICmpAscii(entry.NameModel, kResetAnchor) == 0)
    {
        DrawGroup(mButtons);
        DrawGroup(mReset);
    }
    return CBaseLevel::RenderObjectHook(entry);
}
