/*
 * Walks the player through a chain of tutorial messages by filtering the scene's actions. OnAction
 * first raises the message an action asks for, then lets the message that is up decide the answer,
 * through a gate for clicking and finding and a plain 0 for the diary. The last message is lowered
 * by OnCursorItem instead, when the key reaches the cursor.
 */
#include "src/puzzles/Region_1_1.h"

#include "engine/base/StringUtil.h"

namespace
{
bool Is(const wchar_t* action, const wchar_t* name)
{
    return qelcore::StrICmpAscii(action, name) == 0;
}

constexpr const wchar_t* kKlik = L"HintKlik";
constexpr const wchar_t* kDnevnik = L"HintDnevnik";
constexpr const wchar_t* kFind = L"HintFind";
constexpr const wchar_t* kKeyPanel = L"HintKeyPanel";
constexpr const wchar_t* kKeyPush = L"HintKeyPush";
constexpr const wchar_t* kKey = L"B1KluchChemodana";

const STutorialGate kKlikGate = {L"simple", L"mouse", L"B1Klatch", L"TM_B1Klatch", L"del_mouse_B1Klatch"};
const STutorialGate kFindGate = {L"simple", L"find", kKey, L"TF_B1KluchChemodana",
                                 L"del_find_B1KluchChemodana"};
} // namespace

CRegion_1_1::CRegion_1_1()
    : mHints({{kKlik, -120.0f, 210.0f, 0, 0},
              {kDnevnik, -380.0f, -270.0f, 0, 8, true},
              {kFind, -120.0f, 210.0f, 0, 0},
              {kKeyPanel, 0.0f, 0.0f, 0, 8, false, kKey},
              {kKeyPush, -70.0f, -10.0f, 0, 8}})
{
}

int CRegion_1_1::ShowHint(const wchar_t* messageName)
{
    return mHints.Show(mHintWindow, messageName) ? CBaseRegion::ShowHint(messageName) : 0;
}

int CRegion_1_1::Gate(const wchar_t* name, const wchar_t* message, const STutorialGate& gate)
{
    bool done = false;
    const int result = CTutorialHints::Gate(*this, name, gate, done);
    // The message goes down only when the shared gate reports its step done; the gate's answer is
    // passed on either way.
    if (done)
        HideHint(message);
    return result;
}

int CRegion_1_1::OnAction(const wchar_t* name, int runType)
{
    if (runType == ACTION_RUN_QUERY || !name)
        return 1;
    if (Is(name, L"a_hint_Klik"))
        ShowHint(kKlik);
    // Tested after the show above, so the action that raises the message already meets its gate.
    // Returning here also keeps the later a_hint_ actions from raising another message meanwhile.
    if (mHints.IsUp(*this, kKlik))
        return Gate(name, kKlik, kKlikGate);
    if (Is(name, L"a_hint_Dnevnik"))
        ShowHint(kDnevnik);
    // The diary button closes only its own message: HideHint closes whatever is up.
    if (Is(name, L"a_click_BDnevnik") && mHints.IsUp(*this, kDnevnik))
        HideHint(kDnevnik);
    // The diary click has lowered its message by now, so that click itself gets through.
    if (mHints.IsUp(*this, kDnevnik))
        return 0;
    if (Is(name, L"a_hint_Find"))
        ShowHint(kFind);
    if (mHints.IsUp(*this, kFind))
        return Gate(name, kFind, kFindGate);
    if (Is(name, L"a_hint_KeyPanel"))
        ShowHint(kKeyPanel);
    if (Is(name, L"a_hint_KeyPush"))
    {
        // Must come before the show: the other way round, HideHint would take the new message
        // down.
        HideHint(kKeyPanel);
        ShowHint(kKeyPush);
    }
    return 1;
}

void CRegion_1_1::OnCursorItem(const wchar_t* itemName)
{
    // Null is tested first because a wstring_view cannot be built from it. The name must match in
    // case too, unlike in Is.
    if (!itemName || std::wstring_view(itemName) != kKey || mHints.Message() != kKeyPush || !mHintWindow)
        return;
    RunSceneAction(L"a_clear_Key_from_cursor");
    HideHint(kKeyPush);
}
