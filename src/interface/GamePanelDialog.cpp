// The panel's character dialog (mode "dialog"): the dialog script the action lines load and start,
// its events told to the current scene, its subtitle in "LTextDialog", the skip button and the click
// that skips to the next skip point.
#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/ChildClick.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/shell/GameLog.h"

#include <iterator>
#include <memory>
#include <utility>

namespace
{
constexpr int kLeftButton = 0;
constexpr int kWentUp = 4;

// Told to the current scene in this order; the end in every frame while it is set.
constexpr const wchar_t* kDialogEvents[] = {L"a_dialog_start_talk", L"a_dialog_stop_talk", L"a_dialog_end"};
} // namespace

void CGamePanel::DropDialog()
{
    if (dialogUpdating && dialogScript)
        retiredDialogs.push_back(std::move(dialogScript));
    dialogScript.reset();
}

void CGamePanel::LoadDialog(const std::wstring& file)
{
    DropDialog();
    auto script = std::make_unique<CDialogScript>(GetCore());
    if (!script->Load(file))
    {
        GAME_LOG_ERROR(L"Load dialog %s", file.c_str());
        return;
    }
    dialogScript = std::move(script);
}

void CGamePanel::PlayDialog()
{
    if (dialogScript)
        dialogScript->SetRunning(1);
}

void CGamePanel::UpdateDialog(float dt, qelgame::CMouseCursor* cursor)
{
    // The script's actions and the scene's answers to its events may load another dialog or reset
    // the panel: the running script lives on until this update is over, and the panel's current
    // script is asked again after each of them.
    dialogUpdating = true;
    if (CDialogScript* script = dialogScript.get())
    {
        script->Update(dt, mEpisod);
        // Read before any is told: the answers may replace the script.
        const bool raised[std::size(kDialogEvents)] = {script->IsTalkStarted() != 0,
                                                       script->IsTalkStopped() != 0, script->IsEnded() != 0};
        for (std::size_t i = 0; i < std::size(kDialogEvents); ++i)
            if (raised[i] && mEpisod)
                mEpisod->RunCurrentBackAction(kDialogEvents[i], 0, nullptr, -1);
        qelgame::CGUILabel* label = Label(GP_L_TEXT_DIALOG);
        if (label && dialogScript)
        {
            label->SetText(dialogScript->GetSubtitleText());
            label->SetAlpha(dialogScript->GetSubtitleFade());
        }
    }
    if (UpdateChildClicked(mChildren[GP_B_SKIP_DIALOG], dt, cursor) && mEpisod)
    {
        if (dialogScript)
            dialogScript->StopSounds();
        mEpisod->RunCurrentBackAction(L"a_dialog_end", 0, nullptr, -1);
    }
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    if (input && input->IsButton(kLeftButton, kWentUp) && dialogScript)
        dialogScript->SkipToNext();
    dialogUpdating = false;
    retiredDialogs.clear();
}
