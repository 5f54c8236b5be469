// The dialog script on its own (fixtures in tests/fixtures/interface/dialog: the time line, skips,
// the files that do not load) and the panel's dialog mode and letterbox over a copy of the sample
// game, against an episode that logs what it is asked to run.
#include "engine/base/TextCodec.h"
#include "engine/base/WideFormat.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/DialogScript.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/Game.h"
#include "src/shell/GameEngine.h"
#include "tests/engine/platform/PlatformTestEvents.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/ShellStartUp.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFile.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Calls = std::vector<std::wstring>;

Calls gSounds;

void ObserveSounds()
{
    gSounds.clear();
    CDialogScript::SetSoundObserver(
        [](const wchar_t* name, bool stop, float fade)
        {
            gSounds.push_back(stop ? qelcore::FormatWideStr(L"stop %s %.1f", name, fade)
                                   : std::wstring(L"play ") + name);
        });
}

// Logs the actions it is asked to run ("run" on the episode, "back" on the current scene) and runs
// the hook after each.
class CDialogEpisod : public CBaseEpisod
{
public:
    int RunAction(const wchar_t* name, int, const SActionLine*, int) override
    {
        calls.push_back(L"run " + std::wstring(name));
        if (onRun)
            onRun();
        return 1;
    }
    int RunCurrentBackAction(const wchar_t* name, int, const SActionLine*, int) override
    {
        calls.push_back(L"back " + std::wstring(name));
        if (onBack)
            onBack(name);
        return 1;
    }
    Calls Take()
    {
        Calls c;
        c.swap(calls);
        return c;
    }

    Calls calls;
    std::function<void()> onRun;
    std::function<void(const std::wstring&)> onBack;
};

class DialogScriptTest : public ::testing::Test
{
protected:
    DialogScriptTest()
    {
        core.GetFileSystem()->SetRoot(MERROW_FIXTURES);
        qelfile::CFileSystem::SetCurrent(core.GetFileSystem());
        EXPECT_TRUE(core.GetTextManager()->Load(L"interface/dialog/Texts.xml"));
        mTextManager = core.GetTextManager();
        ObserveSounds();
    }
    ~DialogScriptTest() override
    {
        CDialogScript::SetSoundObserver(nullptr);
        mTextManager = nullptr;
    }

    merrow::test::CLogCapture log;
    qelgame::CGameCore core{merrow::test::HeadlessCoreOptions()};
    CDialogEpisod episode;
    // No core: no sound system, so no sound is known to be stopped and every stop is asked for.
    CDialogScript script;
};

