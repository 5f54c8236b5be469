// The panel's buttons against a fake episode (what each click runs, in which order, under which
// tutorial messages), the cursor kinds and the hint flights.
#include "engine/base/TextCodec.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/GUIButton.h"
#include "engine/math/MathUtil.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/interface/Dnevnik.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/interface/InterfaceSound.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/AppConfig.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/engine/platform/PlatformTestEvents.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Vec3 = qelmath::Vec3<float>;
using Calls = std::vector<std::wstring>;

std::vector<std::wstring> gSounds;

// Logs every call the buttons make; the hint search answers hintAnswer.
class CButtonEpisod : public CBaseEpisod
{
public:
    CButtonEpisod() { mMode = EPISOD_MODE_PLAY; }
    int RunAction(const wchar_t* name, int, const SActionLine*, int) override
    {
        calls.push_back(L"run " + std::wstring(name));
        return 1;
    }
    int RunCurrentBackAction(const wchar_t* name, int, const SActionLine*, int) override
    {
        calls.push_back(L"back " + std::wstring(name));
        return 1;
    }
    int GetBackEventType() const override { return frontEvent; }
    bool IsItemWindowShown() const override { return itemWindow; }
    int Hint() override
    {
        calls.push_back(L"Hint");
        return hintAnswer;
    }
    bool RequestMenu() override { return Log(L"RequestMenu"); }
    bool RequestGuide() override { return Log(L"RequestGuide"); }
    void OpenDnevnik() override { Log(L"OpenDnevnik"); }
    void CloseDnevnik() override { Log(L"CloseDnevnik"); }
    void OpenMap() override { Log(L"OpenMap"); }
    void CloseMap() override { Log(L"CloseMap"); }
    void OpenLibrary() override { Log(L"OpenLibrary"); }
    void CloseLibrary() override { Log(L"CloseLibrary"); }
    bool Log(const wchar_t* call)
    {
        calls.push_back(call);
        return true;
    }

    Calls calls;
    int frontEvent = 0;
    bool itemWindow = false;
    int hintAnswer = 1;
};

class CButtonPanel : public CGamePanel
{
public:
    using CGamePanel::BindChildren;
    using CGamePanel::CGamePanel;
    // The panel takes the effects over (it deletes them).
    ParticleEngine::CParticleEffect* GiveHintEffect(int i)
    {
        mHintEffects[i] = new ParticleEngine::CParticleEffect(GetCore());
        return mHintEffects[i];
    }
};

// The 1024 x 768 design area (window pixel (px, py) is (px - 512, 384 - py)), the button row of the
// fixture form, a fake episode and a fresh profile.
class GamePanelButtonsTest : public ::testing::Test
{
public:
    GamePanelButtonsTest() : core(merrow::test::GuiCoreOptions(true)), cursor(&core)
    {
        core.GetFileSystem()->SetRoot(MERROW_FIXTURES);
        core.GetInput()->Init(nullptr);
        qelcore::CRenderSystem& render = *core.GetRender();
        render.Init(nullptr, merrow::test::Params(1024, 768));
        render.Set2DSizeInfo(1024, 768);
        render.Set2DOrthoInfo(1024, 768);
        qelgame::CalculateInterfaceKoef(&core);
        render.AddResourceFont(L"Pixel", L"font/MerrowPixel.ttf", L"gui/Pixel.xml", L"en");
        render.Begin();
        mRenderSys = &render;
        mCurrentProfile = CUserProfile();
        mCurrentProfile.HintTimer = mCurrentProfile.HogHintTimer = 1000.0f;
        mAppConfig.GuideOn = 1;
        EXPECT_GE(panel.qelgame::CGUIForm::Load(L"interface/ButtonPanel.xml", 3, nullptr), 0) << log.Text();
        panel.BindChildren();
        panel.SetEpisod(&episode);
        gSounds.clear();
        SetInterfaceSoundObserver([](const wchar_t* name) { gSounds.emplace_back(name); });
    }
    ~GamePanelButtonsTest() override
    {
        SetInterfaceSoundObserver(nullptr);
        mHintMenu = nullptr;
        mDnevnik = nullptr;
        mMouseCursor = nullptr;
        mAppConfig.GuideOn = 0;
        panel.SetEpisod(nullptr);
        mCurrentProfile = CUserProfile();
        mRenderSys = nullptr;
    }

