/*
 * Runs the extras menu by its script commands and by clicks, with the desktop replaced by a fake
 * that records file copies and wallpaper changes. The fixture installs that fake, a sound observer
 * and the global window pointers, and takes them all out afterwards. Commands move the page and
 * index; the tests then read the path, labels, lock, profile, sounds and message window to see the
 * effect. Profile, desktop size and recorders are globals, so they are set anew for each test.
 */
#include "src/interface/ExtrasMenuExt.h"

#include "engine/file/FileSystem.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/GUIProgressBar.h"
#include "engine/gui/ScriptFunctions.h"
#include "src/interface/GameMsgWnd.h"
#include "src/interface/MenuSounds.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/AppSetting.h"
#include "src/shell/GameState.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using merrow::test::SGuiScene;
using Menu = CExtrasMenuExt;

// What the fake desktop answers and what it was asked.
struct SFakeDesktop
{
    // Positive means copied, 0 means the file was already there, negative means the copy failed.
    int copyResult = 1;
    bool wallpaperResult = true;
    std::vector<std::string> copies;
    std::vector<std::wstring> wallpapers;
} gDesktop;

// The lambdas capture nothing, so they share their answers and records through the global
// gDesktop. A call is recorded before its result is returned, so failed attempts are listed too.
const SExtrasPlatform kFake = {
    [](const std::string& src, const std::string& dst)
    {
        gDesktop.copies.push_back(src + " -> " + dst);
        return gDesktop.copyResult;
    },
    [](const std::wstring& path)
    {
        gDesktop.wallpapers.push_back(path);
        return gDesktop.wallpaperResult;
    },
    [] { return std::string("/docs"); },
};

// Sound names in call order, with "+" before a start and "-" before a stop.
std::vector<std::wstring> gSounds;

// Cuts at the last slash of either kind: "a/b\\c.jpg" gives "c.jpg". Without a slash, npos + 1
// wraps to 0 and the whole name is kept.
std::wstring FileName(const std::wstring& path)
{
    return path.empty() ? path : path.substr(path.find_last_of(L"\\/") + 1);
}

class ExtrasMenuExtTest : public ::testing::Test
{
protected:
    ExtrasMenuExtTest()
    {
        s.core.GetFileSystem()->InsertPath(L"interface", 0, qelfile::CATEGORY_MODELS);
        s.core.GetTextManager()->Load(L"interface/Texts.xml");
        gDesktop = SFakeDesktop();
        Menu::SetPlatform(&kFake);
        mExtrasMenuExt = &menu;
        mGameMsgWnd = &message;
        mCurrentProfile = CUserProfile();
        mDesktopWidth = 1920;
        mDesktopHeight = 1080;
        EXPECT_GE(menu.Load(L"interface/Extras.xml", 9, nullptr), 0) << s.log.Text();
        EXPECT_GE(message.Load(L"interface/GameMsg.xml", 9, nullptr), 0) << s.log.Text();
        gSounds.clear();
        SetMenuSoundObserver([](const wchar_t* name, bool stop)
                             { gSounds.push_back((stop ? L"-" : L"+") + std::wstring(name)); });
    }
    ~ExtrasMenuExtTest() override
    {
        // The hooks and pointers go first: menu and message are destroyed only after this body,
        // and the globals must not outlive them.
        SetMenuSoundObserver(nullptr);
        Menu::SetPlatform(nullptr);
        mExtrasMenuExt = nullptr;
        mGameMsgWnd = nullptr;
        mDesktopWidth = mDesktopHeight = 0;
        mCurrentProfile = CUserProfile();
        mProfileBackup = CUserProfile();
    }
    void Command(const wchar_t* name) { qelgame::CScriptFunctions().RunCommand(name, nullptr, -1); }
    // The name must belong to a label of the form, since the result of the cast is used at once.
    std::wstring Label(qelgame::CGUIForm& form, const wchar_t* name)
    {
        return dynamic_cast<qelgame::CGUILabel*>(form.GetChild(name))->GetText();
    }
    // Latches the scene's input before the update, so a press and release made beforehand both
    // count in this one frame.
    void Frame(float dt = 0.05f)
    {
        s.Latch();
        menu.Update(dt, &s.cursor);
    }

