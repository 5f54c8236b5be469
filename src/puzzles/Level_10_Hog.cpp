/*
 * Swaps two tutorial messages, one for the panel and one for using H10Girka, as the item's scene
 * actions arrive. OnAction returns 0 for what the current message blocks, and OnCursorItem runs a
 * scene action when the item is reported while the second message is current.
 */
#include "src/puzzles/Level_10_Hog.h"

#include "engine/base/StringUtil.h"

namespace
{
bool Is(const wchar_t* action, const wchar_t* name)
{
    return qelcore::StrICmpAscii(action, name) == 0;
}

constexpr const wchar_t* kPanel = L"HintPredmPanel";
constexpr const wchar_t* kPush = L"HintPredmPush";
constexpr const wchar_t* kItem = L"H10Girka";
const STutorialGate kPushGate = {L"simple", L"hpush", kItem, L"THP_H10Girka", L"del_hpush_H10Girka"};
} // namespace

CLevel_10_Hog::CLevel_10_Hog()
    : mHints({{kPanel, 0.0f, 0.0f, 0, 8, false, kItem}, {kPush, -330.0f, 80.0f, 0, 8}})
{
}

int CLevel_10_Hog::ShowHint(const wchar_t* messageName)
{
    return mHints.Show(mHintWindow, messageName) ? CBaseLevel::ShowHint(messageName) : 0;
}

int CLevel_10_Hog::OnAction(const wchar_t* name, int runType)
{
    if (runType == ACTION_RUN_QUERY || !name)
        return 1;
    if (Is(name, L"a_HintPredmPanel"))
        ShowHint(kPanel);
    if (Is(name, L"a_on_cursor_H10Girka"))
    {
        HideHint(kPanel);
        ShowHint(kPush);
    }
    if (Is(name, L"a_rehint_panel_H10Girka"))
    {
        HideHint(kPush);
        ShowHint(kPanel);
        // Leaves at once, so this action passes without the blocks below being tested.
        return 1;
    }
    // Under the panel's message this match alone is refused; other actions go on to the next test.
    if (mHints.IsUp(*this, kPanel) && MatchObjectAction(name, L"simple", L"region", L"H10R", L"TR_H10R"))
        return 0;
    if (mHints.IsUp(*this, kPush))
    {
        bool done = false;
        const int result = CTutorialHints::Gate(*this, name, kPushGate, done);
        if (done)
            HideHint(kPush);
        return result;
    }
    return 1;
}

void CLevel_10_Hog::OnCursorItem(const wchar_t* itemName)
{
    // The null test must come first, because a string view cannot be built from a null pointer.
    if (itemName && std::wstring_view(itemName) == kItem && mHints.Message() == kPush && mHintWindow)
        RunSceneAction(L"a_return_hfind_H10Girka_testing2");
    CBaseLevel::OnCursorItem(itemName);
}

int CLevel_10_Hog::RenderObjectHook(SBackObject& entry)
{
    return CTutorialHints::IsUndrawnEntry(entry) ? 0 : CBaseLevel::RenderObjectHook(entry);
}