    // One frame of the panel with a click on the button at x (none when x is NaN).
    void ClickAt(float x)
    {
        const int px = static_cast<int>(std::lround(x + 512)), py = 384 + 300;
        core.GetInput()->HandleEvent(merrow::test::MotionEvent(px, py));
        merrow::test::FeedLeftClick(*core.GetInput(), px, py);
        core.GetInput()->Update();
        cursor.UpdatePosition();
        panel.Update(0.05f, &cursor);
        // The press is over: the next frame starts without it.
        core.GetInput()->Update();
    }
    void ShowTutorial(const wchar_t* name)
    {
        ASSERT_EQ(hints.Select(name), 1);
        hints.Show({0, 0, 0}, 1, 0, 0, 0.0f, 0.0f, 1, 4);
        hints.Update(0.05f, nullptr);
        ASSERT_TRUE(hints.IsShown());
        mHintMenu = &hints;
    }

    merrow::test::CLogCapture log;
    qelgame::CGameCore core;
    qelgame::CMouseCursor cursor;
    CButtonEpisod episode;
    CButtonPanel panel{&core};
    CHintMenu hints{&core};
};

constexpr float kDnevnik = -400, kDnevnikClose = -350, kMap = -300, kSvitok = -250, kSvitokClose = -200,
                kMenu = -150, kHint = 300, kSkip = 350, kStrategy = 400;

// Each side button in each episode mode: the action first, then the window operations, and the window
// to open after the closing one.
TEST_F(GamePanelButtonsTest, SideButtonsAnnounceTheClickThenOpenOrCloseTheirWindows)
{
    struct SCase
    {
        int mode;
        float button;
        Calls calls;
        int next;
    };
    const SCase cases[] = {
        {EPISOD_MODE_PLAY, kDnevnik, {L"run a_click_BDnevnik", L"OpenDnevnik"}, 0},
        {EPISOD_MODE_MAP, kDnevnik, {L"run a_click_BDnevnik", L"CloseMap"}, 7},
        {EPISOD_MODE_LIBRARY, kDnevnik, {L"run a_click_BDnevnik", L"CloseLibrary"}, 7},
        {EPISOD_MODE_DNEVNIK, kDnevnik, {}, 0},
        {EPISOD_MODE_DNEVNIK, kDnevnikClose, {L"CloseDnevnik"}, 0},
        {EPISOD_MODE_PLAY, kDnevnikClose, {}, 0},
        {EPISOD_MODE_PLAY, kMap, {L"run a_click_BMap", L"OpenMap"}, 0},
        {EPISOD_MODE_DNEVNIK, kMap, {L"run a_click_BMap", L"CloseDnevnik"}, 12},
        {EPISOD_MODE_MAP, kMap, {L"run a_click_BMap", L"CloseMap"}, 0},
        {EPISOD_MODE_LIBRARY, kMap, {L"run a_click_BMap", L"CloseLibrary"}, 12},
        {EPISOD_MODE_PLAY, kSvitok, {L"run a_click_BLibrary", L"OpenLibrary"}, 0},
        {EPISOD_MODE_DNEVNIK, kSvitok, {L"run a_click_BLibrary", L"CloseDnevnik"}, 15},
        {EPISOD_MODE_MAP, kSvitok, {L"run a_click_BLibrary", L"CloseMap"}, 15},
        {EPISOD_MODE_LIBRARY, kSvitokClose, {L"run a_click_BLibraryClose", L"CloseLibrary"}, 0},
        {EPISOD_MODE_PLAY, kMenu, {L"RequestMenu"}, 0},
        {EPISOD_MODE_DNEVNIK, kStrategy, {L"RequestGuide"}, 0},
        {EPISOD_MODE_LIBRARY, kStrategy, {}, 0},
    };
    mCurrentProfile.MapOpened = 1;
    mCurrentProfile.Scrolls = {1};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.button);
        episode.mMode = c.mode;
        episode.mNextOverlay = 0;
        episode.calls.clear();
        ClickAt(c.button);
        EXPECT_EQ(episode.calls, c.calls);
        EXPECT_EQ(episode.mNextOverlay, c.next);
    }
    // Without the map flag or a collected scroll their buttons take no click.
    episode.mMode = EPISOD_MODE_PLAY;
    mCurrentProfile.MapOpened = 0;
    mCurrentProfile.Scrolls.clear();
    episode.calls.clear();
    ClickAt(kMap);
    ClickAt(kSvitok);
    EXPECT_EQ(episode.calls, Calls{});
}

