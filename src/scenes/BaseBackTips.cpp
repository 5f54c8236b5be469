// Tips and the hint window of a scene. Tips are short texts said by a panel character through the
// dialog manager; the hint window is the message window a scene shows as its HintWindow event, so it
// waits for the events ahead of it. The check box of a message turns the tutorial messages off.

#include "engine/gui/DialogManager.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/EngineGlobals.h"

#include <cwchar>
#include <string>

namespace
{
// Used for tips started without a key and for item tips; texts found by key or passed in directly
// go to tips2_gp unless the caller names a dialog.
constexpr const wchar_t* kTipsDialog = L"tips_gp";
constexpr const wchar_t* kTextTipsDialog = L"tips2_gp";
constexpr const wchar_t* kTipsTable = L"k_game_text";

// Table and key, each cut to the 99 units a key record holds.
qelgame::SInitInfoKeyText MakeKey(const wchar_t* table, const wchar_t* key)
{
    qelgame::SInitInfoKeyText info;
    // wcsncpy stops after 99 units and fills the rest with zeros when the name is shorter. A null
    // pointer becomes an empty name.
    std::wcsncpy(info.table, table ? table : L"", 99);
    std::wcsncpy(info.key, key ? key : L"", 99);
    return info;
}

// Without a text manager the result is empty, which the callers treat like an unknown key: no
// sound and no dialog.
std::wstring TextOf(const qelgame::SInitInfoKeyText& key)
{
    return mTextManager ? mTextManager->GetText(key) : std::wstring();
}

bool IsEmpty(const wchar_t* text)
{
    return !text || !*text;
}
} // namespace

void CBaseBack::PlayTipSound()
{
    PlaySound(L"I_Poyavlenie_podskazki_2", 1.0f, 0.0f, 0);
}

void CBaseBack::RenderItemWindow()
{
    if (GetFrontEvent() == BACK_EVENT_ITEM_WINDOW && mGamePanel)
        mGamePanel->RenderPredmetMenu();
}

// An empty key starts the plain tips dialog without text. Otherwise the text is looked up before
// the sound is played, so a key with no text stays silent.
void CBaseBack::ShowTips(const wchar_t* key)
{
    if (!mDialogManager)
        return;
    if (IsEmpty(key))
    {
        PlayTipSound();
        mDialogManager->StartDialog(kTipsDialog, nullptr, nullptr);
        return;
    }
    const qelgame::SInitInfoKeyText info = MakeKey(kTipsTable, key);
    const std::wstring text = TextOf(info);
    if (text.empty())
        return;
    PlayTipSound();
    mDialogManager->StartDialog(kTextTipsDialog, text.c_str(), &info);
}

// Works like ShowTips, but with the caller's table and, if given, the caller's dialog.
void CBaseBack::ShowTipsFromTable(const wchar_t* key, const wchar_t* table, const wchar_t* dialog)
{
    if (!mDialogManager)
        return;
    if (IsEmpty(key))
    {
        PlayTipSound();
        mDialogManager->StartDialog(kTipsDialog, nullptr, nullptr);
        return;
    }
    // This lookup uses the full names and the next one the names cut by MakeKey. Both must find a
    // text, as the cut key is what goes to the dialog.
    if (!mTextManager || mTextManager->GetText(table ? table : L"", key).empty())
        return;
    const qelgame::SInitInfoKeyText info = MakeKey(table, key);
    const std::wstring text = TextOf(info);
    if (text.empty())
        return;
    PlayTipSound();
    mDialogManager->StartDialog(IsEmpty(dialog) ? kTextTipsDialog : dialog, text.c_str(), &info);
}

// Shows ready text, so no key record goes with it. Unlike in ShowTips, an empty text does nothing
// instead of starting the plain dialog.
void CBaseBack::ShowTipsText(const wchar_t* text)
{
    if (!mDialogManager || IsEmpty(text))
        return;
    PlayTipSound();
    mDialogManager->StartDialog(kTextTipsDialog, text, nullptr);
}

// The text comes from the logic's hint for the item on this level; if there is none, nothing is
// played or shown.
void CBaseBack::ShowPredmetTips(const wchar_t* item)
{
    if (!mDialogManager || !mLogic)
        return;
    const std::wstring text = mLogic->GetPredmetLevelHint(item ? item : L"");
    if (text.empty())
        return;
    PlayTipSound();
    mDialogManager->StartDialog(kTipsDialog, text.c_str(), nullptr);
}

// The drawn model gives the position and the hit model stands in when there is none; an entry with
// neither gets no hint.
void CBaseBack::ShowHintOnObject(int index, qelgame::CBaseGeometryObject* object, int effectSlot)
{
    if (!IsEntryIndex(index))
        return;
    const SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
    qelmath::Vec3<float> position;
    if (entry.RenderObject)
        position = entry.RenderObject->GetPosition3D();
    else if (entry.TriangleObject)
        position = entry.TriangleObject->GetPosition3D();
    else
        return;
    if (mGamePanel)
        mGamePanel->ShowHint(position, object, effectSlot);
    // CBaseLevel::Render draws the hints while this is set and replaces it with the result of
    // RenderHints, so it clears itself when that returns 0.
    mHintOnObjectShown = 1;
}

// The name is stored at once, although the window may have to wait in the queue. There is one name
// for all, so a second call before the window opens replaces the first.
int CBaseBack::ShowHint(const wchar_t* messageName)
{
    mHintMessage = messageName ? messageName : L"";
    QueueEvent(BACK_EVENT_HINT_WINDOW, 0);
    return 1;
}

// Closes the window only while its event is at the front, so PopEvent can't remove some other
// event. The name passed in is not used.
void CBaseBack::HideHint(const wchar_t*)
{
    if (GetFrontEvent() != BACK_EVENT_HINT_WINDOW)
        return;
    if (mHintWindow)
    {
        if (mHintWindow->GetCheck())
            mCurrentProfile.ShowTutorial = 0;
        mHintWindow->Hide(1, 0.0f);
    }
    PopEvent(0);
}

void CBaseBack::CloseHintWindow()
{
    if (GetFrontEvent() != BACK_EVENT_HINT_WINDOW)
        return;
    if (mHintWindow)
        mHintWindow->Hide(1, 0.0f);
    // A copy: the pop clears the message name.
    const std::wstring name = mHintMessage;
    HideHint(name.c_str());
}

// While another event is in front the window is still updated, but its result is ignored. At the
// front, bit 0x80 of the result closes it; with no window the event is popped at once, so it can't
// block the queue.
void CBaseBack::UpdateHintWindow(float dt, qelgame::CMouseCursor* cursor)
{
    if (GetFrontEvent() != BACK_EVENT_HINT_WINDOW)
    {
        if (mHintWindow)
            mHintWindow->Update(dt, cursor);
        return;
    }
    if (mHintWindow)
    {
        const int result = mHintWindow->Update(dt, cursor);
        if (!(result & 0x80))
            return;
        if (mHintWindow->GetCheck())
            mCurrentProfile.ShowTutorial = 0;
    }
    const std::wstring name = mHintMessage;
    HideHint(name.c_str());
}

void CBaseBack::RenderHintWindow()
{
    if (GetFrontEvent() == BACK_EVENT_HINT_WINDOW && mHintWindow)
        mHintWindow->Render();
}

bool CBaseBack::IsHintShown()
{
    return GetFrontEvent() == BACK_EVENT_HINT_WINDOW;
}
