#pragma once
// CDialogManager: the speaking characters of the panel. A dialog file names dialogs; each is a small
// form (a character model, a text box and whatever else it draws) with the phrases it says, how long
// each stays (per character, with a minimum), a sound played when it starts, and a fade. StartDialog
// shows a dialog at once, replacing the one running; its phrases follow one another, a click on the
// text box ends the current one, and the dialog fades out after the last.
//
// File (XML, Xml category):
//   <Dialogs FileModel="GP_persons.QELM" KeyText="k_game_text" X=.. Z=..>
//     <Dialog Name="tips_gp" TimeChar="0.06" TimeMin="2.5" FadeTime="0.3" Sound="I_tips"
//             TextLabel="Text">
//       <Image Name="Person" Model=".."/> (or <Animation Name="Person" NameAnim=".." Clip=".."/>)
//       <Image Name="Back" Texture=".." Width=.. Height=../>
//       <Label Name="Text" Font=".." Color=.. Width=.. Wrap="1" MaxWidth=.. X=.. Z=../>
//       <Phrase NameText="tip_1" [KeyText="table"]/> <Phrase Text="a literal phrase"/>
//     </Dialog>
//   </Dialogs>
// The root's attributes are the defaults and the placement of every dialog (AddPositionZ3D moves
// them all); a Dialog element is a form description of its own (GUIForm.h) plus the attributes and
// Phrase elements above. TextLabel names the label that shows the phrases ("Text" by default).

#include "engine/gui/GUIForm.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qelgame
{
class CDialogManager
{
public:
    explicit CDialogManager(CGameCore* core);
    ~CDialogManager();
    CDialogManager(const CDialogManager&) = delete;
    CDialogManager& operator=(const CDialogManager&) = delete;

    // Reads a dialog file (replacing what was loaded). Negative (logged) when it is missing or
    // malformed or its root is not a Dialogs element; a dialog without a name is skipped.
    int Load(const wchar_t* path, int flags);
    // After a display change: text layouts again. 0.
    int ReInit();
    // Re-reads the phrases that come from text tables (after a language change).
    void ReLoadTexts();
    void Release();

    // Starts the named dialog at once. text, when given, is its only phrase (key, when given too,
    // is where the text came from and is read again by ReLoadTexts). An unknown name warns and shows
    // nothing (a running dialog goes on).
    void StartDialog(const wchar_t* name, const wchar_t* text, const SInitInfoKeyText* key);
    // Ends the running dialog at once.
    void Stop();
    // Drops the phrases still to come; the one shown finishes.
    void ClearListEvent();
    // Advances the running dialog; a click on its text box ends the current phrase. 0.
    int Update(float dt, CMouseCursor* cursor);
    int Render();
    // Moves every dialog along z.
    void AddPositionZ3D(float dz);

    bool IsRunning() const { return mRunning != nullptr; }
    // The running dialog's name ("" when none) and the phrase shown.
    std::wstring GetRunningName() const;
    std::wstring GetCurrentText() const;
    // Seconds the current phrase stays in all.
    float GetPhraseTime() const { return mPhraseTime; }

private:
    struct SPhrase
    {
        std::wstring text;
        SInitInfoKeyText key;
        bool hasKey = false;
    };
    struct SDialog
    {
        CGUIForm* form = nullptr; // owned by mRoot
        CGUILabel* label = nullptr;
        std::vector<SPhrase> phrases;
        float timeChar = 0.06f, timeMin = 2.5f, fade = 0.3f;
        std::wstring sound;
    };

    void StartPhrase();
    void Resolve(SPhrase& p) const;
    void Hide();

    CGameCore* mCore;
    std::unique_ptr<CGUIForm> mRoot;
    std::map<std::wstring, SDialog> mDialogs;
    SDialog* mRunning = nullptr;
    std::vector<SPhrase> mQueue; // the phrases of the running dialog, the shown one first
    float mTime = 0, mPhraseTime = 0;
    float mAlpha = 0;
    bool mFadingOut = false;
};
} // namespace qelgame