// One update per row: each event fires once (also at 0 with a first dt of 0, also on the clock at an
// update's end), talks that touch raise neither stop nor start, left-out attributes start from 0 or
// keep the previous element's value, subtitles fade in and out, the end comes after 6 and stays.
TEST_F(DialogScriptTest, TheTimelineFiresEachEventOnceFollowsTheTalksAndFadesTheSubtitles)
{
    ASSERT_EQ(script.Load(L"interface/dialog/Timeline.xml"), 1) << log.Text();
    EXPECT_EQ(script.GetCurrentTalk(), -1);
    struct SRow
    {
        float dt;
        Calls sounds, actions;
        int started, stopped, talk, ended;
        const wchar_t* subtitle;
        float fade;
    };
    const SRow rows[] = {
        {0.0f, {L"play S_zero"}, {}, 1, 0, 0, 0, L"", 1.0f},
        {0.0f, {}, {}, 0, 0, 0, 0, L"", 1.0f},
        {0.25f, {}, {}, 0, 0, 0, 0, L"", 1.0f},
        {0.25f, {}, {L"run a_half", L"run a_half_too"}, 0, 0, 0, 0, L"", 1.0f},
        {0.5f, {L"play S_one"}, {}, 0, 0, 0, 0, L"", 1.0f},
        {0.25f, {}, {}, 0, 1, -1, 0, L"", 1.0f},
        {0.75f, {}, {}, 0, 0, -1, 0, L"SHORT", 0.0f},
        {0.25f, {}, {}, 0, 0, -1, 0, L"SHORT", 0.25f},
        {0.25f, {}, {}, 0, 0, -1, 0, L"SHORT", 0.5f},
        {0.5f, {}, {}, 1, 0, 1, 0, L"LONG", 0.0f},
        {1.0f, {}, {}, 0, 0, 2, 0, L"LONG", 1.0f},
        {0.75f, {}, {}, 0, 0, 3, 0, L"LONG", 0.75f},
        {0.25f, {}, {}, 0, 0, 3, 0, L"LONG", 0.5f},
        {0.25f, {}, {}, 0, 1, -1, 0, L"LONG", 0.25f},
        {0.75f, {}, {}, 0, 0, -1, 0, L"", 0.0f},
        {0.25f, {}, {}, 0, 0, -1, 1, L"", 0.25f},
        {0.0f, {}, {}, 0, 0, -1, 1, L"", 0.25f},
    };
    for (const SRow& r : rows)
    {
        gSounds.clear();
        script.Update(r.dt, &episode);
        SCOPED_TRACE(testing::Message() << "at " << script.GetClock());
        EXPECT_EQ(gSounds, r.sounds);
        EXPECT_EQ(episode.Take(), r.actions);
        EXPECT_EQ(script.IsTalkStarted(), r.started);
        EXPECT_EQ(script.IsTalkStopped(), r.stopped);
        EXPECT_EQ(script.GetCurrentTalk(), r.talk);
        EXPECT_EQ(script.IsEnded(), r.ended);
        EXPECT_EQ(script.GetSubtitleText(), r.subtitle);
        EXPECT_FLOAT_EQ(script.GetSubtitleFade(), r.fade);
    }

    // Without an episode the clock and the sounds still run, the actions do not.
    ASSERT_EQ(script.Load(L"interface/dialog/Timeline.xml"), 1);
    gSounds.clear();
    script.Update(0.5f, nullptr);
    EXPECT_EQ(gSounds, Calls{L"play S_zero"});
    EXPECT_EQ(episode.Take(), Calls{});

    // The subtitles in another language.
    qelgame::CTextManager other;
    ASSERT_TRUE(other.Load(L"interface/dialog/TextsOther.xml"));
    mTextManager = &other;
    script.ReloadTexts();
    script.Update(1.5f, nullptr);
    EXPECT_EQ(script.GetSubtitleText(), L"KURZ");
    mTextManager = core.GetTextManager();
}

// A skip lands 0.1 before its point: the sounds fade quickly, what lies between is passed over and
// what stands at the point runs. Past the last point a skip ends the dialog with the long fade; a
// dialog without points ends at the first skip and never by itself.
TEST_F(DialogScriptTest, SkipsLandBeforeTheirPointAndTheLastOneEndsTheDialog)
{
    ASSERT_EQ(script.Load(L"interface/dialog/Skips.xml"), 1);
    EXPECT_EQ(script.GetSkipTimes(), (std::vector<float>{2.9f, 5.9f}))
        << "a point without a time is left out";
    script.Update(0.0f, &episode);
    gSounds.clear();
    script.SkipToNext();
    EXPECT_FLOAT_EQ(script.GetClock(), 2.9f);
    EXPECT_EQ(gSounds, (Calls{L"stop S_first 0.3", L"stop S_second 0.3"}));
    EXPECT_EQ(script.IsEnded(), 0);
    gSounds.clear();
    script.Update(0.2f, &episode);
    EXPECT_EQ(episode.Take(), Calls{L"run a_at_point"});
    EXPECT_EQ(gSounds, Calls{L"play S_second"});

    script.SkipToNext();
    EXPECT_FLOAT_EQ(script.GetClock(), 5.9f);
    gSounds.clear();
    script.SkipToNext();
    EXPECT_EQ(script.IsEnded(), 1);
    EXPECT_EQ(gSounds, (Calls{L"stop S_first 1.0", L"stop S_second 1.0"}));
    gSounds.clear();
    script.SkipToNext();
    EXPECT_EQ(gSounds, Calls{}) << "an ended dialog skips no more";

    // Not running: neither the update nor a skip moves the clock.
    ASSERT_EQ(script.Load(L"interface/dialog/Skips.xml"), 1);
    script.SetRunning(0);
    script.Update(1.0f, &episode);
    script.SkipToNext();
    EXPECT_FLOAT_EQ(script.GetClock(), 0.0f);
    script.SetRunning(1);
    script.SkipToNext();
    EXPECT_FLOAT_EQ(script.GetClock(), 2.9f);

    ASSERT_EQ(script.Load(L"interface/dialog/NoEnd.xml"), 1);
    script.Update(1.0e6f, &episode);
    EXPECT_EQ(script.IsEnded(), 0);
    script.SkipToNext();
    EXPECT_EQ(script.IsEnded(), 1);
}

