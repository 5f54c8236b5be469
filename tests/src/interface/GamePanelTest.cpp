// The in-game panel over a copy of the sample game: loading and its messages, the modes, the level
// reset, the screen-edge layout and the recharge of a form that lacks its skip button.

#include "src/interface/GamePanel.h"

#include "engine/gui/GUILabel.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/interface/HintMenu.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/PredmetMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/AppSetting.h"
#include "src/shell/Game.h"
#include "src/shell/GameEngine.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/ShellStartUp.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using merrow::test::TempDir;

// A whole message of the log's table.
std::string Cell(const std::string& message)
{
    return ">" + message + "<";
}

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GamePanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sDir = new TempDir();
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", sDir->Path() / "game",
                 fs::copy_options::recursive);
        fs::create_directories(sDir->Path() / "user");
        // The sample's form without its skip button.
        std::string form = ReadText(Root() / "Data" / "Interface" / "GamePanel.xml");
        const std::size_t at = form.find("<Button Name=\"BSkip\"");
        ASSERT_NE(at, std::string::npos);
        const std::size_t lineEnd = form.find('\n', at);
        const bool single = form.compare(lineEnd - 2, 2, "/>") == 0;
        const std::size_t end = single ? lineEnd : form.find("</Button>", at) + std::strlen("</Button>");
        form.erase(at, end - at + 1);
        std::ofstream(Root() / "Data" / "Interface" / "GamePanelNoSkip.xml") << form;
    }
    static void TearDownTestSuite()
    {
        delete sDir;
        sDir = nullptr;
    }
    static fs::path Root() { return sDir->Path() / "game"; }

    GamePanelTest()
    {
        merrow::test::StartShellOn(core, Root(), sDir->Path() / "user");
        LoadEmitters(L"Data\\Particles\\Emiters.xml");
        mWidth2D = 1024.0f;
        mHeight2D = 768.0f;
        mGraphicsWidth = 1280.0f;
        mGraphicsHeight = 960.0f;
    }
    ~GamePanelTest() override
    {
        mHintMenu = nullptr;
        panel.reset();
        mWidth2D = mHeight2D = 0.0f;
        merrow::test::EndShellStartUp();
    }
    int Load(const wchar_t* form = L"Data\\Interface\\GamePanel.xml")
    {
        panel = std::make_unique<CGamePanel>(&core);
        const int r = panel->Load(form, 9, nullptr);
        panel->SetEpisod(&episode);
        return r;
    }
    qelgame::CGUIBaseObject* Child(EPanelChild c) { return panel->GetPanelChild(c); }
    int Visible(EPanelChild c) { return Child(c) ? Child(c)->GetVisible() : -1; }

    static TempDir* sDir;
    merrow::test::CLogCapture log;
    qelgame::CGameCore core{merrow::test::HeadlessCoreOptions()};
    CBaseEpisod episode;
    std::unique_ptr<CGamePanel> panel;
};
TempDir* GamePanelTest::sDir = nullptr;