    SGuiScene s;
    Menu menu{&s.core, nullptr};
    CGameMsgWnd message{&s.core, nullptr};
};

TEST_F(ExtrasMenuExtTest, FileNamesFollowPageIndexAndDesktopAndIndicesWrap)
{
    struct SCase
    {
        const wchar_t* open;
        int steps; // + next, - previous
        int desktopWidth, desktopHeight;
        const wchar_t* file;
        int index;
    };
    // The shape of the desktop picks the wallpaper file: 1920x1200 (1.6) and 1920x1080 (1.78) take
    // 1280x800, while 1024x768 (1.33) and 1280x1024 (1.25) take 1024x768. The step counts give the
    // page lengths: nine steps forward from wallpaper 1 end on 1 again, and one step back from
    // concept 1 gives 14. Music starts at 0, no track chosen, so two steps reach track 2.
    const SCase cases[] = {
        {L"ExtrMExt_OpenWallpapers", 0, 1920, 1200, L"TAVIN_wallpaper_01_1280x800.jpg", 1},
        {L"ExtrMExt_OpenWallpapers", 2, 1920, 1080, L"TAVIN_wallpaper_03_1280x800.jpg", 3},
        {L"ExtrMExt_OpenWallpapers", 0, 1024, 768, L"TAVIN_wallpaper_01_1024x768.jpg", 1},
        {L"ExtrMExt_OpenWallpapers", 0, 1280, 1024, L"TAVIN_wallpaper_01_1024x768.jpg", 1},
        {L"ExtrMExt_OpenWallpapers", 9, 1920, 1080, L"TAVIN_wallpaper_01_1280x800.jpg", 1},
        {L"ExtrMExt_OpenWallpapers", -1, 1024, 768, L"TAVIN_wallpaper_09_1024x768.jpg", 9},
        {L"ExtrMExt_OpenConcept", -1, 1920, 1080, L"TAVIN_Concept_14.jpg", 14},
        {L"ExtrMExt_OpenConcept", 14, 1920, 1080, L"TAVIN_Concept_1.jpg", 1},
        {L"ExtrMExt_OpenVideo", -1, 1920, 1080, L"", 16},
        {L"ExtrMExt_OpenMinigames", 15, 1920, 1080, L"", 1},
        {L"ExtrMExt_OpenMusic", 0, 1920, 1080, L"", 0},
        {L"ExtrMExt_OpenMusic", 2, 1920, 1080, L"Music_Track_2.ogg", 2},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.steps << " " << c.desktopWidth);
        mDesktopWidth = c.desktopWidth;
        mDesktopHeight = c.desktopHeight;
        // The same menu serves all cases, so showing it and opening a page must start the index
        // afresh: the second case ends on 3, and the third, with no steps, expects 1.
        menu.Show(0);
        EXPECT_EQ(menu.GetVisible(), 1);
        Command(c.open);
        for (int i = 0; i < (c.steps < 0 ? -c.steps : c.steps); ++i)
            Command(c.steps < 0 ? L"ExtrMExt_PrevImg" : L"ExtrMExt_NextImg");
        EXPECT_EQ(FileName(menu.GetPath()), c.file);
        EXPECT_EQ(menu.GetIndex(menu.GetPage()), c.index);
    }
    // The shown image follows the index: the concept page's fourteenth.
    menu.Show(0);
    Command(L"ExtrMExt_OpenConcept");
    Command(L"ExtrMExt_PrevImg");
    EXPECT_EQ(menu.GetChild(L"ExtrMExt_BgConcept14")->GetVisible(), 1);
    EXPECT_EQ(menu.GetChild(L"ExtrMExt_BgConcept1")->GetVisible(), 0);
    EXPECT_EQ(Label(menu, L"ExtrMExt_LPage"), L"14/14");
    // The profile's flag is 1 while the menu is open and goes back to 0 when the close command
    // hides it.
    EXPECT_EQ(mCurrentProfile.ExtrasReplay, 1);
    Command(L"ExtrMExt_CloseWindow");
    EXPECT_EQ(menu.GetVisible(), 0);
    EXPECT_EQ(mCurrentProfile.ExtrasReplay, 0);
}