// Tutorial messages block the side buttons but the one they teach; a front event 3 blocks the side
// buttons only.
TEST_F(GamePanelButtonsTest, TutorialsAndTheFrontEventHoldBackTheSideButtons)
{
    ASSERT_TRUE(hints.Load(L"interface/ButtonHints.xml")) << log.Text();
    mCurrentProfile.MapOpened = 1;
    mCurrentProfile.Scrolls = {1};
    struct SCase
    {
        const wchar_t* tutorial; // null: none shown
        int frontEvent;
        float button;
        Calls calls;
    };
    const SCase cases[] = {
        {L"HintDnevnik", 0, kDnevnik, {L"run a_click_BDnevnik", L"OpenDnevnik"}},
        {L"HintOther", 0, kDnevnik, {}},
        {L"HintMap", 0, kMap, {L"run a_click_BMap", L"OpenMap"}},
        {L"HintDnevnik", 0, kMap, {}},
        {L"HintOther", 0, kSvitok, {}},
        {L"HintOther", 0, kMenu, {}},
        {nullptr, 3, kDnevnik, {}},
        {nullptr, 3, kMenu, {L"RequestMenu"}},
        {nullptr, 3, kStrategy, {L"RequestGuide"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.tutorial ? qelcore::WideToUtf8(c.tutorial) : "-") << " at " << c.button);
        mHintMenu = nullptr;
        if (c.tutorial)
            ShowTutorial(c.tutorial);
        episode.frontEvent = c.frontEvent;
        episode.calls.clear();
        ClickAt(c.button);
        EXPECT_EQ(episode.calls, c.calls);
    }
}

// The hint click: the search, the scene's action, the timers by the answer and mode, the flashes, the
// tutorial's end action; and what holds the button back.
TEST_F(GamePanelButtonsTest, TheHintClickSetsTimersByTheAnswerAndEndsTheHintTutorial)
{
    ASSERT_TRUE(hints.Load(L"interface/ButtonHints.xml")) << log.Text();
    struct SCase
    {
        const wchar_t* mode;
        int answer;
        float hintTimer, hogTimer; // after the click; NaN: charged, untouched
    };
    const float charged = std::nanf("");
    const SCase cases[] = {
        {L"push", 1, 0.0f, charged}, {L"push", -1, 58.0f, charged}, {L"push", 0, charged, charged},
        {L"hog", 1, charged, 0.0f},  {L"hog", -1, 58.0f, charged},  {L"hog", 0, charged, charged},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << qelcore::WideToUtf8(c.mode) << " answer " << c.answer);
        panel.SetMode(c.mode, L"");
        mCurrentProfile.HintTimer = mCurrentProfile.HogHintTimer = 1000.0f;
        panel.UpdateRecharge(0.0f);
        episode.hintAnswer = c.answer;
        episode.calls.clear();
        ClickAt(kHint);
        EXPECT_EQ(episode.calls, (Calls{L"Hint", L"back a_click_hint"}));
        for (auto [timer, expected] : {std::pair{mCurrentProfile.HintTimer, c.hintTimer},
                                       std::pair{mCurrentProfile.HogHintTimer, c.hogTimer}})
        {
            if (std::isnan(expected))
            {
                EXPECT_GT(timer, panel.GetRechargeHint());
            }
            else
            {
                EXPECT_FLOAT_EQ(timer, expected);
            }
        }
    }

    // The hint tutorial lets the button work and ends with the click.
    panel.SetMode(L"push", L"");
    mCurrentProfile.HintTimer = 1000.0f;
    ShowTutorial(L"HintHint");
    episode.hintAnswer = 1;
    episode.calls.clear();
    ClickAt(kHint);
    EXPECT_EQ(episode.calls, (Calls{L"Hint", L"back a_click_hint", L"run a_end_HintHint"}));
    mHintMenu = nullptr;

    // Held back: an open diary, the item window, another episode mode, front event 3.
    CDnevnik diary(&core, nullptr);
    for (int blocker = 0; blocker < 4; ++blocker)
    {
        SCOPED_TRACE(blocker);
        mCurrentProfile.HintTimer = 1000.0f;
        diary.mFadeValue = blocker == 0 ? 0.5f : 0.0f;
        mDnevnik = &diary;
        episode.itemWindow = blocker == 1;
        episode.mMode = blocker == 2 ? EPISOD_MODE_DNEVNIK : EPISOD_MODE_PLAY;
        episode.frontEvent = blocker == 3 ? 3 : 0;
        episode.calls.clear();
        ClickAt(kHint);
        EXPECT_EQ(episode.calls, Calls{});
        EXPECT_EQ(panel.IsHintButtonActive(), 0);
    }
}

