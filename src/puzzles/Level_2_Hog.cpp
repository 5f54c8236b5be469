/*
 * Runs four tutorial messages off the scene's actions. OnAction opens a message when its action
 * arrives, and while one is up that message's gate decides what the scene is told. ShowHint asks
 * the hint table before the base class, Gate closes a finished message and can open the next one,
 * and UpdatePuzzle times the red words' message and closes it on a click.
 */
#include "src/puzzles/Level_2_Hog.h"

#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/platform/InputSystem.h"

namespace
{
bool Is(const wchar_t* action, const wchar_t* name)
{
    return qelcore::StrICmpAscii(action, name) == 0;
}

constexpr const wchar_t* kSpisok = L"HintHogSpisok";
constexpr const wchar_t* kRed = L"HintRed";
constexpr const wchar_t* kNoj = L"HintNoj";
constexpr const wchar_t* kNojPush = L"HintNojPush";
constexpr const wchar_t* kKnife = L"H2Noj";
// Clicks before this time of the red words' message do not close it.
constexpr float kRedDeaf = 1.0f;

const STutorialGate kSpisokGate = {L"complex", L"hog", L"PlastikCard", L"THK_PlastikCard_03",
                                   L"del_THK_PlastikCard_03"};
const STutorialGate kNojGate = {L"simple", L"sfind", kKnife, L"TSF_H2Noj", L"del_sfind_H2Noj"};
const STutorialGate kNojPushGate = {L"simple", L"spush", kKnife, L"TSP_H2Noj", L"del_spush_H2Noj"};
} // namespace

CLevel_2_Hog::CLevel_2_Hog()
    : mHints({{kSpisok, -270.0f, 270.0f, 0, 0},
              {kRed, -215.0f, -330.0f, 0, 8, true},
              {kNoj, -260.0f, 90.0f, 0, 0},
              {kNojPush, 340.0f, -140.0f, 2, 8}})
{
}

int CLevel_2_Hog::ShowHint(const wchar_t* messageName)
{
    return mHints.Show(mHintWindow, messageName) ? CBaseLevel::ShowHint(messageName) : 0;
}

// The gate's answer is returned even on the call that completes the step, after the messages have
// been swapped.
int CLevel_2_Hog::Gate(const wchar_t* name, const wchar_t* message, const STutorialGate& gate,
                       const wchar_t* next)
{
    bool done = false;
    const int result = CTutorialHints::Gate(*this, name, gate, done);
    if (done)
    {
        HideHint(message);
        if (next)
            ShowHint(next);
    }
    return result;
}

int CLevel_2_Hog::OnAction(const wchar_t* name, int runType)
{
    // A query must leave the messages and the timer alone, so it is answered before any name is
    // compared.
    if (runType == ACTION_RUN_QUERY || !name)
        return 1;
    if (Is(name, L"a_back_start"))
    {
        mRedTimer = 0.0f;
        SetObjectHook(L"Model_Name", 1);
    }
    if (Is(name, L"a_rehint_panel_H2Noj"))
    {
        HideHint(kNojPush);
        ShowHint(kNoj);
    }
    if (Is(name, L"a_HintNoj"))
        ShowHint(kNoj);
    if (Is(name, L"a_HintHogSpisok"))
        ShowHint(kSpisok);
    // Checked before a_HintRed, so the red words' message cannot open while the word list's
    // message is up.
    if (mHints.IsUp(*this, kSpisok))
        return Gate(name, kSpisok, kSpisokGate, nullptr);
    if (Is(name, L"a_HintRed"))
    {
        ShowHint(kRed);
        mRedTimer = 0.0f;
    }
    // Also reached by the a_HintRed that has just opened the message, so that action gets 0 too.
    if (mHints.IsUp(*this, kRed))
        return 0;
    if (mHints.IsUp(*this, kNoj))
        return Gate(name, kNoj, kNojGate, kNojPush);
    if (mHints.IsUp(*this, kNojPush))
        return Gate(name, kNojPush, kNojPushGate, nullptr);
    return 1;
}

void CLevel_2_Hog::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (!mHints.IsUp(*this, kRed))
        return;
    mRedTimer += dt;
    qelcore::CInputSystem* input = mGameCore ? mGameCore->GetInput() : nullptr;
    if (cursor && input && mRedTimer > kRedDeaf && input->IsButton(0, 1))
    {
        // Hidden before the action runs, because OnAction answers 0 as long as this message is up.
        HideHint(kRed);
        RunSceneAction(L"a_end_hint_red_hog2");
    }
}

void CLevel_2_Hog::OnCursorItem(const wchar_t* itemName)
{
    // The null test comes first because a wstring_view must not be built from null. Unlike Is,
    // this compare is case-sensitive.
    if (itemName && std::wstring_view(itemName) == kKnife && mHints.Message() == kNoj && mHintWindow)
    {
        RunSceneAction(L"a_clear_Noj_from_cursor");
        HideHint(kNoj);
    }
    CBaseLevel::OnCursorItem(itemName);
}

int CLevel_2_Hog::RenderObjectHook(SBackObject& entry)
{
    return CTutorialHints::IsUndrawnEntry(entry) ? 0 : CBaseLevel::RenderObjectHook(entry);
}