TEST_F(DialogScriptTest, FilesThatDoNotLoadOrHoldNoDialogAreRefused)
{
    for (const wchar_t* file : {L"interface/dialog/Missing.xml", L"interface/dialog/Malformed.xml",
                                L"interface/dialog/NoDialog.xml"})
    {
        SCOPED_TRACE(qelcore::WideToUtf8(file));
        CDialogScript s;
        EXPECT_EQ(s.Load(file), 0);
    }
}

// The panel over a copy of the sample game, with the cursor driven by the window's mouse events.
class GamePanelDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sDir = new merrow::test::TempDir();
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", sDir->Path() / "game",
                 fs::copy_options::recursive);
        fs::create_directories(sDir->Path() / "user");
    }
    static void TearDownTestSuite()
    {
        delete sDir;
        sDir = nullptr;
    }
    static fs::path Root() { return sDir->Path() / "game"; }

    GamePanelDialogTest()
    {
        merrow::test::StartShellOn(core, Root(), sDir->Path() / "user");
        core.GetInput()->Init(nullptr);
        LoadEmitters(L"Data\\Particles\\Emiters.xml");
        mWidth2D = mGraphicsWidth = 1024.0f;
        mHeight2D = mGraphicsHeight = 768.0f;
        EXPECT_EQ(panel.Load(L"Data\\Interface\\GamePanel.xml", 9, nullptr), 0) << log.Text();
        panel.SetEpisod(&episode);
        ObserveSounds();
    }
    ~GamePanelDialogTest() override
    {
        CDialogScript::SetSoundObserver(nullptr);
        panel.SetEpisod(nullptr);
        mWidth2D = mHeight2D = mGraphicsWidth = mGraphicsHeight = 0.0f;
        merrow::test::EndShellStartUp();
    }

    // One frame of the panel; with a click (press and release in the frame) at design point (x, z).
    void Frame(float dt = 0.05f) { Frame(dt, NAN, NAN); }
    void Frame(float dt, float x, float z)
    {
        const bool click = !std::isnan(x);
        if (click)
        {
            const int px = static_cast<int>(std::lround(x + 512)),
                      py = static_cast<int>(std::lround(384 - z));
            core.GetInput()->HandleEvent(merrow::test::MotionEvent(px, py));
            merrow::test::FeedLeftClick(*core.GetInput(), px, py);
        }
        core.GetInput()->Update();
        cursor.UpdatePosition();
        panel.Update(dt, &cursor);
    }
    void ClickSkipButton()
    {
        const auto p = panel.GetPanelChild(GP_B_SKIP_DIALOG)->GetPosition3D();
        Frame(0.05f, p.x, p.z);
    }
    // Frames until the script's clock reaches t.
    void RunTo(float t)
    {
        while (panel.GetDialogScript() && panel.GetDialogScript()->GetClock() < t - 1e-4f)
            Frame();
    }
    void StartSampleDialog()
    {
        panel.LoadDialog(L"Data\\Dialogs\\D_Back_2.xml");
        ASSERT_NE(panel.GetDialogScript(), nullptr) << log.Text();
        panel.SetMode(L"dialog", L"");
    }
    qelgame::CGUILabel* Subtitle()
    {
        return dynamic_cast<qelgame::CGUILabel*>(panel.GetPanelChild(GP_L_TEXT_DIALOG));
    }
    float TopZ() { return panel.GetTopBar()->GetPosition3D().z; }
    float BottomZ() { return panel.GetBottomBar()->GetPosition3D().z; }

    static merrow::test::TempDir* sDir;
    merrow::test::CLogCapture log;
    qelgame::CGameCore core{merrow::test::HeadlessCoreOptions()};
    qelgame::CMouseCursor cursor{&core};
    CDialogEpisod episode;
    CGamePanel panel{&core};
};
merrow::test::TempDir* GamePanelDialogTest::sDir = nullptr;

