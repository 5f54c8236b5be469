/*
 * Runs a puzzle of twelve stones, each shown by a green and a red object that are switched through
 * the scene. BackStart reads the visible greens into mStones; after that UpdatePuzzle turns a
 * left-button release over a stone's trigger into Flip, which changes the picture first and the
 * cell second. Both flags are read from the profile at the start, and a skip or a win clears
 * mActive until the next a_back_start.
 */
#include "src/puzzles/Level_08_MG.h"

#include "engine/base/StringUtil.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const wchar_t* kHidden = L"Model_Name";
constexpr const wchar_t* kDontKnow = L"a_text_dont_know_b8mg";
constexpr const wchar_t* kComplete = L"a_Back_08_MG_complete";
constexpr const wchar_t* kToRed = L"08_Knopka_krasnaya";
constexpr const wchar_t* kToGreen = L"08_Knopka_zelenaya";

// The number is padded to two digits: "S_Red_%.2d" with 3 gives "S_Red_03". A finished name has to
// fit 63 characters and the terminator.
std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CLevel_08_MG::CLevel_08_MG()
{
    // Each link list holds just the stone's own index, so pressing stone 4 changes cell 4 and no
    // other.
    std::vector<std::vector<int>> links;
    for (int s = 0; s < kStones; ++s)
        links.push_back({s});
    mStones.Setup(kStones, std::move(links), {kPattern.begin(), kPattern.end()});
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { mActive = 0; });
}

void CLevel_08_MG::BackStart()
{
    mActive = 0;
    mKnowsPattern = 0;
    // The colours shown are the saved states of the green stones (restored before the start); a
    // stone without a saved state is red. Starting every stone red would let a green stone's first
    // click leave it green and hide a right-looking pattern.
    std::vector<int> cells(kStones, 0);
    for (int s = 0; s < kStones; ++s)
    {
        mTriggers[static_cast<std::size_t>(s)].Bind(*this, Numbered(L"T_Kamen_%.2d", s + 1).c_str());
        int visible = 0;
        if (GetObjectVisibleByName(Numbered(L"S_Green_%.2d", s + 1).c_str(), visible))
            cells[static_cast<std::size_t>(s)] = visible == 1 ? 1 : 0;
    }
    mStones.SetCells(std::move(cells));
    const SLogicInfo& tasks = mCurrentProfile.LogicInfo;
    mActive = tasks.GetSimpleState(L"find", L"B8MGActiveNow") == 1 ? 1 : 0;
    mKnowsPattern = tasks.GetSimpleState(L"find", L"B8MGKnowRight") == 1 ? 1 : 0;
    SetObjectHook(kHidden, 1);
}

void CLevel_08_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    (void)dt;
    if (!mActive || !cursor)
        return;
    CPuzzleInput input(cursor);
    // Every stone is tested: the scan does not stop at a hit.
    for (int s = 0; s < kStones && mActive; ++s)
    {
        if (!input.IsOver(mTriggers[static_cast<std::size_t>(s)].Trigger(*this)))
            continue;
        input.ShowUsable();
        if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
            Flip(s);
    }
}

void CLevel_08_MG::Flip(int stone)
{
    // Read before Press changes the cell: 1 hides the green object and shows both red ones, 0 does
    // the reverse.
    const int was = mStones.Cell(stone);
    const int n = stone + 1;
    VisibleObj(Numbered(L"S_Green_%.2d", n).c_str(), was ? 0 : 1, L"", 0);
    VisibleObj(Numbered(L"S_Red_%.2d", n).c_str(), was, L"", 0);
    VisibleObj(Numbered(L"ten_Red_%.2d", n).c_str(), was, L"", 0);
    CPuzzleSound::Play(was ? kToRed : kToGreen);
    mStones.Press(stone);
    if (!mKnowsPattern)
    {
        // The flip above stays in place; only the win test is left out.
        RunSceneAction(kDontKnow);
        return;
    }
    if (mStones.IsSolved())
    {
        // Clearing the flag also ends the stone loop in UpdatePuzzle, which tests it before each
        // stone.
        mActive = 0;
        WinMiniGame(nullptr, kComplete);
    }
}

int CLevel_08_MG::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kHidden) == 0)
        return 0;
    return CBaseLevel::RenderObjectHook(entry);
}
