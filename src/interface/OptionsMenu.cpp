/*
 * Lets the player change volumes, cursor and display mode, and either keeps or discards the
 * changes. Show fills the controls from the live settings; Update applies volume and cursor
 * changes at once, while display choices wait in the controls. Apply collects them in
 * mNewDevInitParams, picks the state that carries them out and saves the profile. Cancel restores
 * volumes and cursor from what the profile and Show kept. Both end in Close, which writes the
 * volumes to game.ini, and the chosen state takes effect when the closing animation ends.
 */
#include "src/interface/OptionsMenu.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/GUISlider.h"
#include "engine/platform/InputSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoPlayer.h"
#include "src/interface/BadWindowModeMenu.h"
#include "src/interface/InterfaceSound.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "src/shell/IniFile.h"
#include "src/shell/SharedHelpers.h"

COptionsMenu* mOptionsMenu = nullptr;

namespace
{
constexpr int kVkEscape = 27;
constexpr int kClicked = 0x10;

// The form commands are plain functions without an argument, so they reach the window through the
// global pointer and do nothing, or only set the next state, when there is none.
void OptionsBCApply()
{
    if (mOptionsMenu)
        mOptionsMenu->Apply();
}

void OptionsBCCancel()
{
    if (mOptionsMenu)
        mOptionsMenu->Cancel(mReturnState);
    else
        mStateAfterClose = mReturnState;
}

// Going to the credits counts as a cancel: unsaved changes are dropped.
void OptionsBCCredits()
{
    if (mOptionsMenu)
        mOptionsMenu->Cancel(GS_CREDITS);
    else
        mStateAfterClose = GS_CREDITS;
}

void OptionsBCLeft()
{
    if (mOptionsMenu)
        mOptionsMenu->StepMode(-1);
}

void OptionsBCRight()
{
    if (mOptionsMenu)
        mOptionsMenu->StepMode(1);
}

void OptionsCheckFullClickDisable()
{
    if (mOptionsMenu)
        mOptionsMenu->OpenBadWindowModeNotice();
}

void EnableChild(qelgame::CGUIBaseObject* child, bool enable)
{
    if (child)
        child->Enable(enable ? 1 : 0);
}

void SaveProfile()
{
    if (mUserProfiles)
        mUserProfiles->SaveUser(mCurrentProfile);
}

// Joins a slider with the volume it sets and that volume's channel, so one loop can serve all
// three.
struct SSliderChannel
{
    qelgame::CGUISlider* COptionsMenu::*slider;
    float* volume;
    int channel;
};
} // namespace

// Both players get the volume, so a clip follows the same setting as the game's sounds.
void SetChannelVolume(int channel, float volume)
{
    if (mSoundSys)
        mSoundSys->SetVolume(channel, volume);
    if (mVideoPlayer)
        mVideoPlayer->SetVolume(channel, volume);
}

COptionsMenu::COptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    // Loading needs a row already; Show and Close choose again by where the window was opened
    // from.
    SetTransition(FindWindowTransition(L"COptionsMenu"));
    AddCommand(L"OptionsBCApply", &OptionsBCApply);
    AddCommand(L"OptionsBCCancel", &OptionsBCCancel);
    AddCommand(L"OptionsBCCredits", &OptionsBCCredits);
    AddCommand(L"OptionsBCLeft", &OptionsBCLeft);
    AddCommand(L"OptionsBCRight", &OptionsBCRight);
    AddCommand(L"OptionsCheckFullClickDisable", &OptionsCheckFullClickDisable);
}

int COptionsMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    // A child that is absent or of another type gives null, which is why the controls are tested
    // before use.
    mSliderMusik = dynamic_cast<qelgame::CGUISlider*>(GetChild(L"SlayderMusik"));
    mSliderSound = dynamic_cast<qelgame::CGUISlider*>(GetChild(L"SlayderSound"));
    mSliderSreda = dynamic_cast<qelgame::CGUISlider*>(GetChild(L"SlayderSreda"));
    mModeLabel = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"LSet"));
    mCheckFull = dynamic_cast<qelgame::CGUICheckBox*>(GetChild(L"CheckFull"));
    mCheckCursor = dynamic_cast<qelgame::CGUICheckBox*>(GetChild(L"CheckCursor"));
    mCheckWide = dynamic_cast<qelgame::CGUICheckBox*>(GetChild(L"CheckWide"));
    mLeft = GetChild(L"BLeft");
    mRight = GetChild(L"BRight");
    // Rebuilt in the order of mDisplayModes, so mModeIndex serves both lists. The modes must be
    // known before the form loads.
    mModeNames.clear();
    for (const SDisplayModeInfo& mode : mDisplayModes)
    {
        wchar_t name[kGameTextBufferSize];
        FormatString(name, L"%i X %i", mode.width, mode.height);
        mModeNames.emplace_back(name);
    }
    return result;
}

