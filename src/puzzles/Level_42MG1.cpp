/*
 * Clicks flip cells in mCells, each button's state mirrors its cell, and a match with kPattern
 * ends the puzzle. BackStart has to run first, because it binds the parts and triggers and sets up
 * the cells. UpdatePuzzle then handles hover and clicks for as long as mActive is set. Drawing
 * goes through the hook on the board, which picks a model for each button from its state alone.
 */
#include "src/puzzles/Level_42MG1.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const wchar_t* kHooked = L"WS_Back";
constexpr const wchar_t* kComplete = L"a_Back_42MG1_complete";
constexpr const wchar_t* kNoPattern = L"a_show_text_b42mg";
constexpr const wchar_t* kDownSound = L"42_Nazhimaem_na_vinograd_1";
constexpr const wchar_t* kUpSound = L"42_Nazhimaem_na_vinograd_0";

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CLevel_42MG1::CLevel_42MG1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    // The skip runs no completion action here. ShowCells has to follow SetCells, or the buttons
    // would still be drawn in their old states.
    mActions.Add(L"a_skip",
                 [this]
                 {
                     mCells.SetCells({kPattern.begin(), kPattern.end()});
                     ShowCells();
                     mActive = 0;
                 });
    mActions.Add(L"a_start_mg_b42", [this] { mActive = 1; });
}

void CLevel_42MG1::BackStart()
{
    SetObjectHook(kHooked, 1);
    std::vector<std::vector<int>> links;
    for (int i = 0; i < kButtons; ++i)
        links.push_back({i});
    mCells.Setup(kButtons, std::move(links), {kPattern.begin(), kPattern.end()});
    for (int i = 0; i < kButtons; ++i)
    {
        SKnopka& b = mButtons[static_cast<std::size_t>(i)];
        // Names count from 01 and the array from 0, so button 0 is S_B42MGStatKn_01.
        const std::wstring up = Numbered(L"S_B42MGStatKn_%.2d", i + 1);
        const std::wstring down = Numbered(L"S_B42MGNajataKn_%.2d", i + 1);
        b.upPart.Bind(*this, up.c_str());
        b.downPart.Bind(*this, down.c_str());
        b.trigger.Bind(*this, Numbered(L"TM_B42Kn_%.2d", i + 1).c_str());
        b.state = kUp;
        // The hook of the board draws the buttons.
        SetEntryVisible(up.c_str(), 0);
        SetEntryVisible(down.c_str(), 0);
    }
    mActive = 0;
    mPatternKnown = 0;
    const SLogicInfo& tasks = mCurrentProfile.LogicInfo;
    // The profile is asked only here, so a pattern learned later takes effect at the next
    // a_back_start.
    if (tasks.GetSimpleState(L"find", L"B42MGWeKnowRight") == 1)
        mPatternKnown = 1;
    if (tasks.GetSimpleState(L"find", L"B43Lopatka") == 3)
        mActive = 1;
}

int CLevel_42MG1::GetState(int button) const
{
    // 0 is not an EState value, so it marks an index out of range.
    return button >= 0 && button < kButtons ? mButtons[static_cast<std::size_t>(button)].state : 0;
}

void CLevel_42MG1::ShowCells()
{
    for (int i = 0; i < kButtons; ++i)
        mButtons[static_cast<std::size_t>(i)].state = mCells.Cell(i) ? kDown : kUp;
}

// The cell is flipped first and the state read back from it, which keeps the two in step. A
// released button becomes kUp, not kUpHovered, so the click that releases the last wrong button
// can pass MatchesPattern in the same frame.
void CLevel_42MG1::Toggle(SKnopka& button, int index)
{
    mCells.Press(index);
    button.state = mCells.Cell(index) ? kDown : kUp;
    CPuzzleSound::Play(button.state == kDown ? kDownSound : kUpSound);
}

bool CLevel_42MG1::MatchesPattern() const
{
    // An up button still under the cursor does not count as up.
    if (!mCells.IsSolved())
        return false;
    for (const SKnopka& b : mButtons)
        if (b.state == kUpHovered)
            return false;
    return true;
}

void CLevel_42MG1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    (void)dt;
    if (!mActive)
        return;
    const CPuzzleInput input(cursor);
    // mActive is tested before each button, so a completion ends the loop at once.
    for (int i = 0; i < kButtons && mActive; ++i)
    {
        SKnopka& b = mButtons[static_cast<std::size_t>(i)];
        if (!input.IsOver(b.trigger.Trigger(*this)))
        {
            if (b.state == kUpHovered)
                b.state = kUp;
            continue;
        }
        input.ShowUsable();
        if (b.state == kUp)
            b.state = kUpHovered;
        if (!input.Clicked())
            continue;
        Toggle(b, i);
        if (!mPatternKnown)
            RunSceneAction(kNoPattern);
        else if (MatchesPattern())
        {
            // Cleared before the action, so later clicks cannot run the completion again.
            mActive = 0;
            RunSceneAction(kComplete);
        }
    }
}

int CLevel_42MG1::RenderObjectHook(SBackObject& entry)
{
    // The base hook runs for every entry, and its result is returned whether or not the buttons
    // are drawn.
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kHooked) != 0)
        return result;
    for (const SKnopka& b : mButtons)
    {
        const CEntryRef& part = b.state == kDown ? b.downPart : b.upPart;
        if (auto* model = part.Get<qelgame::CStaticObject3D>(*this))
            model->Render();
    }
    return result;
}