TEST_F(GamePanelTest, TheSampleLoadsEveryPartQuietlyAndStartsInPushMode)
{
    ASSERT_EQ(Load(), 0) << log.Text();
    EXPECT_EQ(log.Count("Error"), 0u) << log.Text();
    EXPECT_EQ(log.Count("Warning"), 0u) << log.Text();
    for (int c = 0; c < GP_CHILD_COUNT; ++c)
    {
        if (c != GP_B_STRATEGY) // only with the guide switched on
        {
            EXPECT_NE(Child(static_cast<EPanelChild>(c)), nullptr) << c;
        }
    }
    for (int e = 0; e < GP_FX_COUNT; ++e)
        EXPECT_NE(panel->GetPanelEffect(static_cast<EPanelEffect>(e)), nullptr) << e;
    for (int i = 0; i < CGamePanel::kHintEffectCount; ++i)
        EXPECT_NE(panel->GetHintEffect(i), nullptr) << i;
    ASSERT_NE(panel->GetAlphaEkran(), nullptr);
    // The three copies share the dimmer's mesh.
    for (qelgame::CStaticObject3D* copy :
         {panel->GetAlphaEkran2(), panel->GetAlphaEkran3(), panel->GetAlphaEkran4()})
    {
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->GetMesh()->IsEmpty());
    }
    EXPECT_NE(panel->GetDirka(), nullptr);
    EXPECT_NE(panel->GetItemWindow(), nullptr);
    // The hint and skip effects wait hidden; the flashes wait stopped.
    EXPECT_FLOAT_EQ(panel->GetPanelEffect(GP_FX_HINT2)->GetAlpha(), 0.0f);
    EXPECT_FALSE(panel->GetPanelEffect(GP_FX_HINT_VSPISHKA)->IsEmitting());
    EXPECT_FALSE(panel->GetPanelEffect(GP_FX_SVECHI_HINT_OFF)->IsEmitting());
    EXPECT_EQ(panel->GetMode(), PANEL_MODE_PUSH);
    EXPECT_FLOAT_EQ(panel->GetStripAlpha(), 1.0f);
    for (int i = 0; i < CGamePanel::kSlotCount; ++i)
        EXPECT_EQ(panel->GetSlot(i), (qelmath::Vec3<float>{-246.0f + 82.0f * i, 0.0f, -340.0f}));
    // The panel starts lowered (the 1024 x 768 area fills the screen: no margin).
    EXPECT_FLOAT_EQ(panel->GetBottomShift(), 0.0f);
    EXPECT_FLOAT_EQ(panel->GetSlideZ(), -90.0f);
    // The sparkle systems the scenes borrow are the panel's, two for levels and two for regions.
    EXPECT_NE(panel->GetSceneParticles(), nullptr);
    EXPECT_NE(panel->GetSceneParticles(), panel->GetSceneParticles2());
    EXPECT_NE(panel->GetRegionParticles(), panel->GetSceneParticles());
    EXPECT_NE(panel->GetRegionParticles2(), panel->GetRegionParticles());

    // A second load replaces everything of the first (LeakSanitizer sees what it would keep).
    ASSERT_EQ(panel->Load(L"Data\\Interface\\GamePanel.xml", 9, nullptr), 0);
    EXPECT_NE(panel->GetPanelEffect(GP_FX_DNEVNIK), nullptr);
    EXPECT_EQ(log.Count("Error"), 0u);
}

// Only the form and the item window are needed; every other missing piece is named and left out.
// The scene's item window goes through the panel's own window: shown for a story item of the panel's
// episode, it grows in and waits for the click.
TEST_F(GamePanelTest, TheItemWindowShowsAStoryItemAndWaitsForTheClick)
{
    ASSERT_EQ(Load(), 0) << log.Text();
    CLogic story;
    ASSERT_EQ(story.LoadPredmets(L"Data\\Logic\\predmets.xml"), 1) << log.Text();
    mLogic = &story;
    EXPECT_FALSE(panel->ShowPredmetMenu(L"Nothing"));
    EXPECT_EQ(log.Count("SetPredmet. No find logic push predmet."), 1u);
    panel->SetEpisod(nullptr);
    EXPECT_FALSE(panel->ShowPredmetMenu(L"Rag")) << "no episode";
    panel->SetEpisod(&episode);
    ASSERT_TRUE(panel->ShowPredmetMenu(L"Rag"));
    EXPECT_EQ(panel->GetItemWindow()->GetPredmet(), L"Rag");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(panel->UpdatePredmetMenu(0.05f, 0), 0) << "open, waiting for the click";
    EXPECT_EQ(panel->GetItemWindow()->GetWindowState(), CPredmetMenu::STATE_SHOWN);
    panel->RenderPredmetMenu();
    mLogic = nullptr;
}