TEST_F(ExtrasMenuExtTest, TheLockCoversUnseenClipsAndUnsolvedMiniGamesAndTheirActionsDoNothing)
{
    // One clip and one mini-game are unlocked, both the first of their page, so index 1 is open
    // there and a step forward meets a lock.
    mCurrentProfile.SeenRoliki = {L"Rolik_Seen"};
    mCurrentProfile.CompletedMiniGames = {L"MG_Solved"};
    struct SCase
    {
        const wchar_t* open;
        int steps;
        bool locked;
    };
    const SCase cases[] = {
        {L"ExtrMExt_OpenVideo", 0, false},      {L"ExtrMExt_OpenVideo", 1, true},
        {L"ExtrMExt_OpenVideo", 2, true},       {L"ExtrMExt_OpenMinigames", 0, false},
        {L"ExtrMExt_OpenMinigames", 1, true},   {L"ExtrMExt_OpenMinigames", 5, true},
        {L"ExtrMExt_OpenWallpapers", 1, false}, {L"ExtrMExt_OpenMusic", 0, false},
    };
    for (const SCase& c : cases)
    {
        menu.Show(0);
        Command(c.open);
        for (int i = 0; i < c.steps; ++i)
            Command(L"ExtrMExt_NextImg");
        EXPECT_EQ(menu.GetChild(L"ExtrMExt_BgLock")->GetVisible(), c.locked ? 1 : 0) << c.steps;
    }
    // A locked mini-game: nothing happens.
    menu.Show(0);
    Command(L"ExtrMExt_OpenMinigames");
    Command(L"ExtrMExt_NextImg");
    // A state the replay would not ask for, so that a replay started by mistake would show as a
    // change.
    mNewGameState = GS_MAIN_MENU;
    Command(L"ExtrMExt_SetSaveEtc");
    EXPECT_EQ(mNewGameState, GS_MAIN_MENU);
    EXPECT_EQ(menu.GetVisible(), 1);
    // A solved one is replayed on a backup of the profile.
    mCurrentProfile.Name = L"Bob";
    mCurrentProfile.NameStep = L"Step_003";
    Command(L"ExtrMExt_PrevImg");
    Command(L"ExtrMExt_SetSaveEtc");
    EXPECT_EQ(mNewGameState, GS_IN_GAME);
    // The backup must be taken before the step is replaced: it still holds Step_003 when the
    // current profile has moved on to Step_007.
    EXPECT_EQ(mProfileBackup.NameStep, L"Step_003");
    EXPECT_EQ(mCurrentProfile.NameStep, L"Step_007");
    EXPECT_EQ(mCurrentProfile.ReplayMiniGame, L"MG_Solved");
    EXPECT_EQ(menu.GetVisible(), 0);
}