// The sample's dialog of Back_2 in mode 3: its voice lines, the knock at its time, the talks and the
// end told to the scene in order (the end in every frame once it is set), the subtitle shown with
// its fade and hidden between the lines.
TEST_F(GamePanelDialogTest, TheSampleDialogPlaysItsLinesAndTellsTheSceneInOrder)
{
    StartSampleDialog();
    ASSERT_FALSE(HasFatalFailure());
    Calls calls;
    struct SSubtitle
    {
        float at;
        const wchar_t* text;
        float alpha;
    };
    const SSubtitle subtitles[] = {
        {0.25f, L"", 1.0f},
        {1.0f, L"Someone has been in this hall before me. The lamp is still burning.", 0.5f},
        {3.25f, L"", 1.0f},
        {5.5f, L"Who is knocking? The door is locked... The brass key from the first room should fit.", 0.5f},
    };
    for (const SSubtitle& s : subtitles)
    {
        RunTo(s.at);
        SCOPED_TRACE(s.at);
        EXPECT_EQ(Subtitle()->GetText(), s.text);
        EXPECT_NEAR(Subtitle()->GetAlpha(), s.alpha, 0.06f);
    }
    RunTo(7.0f);
    for (const std::wstring& c : episode.Take())
        if (calls.empty() || c != calls.back())
            calls.push_back(c);
    EXPECT_EQ(calls, (Calls{L"back a_dialog_start_talk", L"back a_dialog_stop_talk", L"run a_dialog_B2_knock",
                            L"back a_dialog_start_talk", L"back a_dialog_stop_talk", L"back a_dialog_end"}));
    EXPECT_EQ(gSounds, (Calls{L"play D_B2_line_01", L"play D_B2_line_02"}));
    Frame();
    EXPECT_EQ(episode.Take(), Calls{L"back a_dialog_end"});
    EXPECT_EQ(log.Count("Error"), 0u) << log.Text();

    // A new level's reset drops the script and the subtitle.
    panel.Reset();
    EXPECT_EQ(panel.GetDialogScript(), nullptr);
    EXPECT_EQ(Subtitle()->GetText(), L"");
}

// A click anywhere skips to the knock, which still runs (the first line's talk stops); a click after the last
// point ends the dialog, told from the next frame on. The skip button ends it at once, also without a script.
TEST_F(GamePanelDialogTest, ClicksSkipAndTheSkipButtonEndsEvenWithoutAScript)
{
    StartSampleDialog();
    ASSERT_FALSE(HasFatalFailure());
    RunTo(1.0f);
    episode.Take();
    Frame(0.05f, 0.0f, 0.0f);
    EXPECT_NEAR(panel.GetDialogScript()->GetClock(), 2.9f, 1e-4f);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(episode.Take(), (Calls{L"back a_dialog_stop_talk", L"run a_dialog_B2_knock"}))
        << "the jump leaves the first line's talk";
    Frame(0.05f, 0.0f, 0.0f);
    EXPECT_EQ(panel.GetDialogScript()->IsEnded(), 1);
    EXPECT_EQ(episode.Take(), Calls{}) << "the end is told from the next frame on";
    Frame();
    EXPECT_EQ(episode.Take(), Calls{L"back a_dialog_end"});

    StartSampleDialog();
    Frame();
    episode.Take();
    ClickSkipButton();
    EXPECT_EQ(episode.Take(), Calls{L"back a_dialog_end"});
    EXPECT_EQ(panel.GetDialogScript()->IsEnded(), 1);

    // Files that do not load are named and leave no script; the panel's dialog mode goes on.
    merrow::test::WriteDataFile(Root() / "Data" / "Dialogs" / "Broken.xml", "<Dialog><Talk></Dialog>");
    merrow::test::WriteDataFile(Root() / "Data" / "Dialogs" / "Other.xml", "<Dialogs/>");
    for (const wchar_t* file :
         {L"Data\\Dialogs\\Missing.xml", L"Data\\Dialogs\\Broken.xml", L"Data\\Dialogs\\Other.xml"})
    {
        SCOPED_TRACE(qelcore::WideToUtf8(file));
        StartSampleDialog();
        const std::size_t before = log.Count(">Load dialog " + qelcore::WideToUtf8(file) + "<");
        panel.LoadDialog(file);
        EXPECT_EQ(panel.GetDialogScript(), nullptr);
        EXPECT_EQ(log.Count(">Load dialog " + qelcore::WideToUtf8(file) + "<"), before + 1);
        Subtitle()->SetText(L"kept");
        episode.Take();
        Frame();
        Frame(0.05f, 0.0f, 0.0f);
        ClickSkipButton();
        EXPECT_EQ(episode.Take(), Calls{L"back a_dialog_end"});
        EXPECT_EQ(Subtitle()->GetText(), L"kept");
        panel.Render();
    }
}