void COptionsMenu::SetModeLabel()
{
    if (mModeLabel && mModeIndex >= 0 && mModeIndex < static_cast<int>(mModeNames.size()))
        mModeLabel->SetText(mModeNames[mModeIndex]);
}

int COptionsMenu::Show(int fromPauseMenu)
{
    mFromPauseMenu = fromPauseMenu ? 1 : 0;
    // The pause menu's options come down from above and shrink less when they close.
    SetTransition(FindWindowTransition(mFromPauseMenu ? L"COptionsMenuPause" : L"COptionsMenu"));
    CMenuWindow::Show();

    if (mSliderMusik)
        mSliderMusik->SetValue(mMusikVolume);
    if (mSliderSound)
        mSliderSound->SetValue(mSoundVolume);
    if (mSliderSreda)
        mSliderSreda->SetValue(mEffectVolume);

    const int count = static_cast<int>(mDisplayModes.size());
    // A profile size that matches no mode is replaced by the desktop's size in the profile itself;
    // if that is not listed either, the first mode is selected.
    mModeIndex = FindModeIndex(mCurrentProfile.Width, mCurrentProfile.Height);
    if (mModeIndex < 0 || mModeIndex >= count)
    {
        mCurrentProfile.Width = mDesktopMode.width;
        mCurrentProfile.Height = mDesktopMode.height;
        mModeIndex = FindModeIndex(mCurrentProfile.Width, mCurrentProfile.Height);
        if (mModeIndex < 0 || mModeIndex >= count)
            mModeIndex = 0;
    }
    SetModeLabel();

    if (mCheckFull)
        mCheckFull->SetCheck(mDevInitParams.fullScreen);
    if (mCheckCursor)
        mCheckCursor->SetCheck(mCurrentProfile.SystemCursor);
    if (mCheckWide)
        mCheckWide->SetCheck(mDevInitParams.wide);

    // The request starts equal to the running settings, so nothing from an earlier visit remains
    // in it.
    mNewDevInitParams = mDevInitParams;
    // The choices are kept apart from the boxes because RefreshControls may force a box on or off;
    // the player's own choice comes back when the box is unlocked.
    mFullChoice = mDevInitParams.fullScreen;
    // Update writes the cursor setting straight into the profile, so Cancel needs this copy.
    mCursorAtOpen = mCurrentProfile.SystemCursor;
    mWideChoice = mDevInitParams.wide;
    EnableChild(mLeft, mDevInitParams.fullScreen != 0);
    EnableChild(mRight, mDevInitParams.fullScreen != 0);
    // Last, since it reads the mode index and both choices set above.
    RefreshControls();
    return 1;
}