// The skip click empties the skip charge and skips the scene's puzzle; its front events 5 and 11 hold
// it back.
TEST_F(GamePanelButtonsTest, TheSkipClickSkipsThePuzzleOnceCharged)
{
    for (int front : {0, 5, 11})
    {
        SCOPED_TRACE(front);
        panel.SetMode(L"minigame", L"");
        mCurrentProfile.SkipTimer = 1000.0f;
        panel.UpdateRecharge(0.0f);
        episode.frontEvent = front;
        episode.calls.clear();
        ClickAt(kSkip);
        EXPECT_EQ(episode.calls, front == 0 ? Calls{L"back a_skip"} : Calls{});
        EXPECT_FLOAT_EQ(mCurrentProfile.SkipTimer, front == 0 ? 0.0f : panel.GetRechargeSkip() + 1.0f);
    }
    // Uncharged, the hidden button takes no click.
    episode.frontEvent = 0;
    mCurrentProfile.SkipTimer = 0.0f;
    episode.calls.clear();
    ClickAt(kSkip);
    EXPECT_EQ(episode.calls, Calls{});
}

// Kind names in any case, the look restarted only when the kind changes, the passage arrow in place of
// the cursor.
TEST_F(GamePanelButtonsTest, CursorKindsChooseTheLookAndThePassageArrowBobs)
{
    ASSERT_GE(cursor.Load(L"interface/PanelCursors.xml"), 0) << log.Text();
    for (const wchar_t* name : {L"Click", L"CLICK", L"click"})
    {
        panel.SetCursorByName(name, nullptr, nullptr);
        EXPECT_EQ(panel.GetCursorKind(), 3);
    }
    panel.SetCursorByName(L"shesterni", nullptr, nullptr);
    panel.UpdateCursor(0.05f, &cursor);
    const int gears = cursor.GetCursor();
    panel.SetCursorByName(L"nothing", nullptr, nullptr);
    EXPECT_EQ(panel.GetCursorKind(), 0);
    panel.UpdateCursor(0.05f, &cursor);
    EXPECT_EQ(cursor.GetCursor(), gears) << "an unknown kind keeps the look";
    EXPECT_EQ(panel.GetCursorShown(), 0);

    panel.SetCursorByName(L"lupa", nullptr, nullptr);
    panel.UpdateCursor(0.05f, &cursor);
    EXPECT_EQ(panel.GetCursorShown(), 5);

    qelgame::CStaticObject3D arrow(&core);
    qelgame::CTriangleObject3D target(&core);
    arrow.SetPosition3D({10, 0, 10});
    target.SetPosition3D({40, 0, 50});
    panel.SetCursorKind(6, &arrow, &target);
    const Vec3 dir = panel.GetArrowDir();
    EXPECT_NEAR(dir.x, 0.6f, 1e-5f);
    EXPECT_NEAR(dir.z, 0.8f, 1e-5f);
    cursor.SetVisible(1);
    cursor.SetPosition3D({100, 0, 100}, 1);
    // A quarter turn of the bob: the arrow stands 5 units ahead along its direction.
    panel.Update(0.25f, &cursor);
    panel.UpdateCursor(0.0f, &cursor);
    EXPECT_EQ(cursor.GetVisible(), 0);
    EXPECT_EQ(panel.GetCursorShown(), 6);
    const Vec3 p = arrow.GetPosition3D();
    EXPECT_NEAR(p.x, cursor.GetPosition3D(1).x + 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, 249.0f, 1e-3f);
    EXPECT_NEAR(p.z, cursor.GetPosition3D(1).z + 4.0f, 1e-3f);
    // Without a target the arrow points up the screen.
    panel.SetCursorByName(L"Portal", &arrow, nullptr);
    EXPECT_EQ(panel.GetArrowDir(), (Vec3{0, 0, 1}));
}

