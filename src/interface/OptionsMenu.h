#pragma once
// The options: three volumes, the system cursor, full screen or window, the full-screen size and the
// wide layout. Volumes and the cursor act at once and are undone by Cancel; a new display mode is
// handed to the shell as a requested state (the confirmation window then asks to keep it).

#include "src/interface/MenuWindow.h"

#include <string>
#include <vector>

namespace qelgame
{
class CGUISlider;
class CGUILabel;
class CGUICheckBox;
} // namespace qelgame

class COptionsMenu : public CMenuWindow
{
public:
    COptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    // The form, its children and the names of the display modes.
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Back from a paused application: the controls again.
    void UnPause();

    // Enables, checks and shows the display controls for the choices made so far.
    virtual void RefreshControls();
    // fromPauseMenu 1: the pause menu's place and path, 0: the main menu's.
    virtual int Show(int fromPauseMenu);
    // Starts closing along the path it was opened on and writes the volumes to game.ini.
    virtual int Close(int fromPauseMenu);
    int Show() override { return Show(mFromPauseMenu); }
    int Close() override { return Close(mFromPauseMenu); }

    // The commands' work (the commands call these on the process-wide window).
    void Apply();
    // Volumes and cursor back to the profile's; then closes towards stateAfterClose.
    void Cancel(int stateAfterClose);
    // step -1 previous, +1 next display mode.
    void StepMode(int step);
    void OpenBadWindowModeNotice();

    int GetModeIndex() const { return mModeIndex; }
    const std::vector<std::wstring>& GetModeNames() const { return mModeNames; }
    int GetFullChoice() const { return mFullChoice; }
    int GetWideChoice() const { return mWideChoice; }

private:
    void SetModeLabel();
    // The three volumes from the sliders that moved, on the sound system and the video player.
    void TakeSliderVolumes();

    qelgame::CGUISlider* mSliderMusik = nullptr;
    qelgame::CGUISlider* mSliderSound = nullptr;
    qelgame::CGUISlider* mSliderSreda = nullptr;
    qelgame::CGUILabel* mModeLabel = nullptr;
    qelgame::CGUICheckBox* mCheckFull = nullptr;
    qelgame::CGUICheckBox* mCheckCursor = nullptr;
    qelgame::CGUICheckBox* mCheckWide = nullptr;
    qelgame::CGUIBaseObject* mLeft = nullptr;
    qelgame::CGUIBaseObject* mRight = nullptr;

    std::vector<std::wstring> mModeNames;
    int mModeIndex = 0;
    int mFullChoice = 0;
    int mCursorAtOpen = 0;
    int mWideChoice = 0;
    int mFromPauseMenu = 0;
};

// The volume channels: 0 sounds, 1 music, 2 ambience and effects (sound system and video player).
void SetChannelVolume(int channel, float volume);

extern COptionsMenu* mOptionsMenu;