// Brings the controls in line with each other: windowed play locks the mode arrows and the wide
// box, and a mode too small for it locks the wide box alone. Does nothing without the full-screen
// box.
void COptionsMenu::RefreshControls()
{
    if (!mCheckFull)
        return;
    if (mWindowedWidth != 0)
    {
        mCheckFull->Enable(1);
        mCheckFull->SetCheck(mFullChoice);
    }
    else
    {
        // With a windowed width of 0 there is no windowed choice: the box is checked and locked.
        mCheckFull->Enable(0);
        mCheckFull->SetCheck(1);
    }
    if (!mCheckFull->GetCheck())
    {
        EnableChild(mLeft, false);
        EnableChild(mRight, false);
        if (mModeLabel)
            mModeLabel->SetVisible(0);
        if (mCheckWide)
        {
            // Only the box is cleared; mWideChoice stays, so checking full screen again restores
            // it.
            mCheckWide->SetCheck(0);
            mCheckWide->Enable(0);
        }
        return;
    }
    EnableChild(mLeft, true);
    EnableChild(mRight, true);
    if (mModeLabel)
        mModeLabel->SetVisible(1);
    if (!mCheckWide)
        return;
    qelcore::SDevInitParams probe = mDevInitParams;
    probe.fullScreen = 1;
    if (mModeIndex >= 0 && mModeIndex < static_cast<int>(mDisplayModes.size()))
    {
        probe.width = mDisplayModes[mModeIndex].width;
        probe.height = mDisplayModes[mModeIndex].height;
    }
    // Measured without wide, so that the present wide setting cannot affect whether it is offered.
    probe.wide = 0;
    float w = 0, h = 0;
    Compute2DSize(w, h, probe);
    // Both limits must hold to lock the box: a computed size of 1280 by 960 locks it, while 1280
    // by 1024 leaves it open.
    if (w <= 1280 && h <= 960)
    {
        mCheckWide->SetCheck(0);
        mCheckWide->Enable(0);
    }
    else
    {
        mCheckWide->Enable(1);
        mCheckWide->SetCheck(mWideChoice);
    }
}

void COptionsMenu::UnPause()
{
    RefreshControls();
}

// Only a slider that differs from its stored volume is passed on, so the players are not called
// every frame. The volume is heard at once, but the profile keeps the old value until Apply.
void COptionsMenu::TakeSliderVolumes()
{
    static const SSliderChannel kChannels[] = {
        {&COptionsMenu::mSliderSound, &mSoundVolume, 0},
        {&COptionsMenu::mSliderSreda, &mEffectVolume, 2},
        {&COptionsMenu::mSliderMusik, &mMusikVolume, 1},
    };
    for (const SSliderChannel& c : kChannels)
    {
        const qelgame::CGUISlider* slider = this->*c.slider;
        if (slider && slider->GetValue() != *c.volume)
        {
            *c.volume = slider->GetValue();
            SetChannelVolume(c.channel, *c.volume);
        }
    }
}

int COptionsMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    // Done before the transition test, so disabled controls are already half transparent while the
    // window opens.
    for (qelgame::CGUIBaseObject* child : {static_cast<qelgame::CGUIBaseObject*>(mCheckFull),
                                           static_cast<qelgame::CGUIBaseObject*>(mModeLabel), mLeft, mRight,
                                           static_cast<qelgame::CGUIBaseObject*>(mCheckWide)})
        if (child)
            child->SetAlpha(child->IsEnabled() ? 1.0f : 0.5f);
    if (GetTransitionState() != 0)
    {
        Animate(dt);
        return 0;
    }
    // Taken before the form's update, as a click in it changes the boxes and may run a command.
    const int fullBefore = mCheckFull ? mCheckFull->GetCheck() : 0;
    const int wideBefore = mCheckWide ? mCheckWide->GetCheck() : 0;
    const int result = qelgame::CGUIForm::Update(dt, cursor);
    const bool fullChanged = mCheckFull && mCheckFull->GetCheck() != fullBefore;
    if (fullChanged && mCheckFull->IsEnabled())
        mFullChoice = mCheckFull->GetCheck();
    // A mode step inside the form's update can clear and lock the wide box; testing that it is
    // enabled keeps this from being stored as the player's choice. Read before RefreshControls
    // below sets the box again.
    if (mCheckWide && mCheckWide->GetCheck() != wideBefore && mCheckWide->IsEnabled())
        mWideChoice = mCheckWide->GetCheck();
    if (fullChanged)
        RefreshControls();
    // Apply or Cancel may just have run. Going on after a Cancel would copy the cursor box and the
    // sliders over the values it has restored.
    if (GetTransitionState() != 0)
        return result;

    if (mCheckCursor)
        mCurrentProfile.SystemCursor = mCheckCursor->GetCheck();
    TakeSliderVolumes();
    if (mSliderMusik && mSliderMusik->GetHandle() && (mSliderMusik->GetHandle()->GetEvent() & kClicked))
        PlayInterfaceSound(GetCore(), L"I_Sound");
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    // This Update calls the form's directly and not CMenuWindow's, so it has to test Escape
    // itself.
    if (input && input->IsVKey(kVkEscape, 1))
        OptionsBCCancel();
    return result;
}