TEST_F(GamePanelTest, MissingFilesAreNamedAndOnlyTheFormAndTheItemWindowAreRequired)
{
    struct SCase
    {
        const char* file;
        int result;
        std::vector<std::string> messages;
    };
    const SCase cases[] = {
        {"Data/Interface/GamePanel.xml", -1, {"Init form game panel"}},
        {"Data/Interface/PredmetMenu.xml", -1, {"Load predmet menu."}},
        {"Data/Models/morfing_effect.QELM", 0, {"Load MMorphIn", "Load MMorphOut"}},
        {"Data/Models/wrail_window.QELT", 0, {"Load T wrail_window_back"}},
        {"Data/Models/Rolik_interface.QELM", 0, {"Load TopBlackLine", "Load BottomBlackLine"}},
        {"Data/Textures/Strelki.tga", 0, {"Strelki.tga"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        const fs::path file = Root() / c.file;
        const fs::path aside = file.string() + ".aside";
        fs::rename(file, aside);
        qelfile::CFileSystem::GetCurrent().InvalidateCache();
        std::vector<std::size_t> before;
        for (const std::string& m : c.messages)
            before.push_back(log.Count(Cell(m)));
        const int r = Load();
        fs::rename(aside, file);
        qelfile::CFileSystem::GetCurrent().InvalidateCache();
        EXPECT_EQ(r < 0 ? -1 : r, c.result);
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(log.Count(Cell(c.messages[i])), before[i] + 1) << c.messages[i];
        // The panel runs with what it has.
        if (r == 0)
        {
            panel->SetMode(L"dialog2", L"");
            panel->Update(0.5f, nullptr);
            panel->Render();
            panel->SetMode(L"push", L"");
            panel->Update(0.6f, nullptr);
            panel->Render();
        }
    }
}

TEST_F(GamePanelTest, EachModeNameSetsItsModeStripButtonsAndSkipCharge)
{
    ASSERT_EQ(Load(), 0);
    // Entering mode 6 starts the bars arriving from beyond the edges; leaving it by any name starts
    // them leaving.
    panel->SetMode(L"dialog2", L"");
    EXPECT_EQ(panel->GetLetterboxDir(), 1);
    const float topShown = panel->GetTopBar()->GetPosition3D().z;
    EXPECT_FLOAT_EQ(topShown, 384.0f + 280.0f) << "the top bar starts beyond the edge";
    panel->Update(1.0f, nullptr);
    EXPECT_EQ(panel->GetLetterboxDir(), 0);
    EXPECT_FLOAT_EQ(panel->GetTopBar()->GetPosition3D().z, 384.0f);
    panel->SetMode(L"nothing", L"");
    EXPECT_EQ(panel->GetMode(), PANEL_MODE_DIALOG2);
    EXPECT_EQ(panel->GetLetterboxDir(), -1);
    EXPECT_FLOAT_EQ(panel->GetLetterboxTime(), 0.001f);
    panel->Update(1.0f, nullptr);

    struct SCase
    {
        const wchar_t* before; // the mode switched to first
        const wchar_t* name;
        const wchar_t* parameter;
        int mode;
        float stripAlpha;
        int sideButtons; // the seven buttons a switch shows or hides
        int skipShown;
        float skipTimer; // from 5
        const wchar_t* miniKey;
    };
    const SCase cases[] = {
        {L"push", L"push", L"", PANEL_MODE_PUSH, 1.0f, 1, 1, 5.0f, L""},
        {L"push", L"hog", L"", PANEL_MODE_HOG, 0.0f, 1, 1, 5.0f, L""},
        {L"push", L"minigame", L"mg_locks", PANEL_MODE_MINIGAME, 1.0f, 1, 0, 0.0f, L"mg_locks"},
        {L"minigame", L"minigame_extr", L"mg_bells", PANEL_MODE_MINIGAME, 1.0f, 0, 0, 0.0f, L"mg_bells"},
        {L"push", L"dialog", L"", PANEL_MODE_DIALOG, 1.0f, 1, 1, 5.0f, L""},
        {L"push", L"hpush", L"", PANEL_MODE_HPUSH, 0.0f, 1, 1, 5.0f, L""},
        {L"push", L"hog2", L"Shells", PANEL_MODE_HOG2, 0.0f, 1, 1, 5.0f, L""},
        {L"push", L"dialog2", L"", PANEL_MODE_DIALOG2, 1.0f, 1, 1, 5.0f, L""},
        // Names are exact: the mode stays, the side buttons come back, the skip charge goes on.
        {L"minigame_extr", L"Push", L"", PANEL_MODE_MINIGAME, 1.0f, 1, 0, 5.0f, L""},
    };
    // "BStrategy" is left out with the guide switched off; "BSkip" is also the recharge's.
    const EPanelChild side[] = {GP_B_SVITOK_CLOSE, GP_B_SVITOK, GP_B_MENU, GP_B_MAP, GP_B_DNEVNIK};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(qelcore::WideToUtf8(c.name));
        panel->Reset();
        panel->SetMode(c.before, L"");
        mCurrentProfile.SkipTimer = 5.0f;
        panel->SetMode(c.name, c.parameter);
        EXPECT_EQ(panel->GetMode(), c.mode);
        EXPECT_FLOAT_EQ(panel->GetStripAlpha(), c.stripAlpha);
        for (EPanelChild b : side)
            EXPECT_EQ(Visible(b), c.sideButtons) << b;
        EXPECT_EQ(Visible(GP_B_SKIP), c.skipShown);
        EXPECT_EQ(panel->GetHideButtons(), c.sideButtons ? 0 : 1);
        EXPECT_FLOAT_EQ(mCurrentProfile.SkipTimer, c.skipTimer);
        if (c.mode == PANEL_MODE_MINIGAME)
        {
            EXPECT_EQ(std::wstring(panel->GetMiniKeyText().table), L"k_minigame");
            EXPECT_EQ(std::wstring(panel->GetMiniKeyText().key), c.miniKey);
        }
    }
}

TEST_F(GamePanelTest, ResetReturnsToPushModeWithTheDifficultysRechargeTimes)
{
    ASSERT_EQ(Load(), 0);
    struct SCase
    {
        int difficulty;
        float hint, hogHint, skip;
    };
    for (const SCase& c : {SCase{0, 60, 60, 60}, SCase{1, 30, 30, 90}, SCase{2, 60, 60, 120}})
    {
        SCOPED_TRACE(c.difficulty);
        mCurrentProfile.Difficulty = c.difficulty;
        panel->SetMode(L"hog", L"");
        dynamic_cast<qelgame::CGUILabel*>(Child(GP_L_TEXT_DIALOG))->SetText(L"said");
        panel->Reset();
        EXPECT_EQ(panel->GetMode(), PANEL_MODE_PUSH);
        EXPECT_FLOAT_EQ(panel->GetStripAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(panel->GetRechargeHint(), c.hint);
        EXPECT_FLOAT_EQ(panel->GetRechargeHogHint(), c.hogHint);
        EXPECT_FLOAT_EQ(panel->GetRechargeSkip(), c.skip);
        EXPECT_EQ(dynamic_cast<qelgame::CGUILabel*>(Child(GP_L_TEXT_DIALOG))->GetText(), L"");
        EXPECT_TRUE(panel->IsHandEmpty());
    }
}

// The screen's margins beyond the design area move the panel's parts with the bottom edge, the top
// bar and the dialog's skip button with the top edge, and the plate's close area with the left edge.
TEST_F(GamePanelTest, ReInitFollowsTheScreenEdgesTwice)
{
    ASSERT_EQ(Load(), 0);
    const float menuZ = Child(GP_B_MENU)->GetPosition3D().z;
    const float skipDialogZ = Child(GP_B_SKIP_DIALOG)->GetPosition3D().z;
    const float closeX = panel->GetCloseWindowArea()->GetPosition3D().x;
    const float barZ = panel->GetHintBar()->GetPosition3D().z;

    struct SCase
    {
        float width2D, height2D;
        float bottomShift, leftShift;
    };
    // A 4:3 screen wider and taller than the design area (capped at the graphics' 1280 x 960), then
    // a wide one of the design area's height.
    const SCase cases[] = {{1400.0f, 1000.0f, -96.0f, -128.0f}, {1138.0f, 768.0f, 0.0f, -57.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.width2D);
        mWidth2D = c.width2D;
        mHeight2D = c.height2D;
        ASSERT_EQ(panel->ReInit(), 0);
        EXPECT_FLOAT_EQ(panel->GetBottomShift(), c.bottomShift);
        EXPECT_FLOAT_EQ(panel->GetLeftShift(), c.leftShift);
        EXPECT_FLOAT_EQ(panel->GetSlideZ(), c.bottomShift - 90.0f);
        EXPECT_FLOAT_EQ(CGamePanel::sHintSource.z, c.bottomShift - 354.0f);
        EXPECT_FLOAT_EQ(Child(GP_B_MENU)->GetPosition3D().z, menuZ + c.bottomShift);
        EXPECT_FLOAT_EQ(panel->GetHintBar()->GetPosition3D().z, barZ + c.bottomShift);
        EXPECT_FLOAT_EQ(Child(GP_B_SKIP_DIALOG)->GetPosition3D().z, skipDialogZ - c.bottomShift);
        EXPECT_FLOAT_EQ(panel->GetCloseWindowArea()->GetPosition3D().x, closeX + c.leftShift);
    }
}

// The recharge shows and hides the skip button every frame of a mini-game: without one in the form
// it is named at load and the charge still runs.
TEST_F(GamePanelTest, AFormWithoutSkipButtonRechargesWithoutIt)
{
    ASSERT_EQ(Load(L"Data\\Interface\\GamePanelNoSkip.xml"), 0);
    EXPECT_EQ(log.Count(Cell("Load game panel BSkip")), 1u);
    EXPECT_EQ(Child(GP_B_SKIP), nullptr);
    mCurrentProfile.Difficulty = 0;
    panel->Reset();
    panel->SetMode(L"minigame", L"mg");
    for (int i = 0; i < 200; ++i)
    {
        panel->Update(0.05f, nullptr);
        panel->Render();
    }
    EXPECT_NEAR(mCurrentProfile.SkipTimer, 10.0f, 1e-3f);
    // Once charged the timer rests one second past the recharge time.
    for (int i = 0; i < 1100; ++i)
        panel->Update(0.05f, nullptr);
    EXPECT_FLOAT_EQ(mCurrentProfile.SkipTimer, 61.0f);
}
} // namespace

// Drawing moves the sliding parts only while they are drawn, fades the strip's labels by the strip,
// shows the map button only with the profile's map flag and draws nothing but the dialog in mode 3.
TEST_F(GamePanelTest, RenderPutsEveryPartBackAndFollowsTheModeAndTheMapFlag)
{
    ASSERT_EQ(Load(), 0);
    qelcore::CRenderSystem& render = *core.GetRender();
    auto draws = [&]
    {
        render.Begin();
        panel->Render();
        return render.GetDrawRecords().size();
    };
    std::vector<qelmath::Vec3<float>> places;
    for (int c = 0; c < GP_CHILD_COUNT; ++c)
        places.push_back(Child(static_cast<EPanelChild>(c))
                             ? Child(static_cast<EPanelChild>(c))->GetPosition3D()
                             : qelmath::Vec3<float>{});
    for (const wchar_t* mode : {L"push", L"hog", L"minigame", L"dialog", L"hpush", L"hog2", L"dialog2"})
    {
        SCOPED_TRACE(qelcore::WideToUtf8(mode));
        panel->SetMode(mode, L"");
        panel->Update(0.25f, nullptr);
        EXPECT_GT(draws(), 0u);
        for (int c = 0; c < GP_CHILD_COUNT; ++c)
        {
            if (Child(static_cast<EPanelChild>(c)))
            {
                EXPECT_EQ(Child(static_cast<EPanelChild>(c))->GetPosition3D(), places[c]) << c;
            }
        }
        panel->Update(1.0f, nullptr); // the letterbox settles
    }
    panel->SetMode(L"minigame", L"");
    panel->Update(0.25f, nullptr);
    draws();
    EXPECT_FLOAT_EQ(Child(GP_L_TEXT_MINI_GAME)->GetAlpha(), 1.0f - panel->GetStripAlpha());

    panel->SetMode(L"push", L"");
    mCurrentProfile.MapOpened = 0;
    const std::size_t withoutMap = draws();
    mCurrentProfile.MapOpened = 1;
    EXPECT_GT(draws(), withoutMap);
    panel->SetMode(L"dialog", L"");
    EXPECT_LT(draws(), withoutMap);
}

// The hint and skip charges by difficulty and mode: when the button comes back, and the ready sound
// only when a hint charge completes (not for a charge that was already full, never for the skip).
TEST_F(GamePanelTest, ChargesReturnByDifficultyAndModeWithOneReadySound)
{
    ASSERT_EQ(Load(), 0);
    static std::vector<std::wstring> sounds;
    SetInterfaceSoundObserver([](const wchar_t* name) { sounds.emplace_back(name); });
    struct SCase
    {
        int difficulty;
        const wchar_t* mode;
        EPanelChild button;
        float returns; // seconds; 0: the mode has no charge
        int sounds;
    };
    const SCase cases[] = {
        {0, L"push", GP_B_HINT, 60, 1},      {1, L"push", GP_B_HINT, 30, 1},
        {2, L"push", GP_B_HINT, 60, 1},      {0, L"hog", GP_B_HINT, 60, 1},
        {1, L"hog", GP_B_HINT, 30, 1},       {2, L"hpush", GP_B_HINT, 60, 1},
        {0, L"minigame", GP_B_SKIP, 60, 0},  {1, L"minigame", GP_B_SKIP, 90, 0},
        {2, L"minigame", GP_B_SKIP, 120, 0}, {1, L"dialog", GP_B_HINT, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << qelcore::WideToUtf8(c.mode));
        mCurrentProfile.Difficulty = c.difficulty;
        mCurrentProfile.HintTimer = mCurrentProfile.HogHintTimer = 0.0f;
        panel->Reset();
        panel->SetMode(c.mode, L"");
        sounds.clear();
        float t = 0.0f;
        while (t < 200.0f && !Child(c.button)->GetVisible())
        {
            panel->Update(0.25f, nullptr);
            t += 0.25f;
        }
        if (c.returns == 0.0f)
        {
            EXPECT_FLOAT_EQ(mCurrentProfile.HintTimer, 0.0f);
            continue;
        }
        EXPECT_NEAR(t, c.returns, 0.3f);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), L"I_Podskazka_gotova"), c.sounds);
        // A full charge stays full and silent when the mode is entered again.
        panel->SetMode(c.mode, L"");
        EXPECT_EQ(Child(c.button)->GetVisible(), c.button == GP_B_SKIP ? 0 : 1);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), L"I_Podskazka_gotova"), c.sounds);
    }
    SetInterfaceSoundObserver(nullptr);
}