TEST_F(ExtrasMenuExtTest, MusicRowsFollowTheCurveAndTracksWrapBothWays)
{
    // Tracks are looked up by their number, counted from 1; a current track of 0 means none.
    ASSERT_EQ(menu.GetTracks().size(), 5u) << "a track without its title is left out";
    EXPECT_EQ(menu.GetTracks().at(1).title, L"TRACK A");
    ASSERT_NE(menu.GetProgressBar(), nullptr);
    menu.Show(0);
    Command(L"ExtrMExt_OpenMusic");
    EXPECT_EQ(menu.GetRowTracks(), (std::vector<int>{1, 2, 3})) << "three points, three rows";

    // The play button of the second row plays its track; its stop button then stops it.
    s.MoveTo(40, 30);
    s.Button(true);
    s.Button(false);
    Frame();
    EXPECT_EQ(menu.GetCurrentTrack(), 2);
    EXPECT_TRUE(menu.GetTracks().at(2).playing);
    // The pointer has not moved: the stop button takes the place of the play button, so the same
    // spot now stops the track.
    s.Button(true);
    s.Button(false);
    Frame();
    EXPECT_FALSE(menu.GetTracks().at(2).playing);
    EXPECT_EQ(gSounds.back(), L"-Music_B");
    menu.Show(0);
    Command(L"ExtrMExt_OpenMusic");

    // Previous with no track playing plays the last; next on the last the first.
    gSounds.clear();
    Command(L"ExtrMExt_PrevImg");
    EXPECT_EQ(menu.GetCurrentTrack(), 5);
    EXPECT_EQ(gSounds.back(), L"+Music_E");
    EXPECT_EQ(Label(menu, L"ExtrMExt_LPage"), L"5/5");
    Command(L"ExtrMExt_NextImg");
    EXPECT_EQ(menu.GetCurrentTrack(), 1);
    // Searched for rather than read from the end, because the start of Music_A follows it: the old
    // track stops before the new one plays.
    EXPECT_NE(std::find(gSounds.begin(), gSounds.end(), L"-Music_E"), gSounds.end())
        << "the last one stopped";
    EXPECT_EQ(gSounds.back(), L"+Music_A");
    Frame(2.5f);
    // 2.5 s make a quarter, so the track lasts 10 s. The next 10 s would bring 12.5 / 10 = 1.25,
    // which is held at 1.
    EXPECT_FLOAT_EQ(menu.GetTracks().at(1).progress, 0.25f);
    Frame(10.0f);
    EXPECT_FLOAT_EQ(menu.GetTracks().at(1).progress, 1.0f) << "capped at the duration";

    // A track of 0 s keeps its progress at 0.
    Command(L"ExtrMExt_NextImg");
    Command(L"ExtrMExt_NextImg");
    EXPECT_EQ(menu.GetCurrentTrack(), 3);
    Frame(1.0f);
    // Dividing the elapsed second by a duration of 0 would not give a finite progress.
    EXPECT_FLOAT_EQ(menu.GetTracks().at(3).progress, 0.0f);

    // Leaving the page stops the track and the menu's music comes back.
    gSounds.clear();
    Command(L"ExtrMExt_OpenWallpapers");
    EXPECT_NE(std::find(gSounds.begin(), gSounds.end(), L"-Music_C"), gSounds.end());
    EXPECT_NE(std::find(gSounds.begin(), gSounds.end(), L"+MainMenu"), gSounds.end());
    EXPECT_FALSE(menu.GetTracks().at(3).playing);
}

TEST_F(ExtrasMenuExtTest, OnlyWhatHappenedIsReported)
{
    struct SCase
    {
        const wchar_t* open;
        int copy;
        bool wallpaper;
        const wchar_t* message; // null: none
    };
    // The copy decides first: when it fails, no message appears even if the wallpaper call would
    // succeed. After a good copy, a refused wallpaper still leaves a saved file, so the text is
    // SAVED instead of WALLPAPER SET.
    const SCase cases[] = {
        {L"ExtrMExt_OpenConcept", 1, true, L"SAVED"},
        {L"ExtrMExt_OpenConcept", 0, true, L"SAVED"}, // already there counts
        {L"ExtrMExt_OpenConcept", -1, true, nullptr},
        {L"ExtrMExt_OpenMusic", 1, true, nullptr}, // no track: nothing to copy
        {L"ExtrMExt_OpenWallpapers", 1, true, L"WALLPAPER SET"},
        {L"ExtrMExt_OpenWallpapers", 0, false, L"SAVED"},
        {L"ExtrMExt_OpenWallpapers", -1, false, nullptr},
        {L"ExtrMExt_OpenWallpapers", -1, true, nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.copy << " " << c.wallpaper);
        gDesktop.copyResult = c.copy;
        gDesktop.wallpaperResult = c.wallpaper;
        gDesktop.copies.clear();
        // Hidden again so that a message left from the case before cannot pass for a new one.
        message.SetVisible(0);
        menu.Show(0);
        Command(c.open);
        Command(L"ExtrMExt_SetSaveEtc");
        EXPECT_EQ(message.GetVisible(), c.message ? 1 : 0);
        if (c.message)
        {
            EXPECT_EQ(Label(message, L"GameMsgWnd_LGameMsg"), c.message);
            EXPECT_EQ(Label(message, L"GameMsgWnd_LTitleWnd"), L"DONE");
        }
    }
    // The copy goes to the documents folder under the file's own name.
    ASSERT_EQ(gDesktop.copies.size(), 1u);
    EXPECT_NE(gDesktop.copies[0].find(" -> /docs/TAVIN_wallpaper_01_1280x800.jpg"), std::string::npos)
        << gDesktop.copies[0];
    EXPECT_NE(gDesktop.copies[0].find("/DataLoc/Wallpapers/TAVIN_wallpaper_01_1280x800.jpg -> "),
              std::string::npos);
}
} // namespace