// Stops at both ends without wrapping: with five modes a step of 1 from index 4 gives 5 and is
// ignored. The sound plays either way.
void COptionsMenu::StepMode(int step)
{
    const int last = static_cast<int>(mModeNames.size()) - 1;
    const int next = mModeIndex + step;
    if (next >= 0 && next <= last)
    {
        mModeIndex = next;
        // Whether wide can be chosen depends on the selected mode.
        RefreshControls();
    }
    SetModeLabel();
    PlayInterfaceSound(GetCore(), L"I_Sound");
}

void COptionsMenu::OpenBadWindowModeNotice()
{
    if (mBadWindowModeMenu)
        mBadWindowModeMenu->Show();
}

// The volumes are written when the closing starts, whichever way the window is left, so they must
// be final by then.
int COptionsMenu::Close(int fromPauseMenu)
{
    SetTransition(FindWindowTransition(fromPauseMenu ? L"COptionsMenuPause" : L"COptionsMenu"));
    CMenuWindow::Close();
    CIniFile ini;
    ini.SetFloat(L"Game", L"SoundVolume", mSoundVolume);
    ini.SetFloat(L"Game", L"MusikVolume", mMusikVolume);
    ini.SetFloat(L"Game", L"EffectVolume", mEffectVolume);
    return 1;
}

void COptionsMenu::Cancel(int stateAfterClose)
{
    // What Cancel discards must not reach game.ini, which the closing writes.
    mSoundVolume = mCurrentProfile.SoundVolume;
    mEffectVolume = mCurrentProfile.EffectVolume;
    mMusikVolume = mCurrentProfile.MusikVolume;
    mCurrentProfile.SystemCursor = mCursorAtOpen;
    mStateAfterClose = stateAfterClose;
    // The sliders have already changed the players' volumes, so the restored ones are sent to them
    // again.
    SetChannelVolume(0, mSoundVolume);
    SetChannelVolume(1, mMusikVolume);
    SetChannelVolume(2, mEffectVolume);
    Close(mReturnState == GS_PAUSE);
}

void COptionsMenu::Apply()
{
    // Starts the animation only. The state set further down is still in time, because it is read
    // when the closing ends in a later frame.
    Close(mReturnState == GS_PAUSE);
    // Starts from the running settings, so fields with no control here, or whose control is
    // absent, keep their values.
    mNewDevInitParams = mDevInitParams;
    if (mCheckFull)
        mNewDevInitParams.fullScreen = mCheckFull->GetCheck();
    if (mModeIndex >= 0 && mModeIndex < static_cast<int>(mDisplayModes.size()))
    {
        const SDisplayModeInfo& mode = mDisplayModes[mModeIndex];
        mNewDevInitParams.width = mode.width;
        mNewDevInitParams.height = mode.height;
        // The last rate listed for the mode, or 60 when it lists none.
        mNewDevInitParams.refreshRate = mode.refreshRates.empty() ? 60 : mode.refreshRates.back();
    }
    if (mCheckWide)
        mNewDevInitParams.wide = mCheckWide->GetCheck();
    const qelcore::SDevInitParams& cur = mDevInitParams;
    const qelcore::SDevInitParams& req = mNewDevInitParams;
    // The size counts only for full screen: staying windowed with another mode selected is no
    // change.
    const bool unchanged = req.fullScreen == cur.fullScreen &&
                           (!req.fullScreen || (req.width == cur.width && req.height == cur.height));
    // A display change goes first. If wide has changed too, only the display state is requested,
    // and the new wide value travels with it in mNewDevInitParams.
    if (!unchanged)
        mStateAfterClose = GS_REQUEST_DISPLAY_CHANGE;
    else if (req.wide == cur.wide)
        mStateAfterClose = mReturnState;
    else
        mStateAfterClose = GS_REQUEST_WIDE_CHANGE;
    if (mCheckCursor)
        mCurrentProfile.SystemCursor = mCheckCursor->GetCheck();
    // From here on the new volumes are what a later Cancel goes back to; they are copied before
    // the save so that it includes them.
    mCurrentProfile.SoundVolume = mSoundVolume;
    mCurrentProfile.EffectVolume = mEffectVolume;
    mCurrentProfile.MusikVolume = mMusikVolume;
    SaveProfile();
}
