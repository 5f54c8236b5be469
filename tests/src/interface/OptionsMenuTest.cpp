/*
 * Drives the options window and the window that confirms a new display mode, without a real
 * display: desktop size, mode list and running parameters are globals that the fixture fills and
 * clears. Tests open a window, change its controls or run its commands by name, then step frames
 * until it rests. A command picks the next state in mStateAfterClose, and the end of the closing
 * copies it to mNewGameState, so the two are checked at different moments. Results are also read
 * back from the profile list and from game.ini in a temporary folder.
 */
#include "src/interface/OptionsMenu.h"

#include "engine/base/TextCodec.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/ScriptFunctions.h"
#include "src/interface/SaveOptionsMenu.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "src/shell/ShellGlobals.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{
using merrow::test::SGuiScene;

// Runs a command directly, without a click and without naming a window; -1 is passed as the index.
void RunCommand(const wchar_t* command)
{
    qelgame::CScriptFunctions().RunCommand(command, nullptr, -1);
}

// A 1920 x 1080 desktop with three modes, played full screen at the desktop's size; a window fits.
class OptionsMenuTest : public ::testing::Test
{
protected:
    OptionsMenuTest()
    {
        // The folder and the ini name are set before anything is opened, so that profiles and
        // game.ini land in the temporary directory, where Ini() looks for them.
        mUserDataFolder = qelcore::Utf8ToWide(dir.Str());
        mAppConfig.IniFileName = L"game.ini";
        mTextManager = s.core.GetTextManager();
        mTextManager->Load(L"interface/Texts.xml");
        // The position in this list is the mode index the tests check: 800 x 600 is 0, 1024 x 768
        // is 1 and 1920 x 1080 is 2. Two refresh rates still make one entry.
        mDisplayModes = {{800, 600, {60}}, {1024, 768, {60}}, {1920, 1080, {50, 60}}};
        mDesktopWidth = 1920;
        mDesktopHeight = 1080;
        mDesktopMode = {1920, 1080, 60, 22};
        mWindowedWidth = 1280;
        mWindowedHeight = 720;
        mDevInitParams = {};
        mDevInitParams.fullScreen = 1;
        mDevInitParams.width = 1920;
        mDevInitParams.height = 1080;
        profiles = std::make_unique<CUserProfiles>(dir.Str());
        profiles->Init();
        mUserProfiles = profiles.get();
        mCurrentProfile = CUserProfile();
        // The name under which applied settings are saved, and by which the tests look the record
        // up again.
        mCurrentProfile.Name = L"Alice";
        mCurrentProfile.Width = 1920;
        mCurrentProfile.Height = 1080;
        mCurrentProfile.FullScreen = 1;
        mCurrentProfile.SoundVolume = 0.5f;
        mCurrentProfile.MusikVolume = 0.5f;
        mCurrentProfile.EffectVolume = 0.5f;
        // The live volumes start equal to those in the profile, so a cancelled change has one
        // clear value to return to.
        mSoundVolume = mMusikVolume = mEffectVolume = 0.5f;
        mReturnState = GS_MAIN_MENU;
        // -1 stands for no state chosen yet, which keeps a hand-over of any expected state
        // visible.
        mStateAfterClose = mNewGameState = -1;
        // RunCommand passes no window, so these globals name the menus under test.
        mOptionsMenu = &options;
        mSaveOptionsMenu = &confirm;
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_GE(options.Load(L"interface/Options.xml", 9, nullptr), 0) << s.log.Text();
        EXPECT_GE(confirm.Load(L"interface/SaveOptions.xml", 9, nullptr), 0) << s.log.Text();
    }
    ~OptionsMenuTest() override
    {
        // These globals point to members or into the scene, which are destroyed right after this
        // body, so they are cleared first.
        mOptionsMenu = nullptr;
        mSaveOptionsMenu = nullptr;
        mUserProfiles = nullptr;
        mTextManager = nullptr;
        mAppConfig.IniFileName.clear();
        mDisplayModes.clear();
        mDesktopWidth = mDesktopHeight = mWindowedWidth = mWindowedHeight = 0;
        mDesktopMode = {};
        mDevInitParams = mNewDevInitParams = {};
        mCurrentProfile = CUserProfile();
    }
    // Gives null when the child is missing or of another type. The callers use the result
    // unchecked, so names and types must match the fixture forms.
    template <typename T> T* Child(CMenuWindow& w, const wchar_t* name)
    {
        return dynamic_cast<T*>(w.GetChild(name));
    }
    qelgame::CGUICheckBox* Check(const wchar_t* name) { return Child<qelgame::CGUICheckBox>(options, name); }
    // Latch comes first so that input queued since the last frame counts in this Update. A large
    // dt lets a test skip many seconds in one call.
    int Frame(CMenuWindow& w, float dt = 0.05f)
    {
        s.Latch();
        return w.Update(dt, &s.cursor);
    }
    void ToRest(CMenuWindow& w)
    {
        for (int i = 0; i < 50 && w.GetTransitionState() != 0; ++i)
            Frame(w);
    }
    void Open(int fromPause = 0)
    {
        // A nonzero fromPause opens the window as from the pause menu.
        options.Show(fromPause);
        ToRest(options);
    }
    // The whole file as text, or an empty string if it does not exist.
    std::string Ini() const
    {
        std::ifstream in(dir / "game.ini");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    merrow::test::TempDir dir;
    // Must stay declared before the two menus: they are built with the address of its core and
    // have to be destroyed before it.
    SGuiScene s;
    std::unique_ptr<CUserProfiles> profiles;
    COptionsMenu options{&s.core, nullptr};
    CSaveOptionsMenu confirm{&s.core, nullptr};
};

TEST_F(OptionsMenuTest, ApplyHandsOverTheStateTheChangeNeedsAndSavesTheProfile)
{
    // The first fields describe the running game and the player's choices; expected is the state
    // Apply must choose for them.
    struct SCase
    {
        const char* what;
        int windowedNow; // the game runs in a window
        int full;        // CheckFull after the player's choice
        int modeStep;    // arrow presses (+ right, - left)
        int wide;        // CheckWide
        int returnState;
        int expected;
    };
    const SCase cases[] = {
        {"nothing changed, from the main menu", 0, 1, 0, 0, GS_MAIN_MENU, GS_MAIN_MENU},
        {"nothing changed, from the pause menu", 0, 1, 0, 0, GS_PAUSE, GS_PAUSE},
        {"only the wide flag", 0, 1, 0, 1, GS_MAIN_MENU, GS_REQUEST_WIDE_CHANGE},
        {"another full-screen size", 0, 1, -1, 0, GS_MAIN_MENU, GS_REQUEST_DISPLAY_CHANGE},
        {"full screen to window", 0, 0, 0, 0, GS_PAUSE, GS_REQUEST_DISPLAY_CHANGE},
        {"window to full screen", 1, 1, 0, 0, GS_MAIN_MENU, GS_REQUEST_DISPLAY_CHANGE},
        {"a window with another size is unchanged", 1, 0, -1, 0, GS_MAIN_MENU, GS_MAIN_MENU},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Sets what the game runs in now; the check box below sets what the player wants. A
        // display change is expected when the two differ, or when the full-screen size does.
        mDevInitParams.fullScreen = c.windowedNow ? 0 : 1;
        mReturnState = c.returnState;
        Open(c.returnState == GS_PAUSE);
        Check(L"CheckFull")->SetCheck(c.full);
        for (int i = 0; i < (c.modeStep < 0 ? -c.modeStep : c.modeStep); ++i)
            RunCommand(c.modeStep < 0 ? L"OptionsBCLeft" : L"OptionsBCRight");
        // Set after the arrows, because a press that moves to another mode recomputes this check
        // and would overwrite the choice.
        Check(L"CheckWide")->SetCheck(c.wide);
        // Changed directly in the live value; Apply has to carry it into the saved record of
        // Alice.
        mSoundVolume = 0.25f;
        RunCommand(L"OptionsBCApply");
        EXPECT_EQ(mStateAfterClose, c.expected);
        // The wish goes into mNewDevInitParams, apart from the parameters the game runs with.
        EXPECT_EQ(mNewDevInitParams.fullScreen, c.full);
        ToRest(options);
        EXPECT_EQ(mNewGameState, c.expected) << "handed over when the closing ends";
        CUserProfile saved;
        ASSERT_GE(profiles->FindUser(L"Alice", saved), 0);
        EXPECT_FLOAT_EQ(saved.SoundVolume, 0.25f);
        mSoundVolume = 0.5f;
    }
}

TEST_F(OptionsMenuTest, DisplayControlsFollowWhatTheScreenAllows)
{
    // The first six numbers set up the screen and the running mode, the last five are the expected
    // state of the controls.
    struct SCase
    {
        const char* what;
        int windowedWidth;
        int desktopWidth, desktopHeight;
        int fullScreen, width, height;
        int fullEnabled, fullChecked, arrowsEnabled, labelVisible, wideEnabled;
    };
    // A windowed width of 0 means that no window fits, so full screen stays checked and cannot be
    // switched off. In a window the arrows are disabled and the size label is hidden. The wide
    // check is enabled in the two full-screen rows at 1920 x 1080 and disabled at 1024 x 768 and
    // in a window.
    const SCase cases[] = {
        {"no window fits", 0, 1920, 1080, 1, 1920, 1080, 0, 1, 1, 1, 1},
        {"windowed", 1280, 1920, 1080, 0, 1920, 1080, 1, 0, 0, 0, 0},
        {"full screen at 1024 x 768", 1280, 1024, 768, 1, 1024, 768, 1, 1, 1, 1, 0},
        {"full screen at 1920 x 1080", 1280, 1920, 1080, 1, 1920, 1080, 1, 1, 1, 1, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWindowedWidth = c.windowedWidth;
        mDesktopWidth = c.desktopWidth;
        mDesktopHeight = c.desktopHeight;
        mDevInitParams.fullScreen = c.fullScreen;
        // Running mode and profile get the same size, one that is in the mode list, so that Open
        // does not replace it with the desktop's.
        mDevInitParams.width = mCurrentProfile.Width = c.width;
        mDevInitParams.height = mCurrentProfile.Height = c.height;
        // Wide is on in every row, so an unchecked box shows that the menu dropped the choice
        // where it is not possible.
        mDevInitParams.wide = 1;
        Open();
        auto* full = Check(L"CheckFull");
        EXPECT_EQ(full->IsEnabled(), c.fullEnabled);
        EXPECT_EQ(full->GetCheck(), c.fullChecked);
        EXPECT_EQ(options.GetChild(L"BLeft")->IsEnabled(), c.arrowsEnabled);
        EXPECT_EQ(options.GetChild(L"BRight")->IsEnabled(), c.arrowsEnabled);
        EXPECT_EQ(options.GetChild(L"LSet")->GetVisible(), c.labelVisible);
        EXPECT_EQ(Check(L"CheckWide")->IsEnabled(), c.wideEnabled);
        EXPECT_EQ(Check(L"CheckWide")->GetCheck(), c.wideEnabled) << "the wide choice only where it can be";
        // The alphas are read after one more frame, when a disabled control stands at half.
        Frame(options);
        EXPECT_FLOAT_EQ(full->GetAlpha(), c.fullEnabled ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(Check(L"CheckWide")->GetAlpha(), c.wideEnabled ? 1.0f : 0.5f);
    }
}

TEST_F(OptionsMenuTest, ArrowsStopAtBothEndsWithoutARefresh)
{
    mCurrentProfile.Width = 1600; // not a mode: the desktop's size is taken
    mCurrentProfile.Height = 900;
    Open();
    // Index 2 is 1920 x 1080, the last of the three modes, and the profile is corrected to match
    // it.
    EXPECT_EQ(options.GetModeIndex(), 2);
    EXPECT_EQ(mCurrentProfile.Width, 1920);
    auto* label = Child<qelgame::CGUILabel>(options, L"LSet");
    EXPECT_EQ(label->GetText(), L"1920 X 1080");

    // At the last mode: stays, and the wide check is not recomputed.
    Check(L"CheckWide")->SetCheck(0);
    RunCommand(L"OptionsBCRight");
    EXPECT_EQ(options.GetModeIndex(), 2);
    EXPECT_EQ(Check(L"CheckWide")->GetCheck(), 0);

    // Two presses go from index 2 over 1 to 0; a third, below, must change nothing.
    RunCommand(L"OptionsBCLeft");
    RunCommand(L"OptionsBCLeft");
    EXPECT_EQ(options.GetModeIndex(), 0);
    EXPECT_EQ(label->GetText(), L"800 X 600");
    Check(L"CheckWide")->SetCheck(1);
    RunCommand(L"OptionsBCLeft");
    EXPECT_EQ(options.GetModeIndex(), 0);
    EXPECT_EQ(Check(L"CheckWide")->GetCheck(), 1) << "no refresh at the first mode";
}

TEST_F(OptionsMenuTest, CancelUndoesTheVolumesAndTheCursorAndGameIniNeverSeesThem)
{
    // Three ways to leave without applying. Credits goes to its own state instead of the return
    // state, yet must undo the changes just the same.
    struct SCase
    {
        const wchar_t* command; // null: Escape
        int returnState;
        int expected;
    };
    const SCase cases[] = {
        {L"OptionsBCCancel", GS_MAIN_MENU, GS_MAIN_MENU},
        {L"OptionsBCCredits", GS_PAUSE, GS_CREDITS},
        {nullptr, GS_PAUSE, GS_PAUSE},
    };
    // The rows share one window and one profile, so each also relies on the undo of the row before
    // it.
    for (const SCase& c : cases)
    {
        mReturnState = c.returnState;
        Open(c.returnState == GS_PAUSE);
        // Moved sliders act at once, the cursor check too.
        Child<qelgame::CGUISlider>(options, L"SlayderMusik")->SetValue(0.9f);
        Child<qelgame::CGUISlider>(options, L"SlayderSound")->SetValue(0.1f);
        Check(L"CheckCursor")->SetCheck(1);
        // One frame lets the window take up the moved controls before the live values are
        // compared.
        Frame(options);
        EXPECT_FLOAT_EQ(mMusikVolume, 0.9f);
        EXPECT_FLOAT_EQ(mSoundVolume, 0.1f);
        EXPECT_EQ(mCurrentProfile.SystemCursor, 1);

        if (c.command)
            RunCommand(c.command);
        else
        {
            s.Key(SDLK_ESCAPE, true);
            Frame(options);
            // The release is only queued here; the first frame of ToRest latches it.
            s.Key(SDLK_ESCAPE, false);
        }
        EXPECT_EQ(options.GetTransitionState(), -1);
        ToRest(options);
        EXPECT_EQ(mNewGameState, c.expected);
        EXPECT_FLOAT_EQ(mMusikVolume, 0.5f);
        EXPECT_FLOAT_EQ(mSoundVolume, 0.5f);
        EXPECT_EQ(mCurrentProfile.SystemCursor, 0);
        // The volumes were 0.9 and 0.1 a moment ago, so finding 0.500000 shows that the file holds
        // the restored values.
        const std::string ini = Ini();
        EXPECT_NE(ini.find("MusikVolume=0.500000"), std::string::npos) << ini;
        EXPECT_NE(ini.find("SoundVolume=0.500000"), std::string::npos) << ini;
    }
}

TEST_F(OptionsMenuTest, ConfirmationCountsDownAndRevertsUnlessKept)
{
    // Looks the label up and reads it anew on each call, since the text changes with the
    // countdown.
    auto text = [&] { return Child<qelgame::CGUILabel>(confirm, L"Text")->GetText(); };
    EXPECT_EQ(Child<qelgame::CGUILabel>(confirm, L"Text2")->GetText(), L"");

    // Opening shows 15 on one line; the count runs only at rest; 14.5 shows as 14.
    confirm.Show();
    EXPECT_EQ(text(), L"KEEP? 15 SECONDS");
    ToRest(confirm);
    // The frames of the opening have passed, yet the count still stands at its full 15.
    EXPECT_FLOAT_EQ(confirm.GetCountdown(), 15.0f);
    // 15 - 0.5 leaves 14.5, and the fraction is cut off, not rounded. At rest the text also breaks
    // into two lines.
    Frame(confirm, 0.5f);
    EXPECT_EQ(text(), L"KEEP?\n 14 SECONDS");
    // Running out reverts.
    Frame(confirm, 14.5f);
    // 14.5 - 14.5 is exactly 0, which already counts as run out.
    EXPECT_EQ(mStateAfterClose, GS_REVERT_DISPLAY);
    ToRest(confirm);
    EXPECT_EQ(mNewGameState, GS_REVERT_DISPLAY);

    // Escape reverts at once.
    mStateAfterClose = -1;
    confirm.Show();
    ToRest(confirm);
    s.Key(SDLK_ESCAPE, true);
    Frame(confirm);
    s.Key(SDLK_ESCAPE, false);
    EXPECT_EQ(mStateAfterClose, GS_REVERT_DISPLAY);

    // Yes keeps the new mode in the profile and in game.ini.
    confirm.Show();
    // The closing after Escape had only begun, so this Show opens the window again out of it.
    ToRest(confirm);
    mReturnState = GS_PAUSE;
    // Starts from the running parameters and changes size and wide flag, so full screen stays 1
    // and is expected as 1 in the saved profile.
    mNewDevInitParams = mDevInitParams;
    mNewDevInitParams.width = 1024;
    mNewDevInitParams.height = 768;
    mNewDevInitParams.wide = 1;
    RunCommand(L"SaveOptionsBCYes");
    EXPECT_EQ(mStateAfterClose, GS_PAUSE);
    // Yes makes the tried parameters the running ones; until then mDevInitParams still held 1920.
    EXPECT_EQ(mDevInitParams.width, 1024);
    CUserProfile saved;
    ASSERT_GE(profiles->FindUser(L"Alice", saved), 0);
    EXPECT_EQ(saved.Width, 1024);
    EXPECT_EQ(saved.Height, 768);
    EXPECT_EQ(saved.Wide, 1);
    EXPECT_EQ(saved.FullScreen, 1);
    EXPECT_NE(Ini().find("Width=1024"), std::string::npos) << Ini();
}
} // namespace