// Each frame the strip fades toward its mode's side at one per second, and the panel notes whether a
// tutorial message is shown and which.
TEST_F(GamePanelTest, UpdateFadesTheStripAndNotesTheTutorialMessage)
{
    ASSERT_EQ(Load(), 0);
    panel->SetMode(L"hog", L"");
    panel->SetMode(L"push", L"");
    panel->Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(panel->GetStripAlpha(), 0.25f);
    panel->Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(panel->GetStripAlpha(), 1.0f);
    panel->SetMode(L"minigame", L"");
    panel->Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(panel->GetStripAlpha(), 0.5f);
    panel->Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(panel->GetStripAlpha(), 0.0f);

    EXPECT_FALSE(panel->IsTutorialShown());
    CHintMenu hint(&core);
    ASSERT_TRUE(hint.Load(L"Data\\Interface\\HintMenu.xml"));
    mHintMenu = &hint;
    ASSERT_EQ(hint.Select(L"HintHint"), 1);
    hint.Show({0.0f, 0.0f, 0.0f}, 1, 0, 0, 0.0f, 0.0f, 0, 0);
    hint.Update(0.05f, nullptr);
    ASSERT_TRUE(hint.IsShown());
    panel->Update(0.05f, nullptr);
    EXPECT_TRUE(panel->IsTutorialShown());
    EXPECT_EQ(panel->GetTutorialName(), L"HintHint");
    hint.Hide(1, 0.0f);
    hint.Update(0.05f, nullptr);
    panel->Update(0.05f, nullptr);
    EXPECT_FALSE(panel->IsTutorialShown());
    EXPECT_EQ(panel->GetTutorialName(), L"");
}
