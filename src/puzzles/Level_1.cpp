/*
 * Steers the tutorial of the first level: OnAction both raises the hint messages and decides, by
 * returning 1 or 0, whether an action may go on. An action is run past the gated steps in table
 * order and then past the hint button's message; the first gated message that is up settles the
 * answer. Independently, UpdatePuzzle counts the time since a_back_start and opens the difficulty
 * menu.
 */
#include "src/puzzles/Level_1.h"

#include "engine/base/StringUtil.h"
#include "src/interface/GamePanel.h"
#include "src/interface/SelectDifficultyMenu.h"
#include "src/playerdata/UserProfile.h"

#include <algorithm>

namespace
{
bool Is(const wchar_t* action, const wchar_t* name)
{
    return qelcore::StrICmpAscii(action, name) == 0;
}

// Ties the action that raises a message to the gate that answers while this message is up.
struct SStep
{
    const wchar_t* trigger;
    const wchar_t* message;
    STutorialGate gate;
};

// The gated steps, in the order they are tested.
const SStep kSteps[] = {
    {L"a_hint_Man", L"HintDialog_Tutorial", {L"simple", L"lupa", L"B1Man", L"TL_B1Man", L"del_lupa_B1Man"}},
    {L"a_hint_Door", L"HintDoor", {L"simple", L"mouse", L"B1Door", L"TM_B1Door", L"del_mouse_B1Door"}},
    {L"a_hint_Region", L"HintRegion", {L"simple", L"region", L"B1R1", L"TR_B1R1", L"mc_region_B1R1"}},
};

constexpr const wchar_t* kHintHint = L"HintHint";
// The difficulty is asked for in the first frame after this time of a visit.
constexpr float kAskAfter = 0.1f;
constexpr float kAskBefore = 5.0f;
constexpr float kTimerCap = 10.0f;
} // namespace

CLevel_1::CLevel_1()
    : mHints({{L"HintDialog_Tutorial", -190.0f, -25.0f, 0, 8},
              {L"HintDoor", 80.0f, -100.0f, 2, 8},
              {L"HintRegion", 90.0f, -80.0f, 2, 8},
              {kHintHint, 390.0f, -307.0f, 2, 8, true}})
{
}

int CLevel_1::ShowHint(const wchar_t* messageName)
{
    // The base shows the message only if mHints accepts it; otherwise the result is 0.
    return mHints.Show(mHintWindow, messageName) ? CBaseLevel::ShowHint(messageName) : 0;
}

int CLevel_1::OnAction(const wchar_t* name, int runType)
{
    if (runType == ACTION_RUN_QUERY || !name)
        return 1;
    if (Is(name, L"a_back_start"))
        mStartTimer = 0.0f;
    for (const SStep& step : kSteps)
    {
        // Shown before the IsUp test, so the raising action can itself meet the gate of its own
        // message.
        if (Is(name, step.trigger))
            ShowHint(step.message);
        if (mHints.IsUp(*this, step.message))
        {
            bool done = false;
            const int result = CTutorialHints::Gate(*this, name, step.gate, done);
            if (done)
                HideHint(step.message);
            return result;
        }
    }
    // Reached only while no gated message is up, since the loop returns otherwise.
    if (Is(name, L"a_hint_Hint"))
    {
        ShowHint(kHintHint);
        if (mGamePanel)
            mGamePanel->SetHintReady();
    }
    if (Is(name, L"a_end_HintHint"))
    {
        RunSceneAction(L"a_done_HintHint");
        HideHint(kHintHint);
    }
    // Nothing passes while the hint button's message waits for the button.
    return mHints.IsUp(*this, kHintHint) ? 0 : 1;
}

void CLevel_1::UpdatePuzzle(float dt, qelgame::CMouseCursor*)
{
    mStartTimer += dt;
    if (mStartTimer > kAskAfter && mStartTimer < kAskBefore)
    {
        // Moving the timer to 10 takes it out of the 0.1 to 5 second window, so the question is
        // decided once until a_back_start resets it, whether or not the menu opens.
        mStartTimer = kTimerCap;
        if (mCurrentProfile.Difficulty == 0 && mSelectDifficultyMenu)
            mSelectDifficultyMenu->Show();
    }
    mStartTimer = std::min(mStartTimer, kTimerCap);
}
