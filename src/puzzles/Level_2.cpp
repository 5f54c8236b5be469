/*
 * Shows the hint for the hidden-object scene and, while it is up, lets the tutorial gate decide
 * the result of each action and report when the step is done.
 */
#include "src/puzzles/Level_2.h"

#include "engine/base/StringUtil.h"

namespace
{
constexpr const wchar_t* kHogScene = L"HintHogScene";
const STutorialGate kHogGate = {L"simple", L"hog", L"B2", L"TH_B2", L"mc_hog_B2"};
} // namespace

CLevel_2::CLevel_2() : mHints({{kHogScene, -90.0f, 10.0f, 0, 8}}) {}

int CLevel_2::ShowHint(const wchar_t* messageName)
{
    return mHints.Show(mHintWindow, messageName) ? CBaseLevel::ShowHint(messageName) : 0;
}

int CLevel_2::OnAction(const wchar_t* name, int runType)
{
    // A query or a null name leaves before the gate, so merely asking cannot end the hint.
    if (runType == ACTION_RUN_QUERY || !name)
        return 1;
    if (qelcore::StrICmpAscii(name, L"a_hint_HogScene") == 0)
        ShowHint(kHogScene);
    if (!mHints.IsUp(*this, kHogScene))
        return 1;
    bool done = false;
    const int result = CTutorialHints::Gate(*this, name, kHogGate, done);
    if (done)
    {
        HideHint(kHogScene);
        RunSceneAction(L"a_hint_HogScene_done");
    }
    return result;
}
