/*
 * Joins cut wires by pairs of clicks: ClickTest finds the half that was hit, and UpdatePuzzle
 * turns it into a selection, a join or a drop. The live flags of both halves and the count mJoined
 * hold the progress, and BackStart rebuilds them from which objects are visible. The skip uses the
 * same Join as the player, so the completion test at the end of UpdatePuzzle serves both.
 */
#include "src/puzzles/Level_47_MG_2.h"

#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kComplete = L"a_Back_47_MG_2_complete";
constexpr const wchar_t* kJoinSound = L"47_Provoda_skruchivayutsya";
constexpr const wchar_t* kFadeIn = L"alpha+_0.5";
constexpr const wchar_t* kFadeOut = L"alpha-_0.5";

// Side 0 means the format takes the wire number only; real sides are 1 and 2. Whole(3) gives
// S_CeliyProvod3 and Half(3, 2) gives S_Provod3-2.
std::wstring Numbered(const wchar_t* format, int wire, int side = 0)
{
    wchar_t text[64];
    if (side)
        std::swprintf(text, 64, format, wire, side);
    else
        std::swprintf(text, 64, format, wire);
    return text;
}

std::wstring Half(int wire, int side)
{
    return Numbered(L"S_Provod%d-%d", wire, side);
}
std::wstring Highlight(int wire, int side)
{
    return Numbered(L"S_SelProvod%d-%d", wire, side);
}
std::wstring Whole(int wire)
{
    return Numbered(L"S_CeliyProvod%d", wire);
}
} // namespace

CLevel_47_MG_2::CLevel_47_MG_2()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
}

void CLevel_47_MG_2::BackStart()
{
    mActive = 1;
    mSelectedSide = mClickedSide = 0;
    mSelectedWire = -1;
    mJoined = 0;
    for (int w = 1; w <= kWires; ++w)
    {
        // Wires count from 1 as in the object names, the arrays from 0.
        SHalf& first = mFirst[static_cast<std::size_t>(w - 1)];
        SHalf& second = mSecond[static_cast<std::size_t>(w - 1)];
        first.trigger.Bind(*this, Numbered(L"T_Provod%d-1", w).c_str());
        second.trigger.Bind(*this, Numbered(L"T_Provod%d-2", w).c_str());
        // The joins are saved: a wire shown whole with its halves gone stays joined, so a return
        // neither asks for halves no longer shown nor counts it again.
        const bool joined = IsVisibleObj(Whole(w).c_str()) && !IsVisibleObj(Half(w, 1).c_str()) &&
                            !IsVisibleObj(Half(w, 2).c_str());
        first.live = second.live = joined ? 0 : 1;
        if (joined)
            ++mJoined;
        else
            SetEntryVisible(Whole(w).c_str(), 0);
        // No highlight is lit at the start of a visit.
        SetEntryVisible(Highlight(w, 1).c_str(), 0);
        SetEntryVisible(Highlight(w, 2).c_str(), 0);
    }
    // Finished on an earlier visit: nothing to do, and no second completion.
    if (mJoined == kWires)
        mActive = 0;
}

// The selection must go first. With wire 5 lit on side 1, Join(1) would clear mSelectedWire,
// Join(5) would then fade side 2, and the highlight on side 1 would stay lit. Wires already joined
// are passed over, so mJoined ends at exactly kWires.
void CLevel_47_MG_2::Skip()
{
    if (mSelectedSide)
        DropSelection();
    for (int w = 1; w <= kWires; ++w)
        if (mFirst[static_cast<std::size_t>(w - 1)].live)
            Join(w);
}

// Besides returning the wire, this records the side: in mSelectedSide when nothing was selected,
// otherwise in mClickedSide. Callers must read the old side before the call if they need it.
int CLevel_47_MG_2::ClickTest(const CPuzzleInput& input)
{
    if (!input.Clicked())
        return -1;
    auto hit = [&](const SHalf& half) { return half.live && input.IsOver(half.trigger.Trigger(*this)); };
    // Where triggers overlap, the higher wire number wins, and with no selection the first half of
    // a wire wins over its second.
    for (int w = kWires; w >= 1; --w)
    {
        const SHalf& first = mFirst[static_cast<std::size_t>(w - 1)];
        const SHalf& second = mSecond[static_cast<std::size_t>(w - 1)];
        if (mSelectedSide == 0)
        {
            if (hit(first))
            {
                mSelectedSide = 1;
                return w;
            }
            if (hit(second))
            {
                mSelectedSide = 2;
                return w;
            }
        }
        else if (mSelectedSide == 1 && hit(second))
        {
            mClickedSide = 2;
            return w;
        }
        else if (mSelectedSide == 2 && hit(first))
        {
            mClickedSide = 1;
            return w;
        }
    }
    return -1;
}

void CLevel_47_MG_2::Select(int wire, int side)
{
    mSelectedWire = wire;
    mSelectedSide = side;
    VisibleObj(Highlight(wire, side).c_str(), 1, kFadeIn, 0);
}

void CLevel_47_MG_2::DropSelection()
{
    if (mSelectedWire >= 1 && mSelectedSide)
        VisibleObj(Highlight(mSelectedWire, mSelectedSide).c_str(), 0, kFadeOut, 0);
    mSelectedSide = 0;
    mSelectedWire = -1;
}

void CLevel_47_MG_2::Join(int wire)
{
    CPuzzleSound::Play(kJoinSound);
    VisibleObj(Whole(wire).c_str(), 1, kFadeIn, 0);
    VisibleObj(Half(wire, 1).c_str(), 0, kFadeOut, 0);
    VisibleObj(Half(wire, 2).c_str(), 0, kFadeOut, 0);
    // The highlight to fade is the selected one. In a skip nothing is selected, so side 2 is
    // taken.
    const int side = mSelectedWire == wire && mSelectedSide ? mSelectedSide : 2;
    VisibleObj(Highlight(wire, side).c_str(), 0, kFadeOut, 0);
    mFirst[static_cast<std::size_t>(wire - 1)].live = 0;
    mSecond[static_cast<std::size_t>(wire - 1)].live = 0;
    ++mJoined;
    mSelectedSide = 0;
    mSelectedWire = -1;
}

void CLevel_47_MG_2::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    (void)dt;
    if (!mActive || !cursor || !mGameCore)
        return;
    const CPuzzleInput input(cursor);
    if (input.IsButton(CPuzzleInput::kRight, CPuzzleInput::kWentDown))
        DropSelection();
    else if (mSelectedSide)
    {
        const int side = mSelectedSide;
        const int wire = ClickTest(input);
        // With wire 3 selected on side 1, a click on side 2 of wire 3 joins it and one on side 2
        // of wire 5 drops the selection. A click on side 1 of any wire gives -1 and leaves the
        // selection as it is.
        if (wire == mSelectedWire && side != mClickedSide)
            Join(wire);
        else if (wire >= 1)
            DropSelection();
    }
    else
    {
        const int wire = ClickTest(input);
        if (wire >= 1)
            Select(wire, mSelectedSide);
    }
    if (mJoined >= kWires)
    {
        // Cleared first, so the completion runs once.
        mActive = 0;
        RunSceneAction(kComplete);
    }
}