// The script's own action, or the scene's answer to its end, may replace or drop it: the script
// lives until its update is over, and the panel goes on with what the action left.
TEST_F(GamePanelDialogTest, AScriptReplacedDuringItsOwnUpdateLivesUntilTheUpdateEnds)
{
    struct SCase
    {
        const char* what;
        std::function<void(CDialogEpisod&, CGamePanel&)> hook;
        bool scriptAfter;
    };
    const SCase cases[] = {
        {"the knock loads the dialog again",
         [](CDialogEpisod& e, CGamePanel& p)
         { e.onRun = [&] { p.LoadDialog(L"Data\\Dialogs\\D_Back_2.xml"); }; },
         true},
        {"the knock resets the panel", [](CDialogEpisod& e, CGamePanel& p) { e.onRun = [&] { p.Reset(); }; },
         false},
        {"the talk's start loads twice",
         [](CDialogEpisod& e, CGamePanel& p)
         {
             e.onBack = [&](const std::wstring&)
             {
                 p.LoadDialog(L"Data\\Dialogs\\D_Back_2.xml");
                 p.LoadDialog(L"Data\\Dialogs\\D_Back_2.xml");
             };
         },
         true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        episode.onRun = nullptr;
        episode.onBack = nullptr;
        StartSampleDialog();
        c.hook(episode, panel);
        for (int i = 0; i < 63; ++i)
            Frame();
        episode.onRun = nullptr;
        episode.onBack = nullptr;
        EXPECT_EQ(panel.GetDialogScript() != nullptr, c.scriptAfter);
        if (c.scriptAfter)
        {
            EXPECT_LT(panel.GetDialogScript()->GetClock(), 3.0f);
        }
        Frame();
    }
}

// The bars of mode 6 run between their rest heights (where loading put them, moved with the screen's
// edges) and 280 beyond: both ways, entered again while leaving, and across a display change.
TEST_F(GamePanelDialogTest, TheLetterboxRunsBetweenItsRestAndItsHiddenHeights)
{
    const float top = TopZ(), bottom = BottomZ();
    EXPECT_FLOAT_EQ(top, 384.0f);
    EXPECT_FLOAT_EQ(bottom, -384.0f);
    struct SStep
    {
        const wchar_t* mode; // null: none
        float dt;
        float top, bottom;
    };
    const SStep steps[] = {
        {L"dialog2", 0.0f, top + 280, bottom - 280},
        {nullptr, 0.5f, top + 140, bottom - 140},
        {nullptr, 0.5f, top, bottom},
        {L"push", 0.0f, top, bottom},
        {nullptr, 0.5f, top + 140, bottom - 140},
        {nullptr, 0.5f, top, bottom},
        // Entered again half-way out: from beyond the edges to rest, not to where they stood.
        {L"dialog2", 1.0f, top, bottom},
        {L"push", 0.5f, top + 140, bottom - 140},
        {L"dialog2", 0.0f, top + 280, bottom - 280},
        {nullptr, 1.0f, top, bottom},
        {L"push", 1.0f, top, bottom},
    };
    for (const SStep& s : steps)
    {
        if (s.mode)
            panel.SetMode(s.mode, L"");
        if (s.dt > 0.0f)
            panel.Update(s.dt, nullptr);
        SCOPED_TRACE(testing::Message() << (s.mode ? qelcore::WideToUtf8(s.mode) : "-") << " " << s.dt);
        EXPECT_NEAR(TopZ(), s.top, 0.5f);
        EXPECT_NEAR(BottomZ(), s.bottom, 0.5f);
    }

    // A display change 40 units taller half-way in: the rest heights move with the edges.
    panel.SetMode(L"dialog2", L"");
    panel.Update(0.5f, nullptr);
    mHeight2D = mGraphicsHeight = 848.0f;
    panel.ReInit();
    panel.Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(TopZ(), top + 40);
    EXPECT_FLOAT_EQ(BottomZ(), bottom - 40);
    panel.SetMode(L"push", L"");
    panel.Update(1.0f, nullptr);
    panel.SetMode(L"dialog2", L"");
    panel.Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(TopZ(), top + 40);
    EXPECT_FLOAT_EQ(BottomZ(), bottom - 40);
}
} // namespace
