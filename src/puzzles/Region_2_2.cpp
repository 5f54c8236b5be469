/*
 * Holds back the scene's actions while the map message is up, with OnAction raising and lowering
 * it and ShowHint passing it to the base only if mHints accepts it.
 */
#include "src/puzzles/Region_2_2.h"

#include "engine/base/StringUtil.h"

namespace
{
constexpr const wchar_t* kMap = L"HintMap";
} // namespace

CRegion_2_2::CRegion_2_2() : mHints({{kMap, 400.0f, -250.0f, 2, 8, true}}) {}

int CRegion_2_2::ShowHint(const wchar_t* messageName)
{
    return mHints.Show(mHintWindow, messageName) ? CBaseRegion::ShowHint(messageName) : 0;
}

int CRegion_2_2::OnAction(const wchar_t* name, int runType)
{
    if (runType == ACTION_RUN_QUERY || !name)
        return 1;
    if (qelcore::StrICmpAscii(name, L"a_hint_Map") == 0)
        ShowHint(kMap);
    // The map button closes only its own message: HideHint closes whatever is up.
    if (qelcore::StrICmpAscii(name, L"a_click_BMap") == 0 && mHints.IsUp(*this, kMap))
        HideHint(kMap);
    // Read last, so a map click that has just lowered the message is answered with 1.
    return mHints.IsUp(*this, kMap) ? 0 : 1;
}