// Flights from the source: halfway along the straight run, then circling the point at 75 units; the
// second slot leaves 0.75 s after the first; a slot ends at 3.5 s; a point at the source stays finite.
TEST_F(GamePanelButtonsTest, HintFlightsRunStraightThenCircleTheirPoint)
{
    ParticleEngine::CParticleEffect* effects[4];
    for (int i = 0; i < 4; ++i)
        effects[i] = panel.GiveHintEffect(i);
    const Vec3 s = CGamePanel::sHintSource;
    const Vec3 p{-300.0f, 0.0f, 200.0f};
    panel.ShowHint(p, nullptr, 0);
    panel.ShowHint(p, nullptr, 1);
    EXPECT_EQ(std::count(gSounds.begin(), gSounds.end(), L"I_Poyavlenie_podskazki_1"), 2);
    // E: the point of the circle where the straight run ends.
    const float dx = p.x - s.x, dz = p.z - s.z, l = std::hypot(dx, dz);
    Vec3 u{dx / l, 0.0f, dz / l};
    qelmath::RotateVectorY(u, std::acos(75.0f / l));
    const Vec3 e{p.x + 75 * u.x, 0, p.z + 75 * u.z};
    const float t1 = std::hypot(s.x - e.x, s.z - e.z) / 900.0f;

    panel.UpdateAnimations(t1 / 2, nullptr);
    EXPECT_NEAR(effects[0]->GetPosition3D().x, (s.x + e.x) / 2, 1e-2f);
    EXPECT_NEAR(effects[0]->GetPosition3D().z, (s.z + e.z) / 2, 1e-2f);
    EXPECT_FLOAT_EQ(panel.GetHintTime(1), 0.0f) << "the second slot waits";
    const float quarter = std::numbers::pi_v<float> / 24; // -pi/2 at 12 radians per second
    panel.UpdateAnimations(t1 / 2 + quarter, nullptr);
    Vec3 turned = u;
    qelmath::RotateVectorY(turned, -std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(effects[0]->GetPosition3D().x, p.x + 75 * turned.x, 1e-2f);
    EXPECT_NEAR(effects[0]->GetPosition3D().z, p.z + 75 * turned.z, 1e-2f);
    panel.ShowHint(p, nullptr, 0);
    panel.ShowHint(p, nullptr, 1);
    while (panel.GetHintTime(0) < 0.75f)
        panel.UpdateAnimations(0.05f, nullptr);
    panel.UpdateAnimations(0.05f, nullptr);
    EXPECT_NEAR(panel.GetHintTime(1), panel.GetHintTime(0) - 0.75f, 0.051f);
    while (panel.IsHintActive(0))
        panel.UpdateAnimations(0.05f, nullptr);
    EXPECT_NEAR(panel.GetHintTime(0), 3.5f, 0.051f);
    EXPECT_FALSE(effects[0]->IsEmitting());
    EXPECT_EQ(panel.IsHintActive(1), 1);
    EXPECT_EQ(panel.RenderHints(qelmath::Mat4<float>::Identity()), 1);

    panel.ShowHint(s, nullptr, 0);
    for (int i = 0; i < 20; ++i)
        panel.UpdateAnimations(0.05f, nullptr);
    const Vec3 q = effects[0]->GetPosition3D();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.z));
}

// The glow draws the target at its hint place with the scene's matrix and gives back its own matrix,
// alpha and position.
TEST_F(GamePanelButtonsTest, TheHintGlowGivesTheTargetBackItsMatrixAlphaAndPlace)
{
    qelgame::CStaticObject3D target(&core);
    const Vec3 place{20, 0, 30};
    target.SetPosition3D(place);
    const qelmath::Mat4<float> own = qelmath::Mat4<float>::Translation({5, 0, 7});
    target.SetWorldMatrix3D(own);
    target.SetAlpha(0.4f);
    panel.ShowHint({0, 0, 0}, &target, 0);
    panel.UpdateAnimations(1.0f, nullptr);
    EXPECT_EQ(panel.RenderHints(qelmath::Mat4<float>::Translation({1, 2, 3})), 1);
    EXPECT_EQ(target.GetWorldMatrix3D(), own);
    EXPECT_FLOAT_EQ(target.GetAlpha(), 0.4f);
    EXPECT_EQ(target.GetPosition3D(), place);
}
} // namespace
