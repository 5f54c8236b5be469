// The panel's effects on their clocks: the collectible plate (timeline, sounds, a second collectible,
// the close click), the diary effect, the glows of the hint and skip buttons and the morph overlays,
// each also without its models.
#include "engine/gui/GUIBaseObject.h"
#include "engine/gui/GUILabel.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/interface/GamePanel.h"
#include "src/interface/InterfaceSound.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/engine/platform/PlatformTestEvents.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Vec3 = qelmath::Vec3<float>;

// Each sound with the plate's or the diary effect's clock when it played.
std::vector<std::pair<std::wstring, float>> gSounds;
// Points into the panel under test, so a test sets it after the fixture is built. While it is
// null, a sound is recorded with the clock -1.
const float* gClock = nullptr;

class CEffectsEpisod : public CBaseEpisod
{
public:
    CEffectsEpisod() { mMode = EPISOD_MODE_PLAY; }
};

// Opens the panel's protected steps to the tests. The clocks are handed out by reference, so a
// test can put an effect at any moment without running the frames before it, and so without the
// sounds on the way.
class CEffectsPanel : public CGamePanel
{
public:
    using CGamePanel::BindChildren;
    using CGamePanel::CGamePanel;
    using CGamePanel::RenderDiaryEffect;
    using CGamePanel::RenderGlows;
    using CGamePanel::RenderPlate;

    // The plate, its close area, the overlays, the diary highlight and the eight effects (empty
    // effects: only whether they are there counts).
    void Equip()
    {
        qelgame::CGameCore* core = GetCore();
        // A lambda that returns a value cannot use ASSERT, so a model that fails to load is
        // reported and the object is still returned.
        auto model = [core](const wchar_t* file, const wchar_t* name)
        {
            auto* m = new qelgame::CStaticObject3D(core);
            EXPECT_TRUE(m->LoadModel(file, name, 11, nullptr));
            return m;
        };
        mWrailBack = model(L"interface/wrail_window.QELM", L"wrail_window_back");
        mDnevnikCloseSel = model(L"interface/wrail_window.QELM", L"wrail_window_back");
        mMorphIn = model(L"interface/morfing_effect.QELM", L"A_morfEffectOverlay");
        mMorphOut = model(L"interface/morfing_effect.QELM", L"A_morfEffectOverlay");
        mCloseWindowT = new qelgame::CTriangleObject3D(core);
        EXPECT_TRUE(mCloseWindowT->LoadModel(L"interface/wrail_window.qelt", L"Close_window_T", 9, nullptr));
        // The loop variable is a reference to the pointer, so each new effect lands in the panel's
        // own array.
        for (ParticleEngine::CParticleEffect*& effect : mEffects)
            effect = new ParticleEngine::CParticleEffect(core);
    }
    void DropEffect(EPanelEffect e)
    {
        // The slot is set to null after the delete, so the panel finds the effect missing instead
        // of holding a dangling pointer.
        delete mEffects[e];
        mEffects[e] = nullptr;
    }
    float& PlateTime() { return mPlateTime; }
    float& DiaryTime() { return mDiaryEffectTime; }
    float& MorphTime() { return mMorphTime; }
    void SetMode(int mode) { mMode = mode; }
    void SetHintButtonActive(int active) { mHintButtonActive = active; }
};

class GamePanelEffectsTest : public ::testing::Test
{
public:
    GamePanelEffectsTest() : core(merrow::test::GuiCoreOptions(true)), cursor(&core)
    {
        core.GetFileSystem()->SetRoot(MERROW_FIXTURES);
        core.GetInput()->Init(nullptr);
        qelcore::CRenderSystem& render = *core.GetRender();
        render.Init(nullptr, merrow::test::Params(1024, 768));
        // With 1024 by 768 the design units are pixels around the centre (512, 384), which MoveTo
        // and ClickAt count on.
        render.Set2DSizeInfo(1024, 768);
        render.Set2DOrthoInfo(1024, 768);
        qelgame::CalculateInterfaceKoef(&core);
        render.AddResourceFont(L"Pixel", L"font/MerrowPixel.ttf", L"gui/Pixel.xml", L"en");
        mRenderSys = &render;
        mCurrentProfile = CUserProfile();
        // The qualified call runs the base form's Load and not the panel's own, so only the
        // fixture's controls are read. BindChildren and Equip must therefore follow by hand.
        EXPECT_GE(panel.qelgame::CGUIForm::Load(L"interface/EffectsPanel.xml", 3, nullptr), 0) << log.Text();
        panel.BindChildren();
        panel.Equip();
        panel.SetEpisod(&episode);
        gSounds.clear();
        gClock = nullptr;
        // The observer captures nothing and writes to the globals, which outlive a single test.
        // That is why both are reset just before it is set.
        SetInterfaceSoundObserver([](const wchar_t* name)
                                  { gSounds.emplace_back(name, gClock ? *gClock : -1.0f); });
        MoveTo({0.0f, 0.0f, 0.0f});
    }
    ~GamePanelEffectsTest() override
    {
        // The members are still alive here. The observer and the global render pointer have to go
        // before the core that owns the render system is destroyed.
        SetInterfaceSoundObserver(nullptr);
        panel.SetEpisod(nullptr);
        mCurrentProfile = CUserProfile();
        mRenderSys = nullptr;
    }

    void MoveTo(const Vec3& p)
    {
        // From design units around the centre, with z upwards, to window pixels with y downwards:
        // (-300, 200) becomes pixel (212, 184). The input is updated before the cursor, which
        // takes its position from it.
        core.GetInput()->HandleEvent(merrow::test::MotionEvent(static_cast<int>(std::lround(p.x + 512)),
                                                               static_cast<int>(std::lround(384 - p.z))));
        core.GetInput()->Update();
        cursor.UpdatePosition();
    }
    // One frame with a left click (press and release) at p.
    void ClickAt(const Vec3& p, float dt = 0.05f)
    {
        MoveTo(p);
        merrow::test::FeedLeftClick(*core.GetInput(), static_cast<int>(std::lround(p.x + 512)),
                                    static_cast<int>(std::lround(384 - p.z)));
        core.GetInput()->Update();
        cursor.UpdatePosition();
        panel.UpdateAnimations(dt, &cursor);
        // One more input update after the panel's frame, so that the click belongs to this frame
        // alone.
        core.GetInput()->Update();
    }
    void Frames(float seconds, float dt = 0.05f)
    {
        // The small margin keeps the rounding of the summed steps from adding a frame: 1.0 at 0.05
        // gives 20 frames. A time that is no multiple of the step is rounded up to whole frames,
        // and zero or less runs none.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            panel.UpdateAnimations(dt, &cursor);
    }
    std::wstring WrailText()
    {
        auto* label = dynamic_cast<qelgame::CGUILabel*>(panel.GetPanelChild(GP_L_WRAIL));
        // A missing label gives a text of its own, so a failed comparison tells it from an empty
        // label.
        return label ? label->GetText() : L"<none>";
    }

    // The order of the members matters: the log is there before the core starts and until it is
    // gone, and the cursor and the panel take the core's address.
    merrow::test::CLogCapture log;
    qelgame::CGameCore core;
    qelgame::CMouseCursor cursor;
    CEffectsEpisod episode;
    CEffectsPanel panel{&core};
};

// The middle of the clickable area and also the plate's rest position, which the sliding test
// compares with.
const Vec3 kCloseArea{-300.0f, 0.0f, 200.0f};

TEST_F(GamePanelEffectsTest, PlateSlidesInStaysAndLeavesWithItsSounds)
{
    gClock = &panel.PlateTime();
    panel.AddCollectible();
    EXPECT_EQ(panel.IsPlateOpen(), 1);
    // The clock starts at 1.4 and not at 0, a tenth of a second before the opening sounds and the
    // slide.
    EXPECT_FLOAT_EQ(panel.GetPlateTime(), 1.4f);
    EXPECT_EQ(mCurrentProfile.CollectiblesFound, 1);
    EXPECT_EQ(WrailText(), L"1/15");

    // Offsets at the key times: away until 1.5, in place from 2.0 to 5.0, away again at 5.5.
    const std::pair<float, float> offsets[] = {{1.4f, -330.0f},  {1.5f, -330.0f}, {1.75f, -165.0f},
                                               {2.0f, 0.0f},     {3.5f, 0.0f},    {5.0f, 0.0f},
                                               {5.25f, -165.0f}, {5.5f, -330.0f}};
    for (auto [time, offset] : offsets)
    {
        panel.PlateTime() = time;
        EXPECT_NEAR(panel.PlateOffset(), offset, 1e-3f) << time;
    }
    // Drawing moves the parts only while they are drawn.
    panel.PlateTime() = 1.75f;
    qelgame::CGUIBaseObject* label = panel.GetPanelChild(GP_L_WRAIL);
    ASSERT_NE(label, nullptr);
    const Vec3 before = label->GetPosition3D();
    // At 1.75 the offset is -165, so a part that was not put back after drawing would show up in
    // the comparisons below.
    panel.RenderPlate();
    EXPECT_EQ(label->GetPosition3D(), before);
    EXPECT_EQ(panel.GetPlate()->GetPosition3D(), kCloseArea);

    // The clock goes back to its start, since the jumps above ran no frames. The next 20 frames
    // pass 1.5 and end at 2.4.
    panel.PlateTime() = 1.4f;
    Frames(1.0f);
    // A second collectible while the plate is open: the count, not the timing.
    const float time = panel.GetPlateTime();
    panel.AddCollectible();
    EXPECT_FLOAT_EQ(panel.GetPlateTime(), time);
    EXPECT_EQ(WrailText(), L"2/15");
    EXPECT_EQ(mCurrentProfile.CollectiblesFound, 2);
    // 61 frames bring the clock from 2.4 to 5.45, just short of the end at 5.5. The two frames
    // after them pass it, which closes the plate and sets the clock to 0.
    Frames(3.05f);
    EXPECT_EQ(panel.IsPlateOpen(), 1);
    Frames(0.1f);
    EXPECT_EQ(panel.IsPlateOpen(), 0);
    EXPECT_EQ(panel.GetPlateTime(), 0.0f);

    // Each sound once, in the frame its time was passed.
    ASSERT_EQ(gSounds.size(), 3u);
    const std::pair<const wchar_t*, float> expected[] = {
        {L"I_Kolektciya_open", 1.5f}, {L"I_Tablichka", 1.5f}, {L"I_Kolektciya_close", 4.5f}};
    for (std::size_t i = 0; i < gSounds.size(); ++i)
    {
        EXPECT_EQ(gSounds[i].first, expected[i].first);
        // A sound is recorded after the clock has moved on, so its time lies between the due time
        // and one step of 0.05 later.
        EXPECT_GE(gSounds[i].second, expected[i].second - 1e-4f) << i;
        EXPECT_LT(gSounds[i].second, expected[i].second + 0.05f) << i;
    }
}

TEST_F(GamePanelEffectsTest, PlateClosesByAClickOnItsAreaOnlyBetweenTwoAndFiveSeconds)
{
    struct SCase
    {
        float time;
        Vec3 at;
        bool closes;
    };
    // The times stand on both sides of the limits at 2 and 5, and one click inside them misses the
    // area.
    const SCase cases[] = {
        {1.9f, kCloseArea, false},         {2.1f, kCloseArea, true},   {4.9f, kCloseArea, true},
        {3.0f, {0.0f, 0.0f, 0.0f}, false}, {5.05f, kCloseArea, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.time);
        panel.AddCollectible();
        // The frame's own step brings the clock to the case's time.
        panel.PlateTime() = c.time - 0.01f;
        ClickAt(c.at, 0.01f);
        if (c.closes)
        {
            // A click that counts moves the clock forward to 5.0, where the plate starts to leave.
            // The 11 frames after it reach 5.55, past the end at 5.5.
            EXPECT_FLOAT_EQ(panel.GetPlateTime(), 5.0f);
            // It leaves within the next half second.
            Frames(0.55f);
            EXPECT_EQ(panel.IsPlateOpen(), 0);
        }
        else
        {
            EXPECT_NEAR(panel.GetPlateTime(), c.time, 1e-4f);
        }
        // Setting the episode closes a plate that is still open. Otherwise the next AddCollectible
        // would only raise the count and not start a new plate.
        panel.SetEpisod(&episode);
    }
}

TEST_F(GamePanelEffectsTest, DiaryEffectFadesForFiveSecondsAndSoundsItsCloseOnce)
{
    gClock = &panel.DiaryTime();
    panel.PlayDiaryEffect(0);
    EXPECT_TRUE(gSounds.empty());
    panel.PlayDiaryEffect(1);
    ASSERT_EQ(gSounds.size(), 1u);
    EXPECT_EQ(gSounds[0].first, L"I_Otkrytie_dnevnika");
    // This clock counts down from 5, unlike the plate's and the morph's.
    EXPECT_FLOAT_EQ(panel.GetDiaryEffectTime(), 5.0f);

    ParticleEngine::CParticleEffect* effect = panel.GetPanelEffect(GP_FX_DNEVNIK);
    // (seconds left after the frame, alpha of the effect)
    const std::pair<float, float> alphas[] = {
        {4.5f, 0.5f}, {4.0f, 1.0f}, {2.5f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};
    for (auto [left, alpha] : alphas)
    {
        Frames(panel.GetDiaryEffectTime() - left);
        EXPECT_NEAR(effect->GetAlpha(), alpha, 0.06f) << left;
    }
    Frames(0.5f);
    EXPECT_EQ(panel.GetDiaryEffectTime(), 0.0f);
    std::vector<std::pair<std::wstring, float>> closes;
    for (const auto& s : gSounds)
        if (s.first == L"I_Zakrytie_dnevnika")
            closes.push_back(s);
    ASSERT_EQ(closes.size(), 1u);
    // The closing sound belongs to the frame that takes the clock down to 1.0 or past it, so it is
    // recorded at most one step below.
    EXPECT_LE(closes[0].second, 1.0f);
    EXPECT_GT(closes[0].second, 0.95f - 1e-4f);

    // A frame of no time at exactly 1.0 plays nothing.
    gSounds.clear();
    // The clock stands on the sound's time but does not move, so a frame without time must not
    // count as passing it.
    panel.DiaryTime() = 1.0f;
    panel.UpdateAnimations(0.0f, &cursor);
    EXPECT_TRUE(gSounds.empty());
}

TEST_F(GamePanelEffectsTest, GlowsFollowTheirButtonsOverOneSecond)
{
    qelgame::CGUIBaseObject* hint = panel.GetPanelChild(GP_B_HINT);
    qelgame::CGUIBaseObject* skip = panel.GetPanelChild(GP_B_SKIP);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(skip, nullptr);
    hint->SetVisible(1);
    skip->SetVisible(0);
    Frames(0.5f);
    EXPECT_NEAR(panel.GetHintGlow(), 0.5f, 1e-3f);
    // 1.5 seconds have passed by now, so the glow has to stop at 1.
    Frames(1.0f);
    EXPECT_FLOAT_EQ(panel.GetHintGlow(), 1.0f);
    EXPECT_FLOAT_EQ(panel.GetSkipGlow(), 0.0f);
    hint->SetVisible(0);
    Frames(1.0f);
    EXPECT_FLOAT_EQ(panel.GetHintGlow(), 0.0f);
    skip->SetVisible(1);
    // The skip button is visible for both quarter seconds and the hint button only for the second.
    // The glows end at 0.5 and 0.25, and being different they show which button an effect
    // followed.
    Frames(0.25f);
    hint->SetVisible(1);
    Frames(0.25f);

    // The faded effects take the glow of the mode's button; the second hint glow only with the button
    // active, the first only in the mini-game.
    struct SCase
    {
        int mode;
        int active;
        float hint, hint2, candles; // kMarker: not drawn
    };
    const float h = panel.GetHintGlow(), s = panel.GetSkipGlow();
    ASSERT_NEAR(h, 0.25f, 1e-3f);
    ASSERT_NEAR(s, 0.5f, 1e-3f);
    constexpr float kMarker = 0.123f;
    // The mini-game is the only mode here that takes the skip button's glow. In the last row the
    // hint button is active and the second hint glow is still not drawn, so being active is not
    // enough in that mode.
    const SCase cases[] = {
        {PANEL_MODE_PUSH, 1, kMarker, h, h},
        {PANEL_MODE_PUSH, 0, kMarker, kMarker, h},
        {PANEL_MODE_MINIGAME, 1, s, s, s},
        {PANEL_MODE_HOG2, 1, kMarker, h, h},
        {PANEL_MODE_DIALOG2, 1, kMarker, kMarker, h},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mode * 10 + c.active);
        // Drawing sets the alpha, so an effect that still has the marker afterwards was left out.
        // It is set again for each case so that no value carries over from the one before.
        for (EPanelEffect e : {GP_FX_HINT, GP_FX_HINT2, GP_FX_SVECHI_HINT, GP_FX_GLAZA_VSPISHKA})
            panel.GetPanelEffect(e)->SetAlpha(kMarker);
        panel.SetMode(c.mode);
        panel.SetHintButtonActive(c.active);
        panel.RenderGlows();
        EXPECT_FLOAT_EQ(panel.GetPanelEffect(GP_FX_HINT)->GetAlpha(), c.hint);
        EXPECT_FLOAT_EQ(panel.GetPanelEffect(GP_FX_HINT2)->GetAlpha(), c.hint2);
        EXPECT_FLOAT_EQ(panel.GetPanelEffect(GP_FX_SVECHI_HINT)->GetAlpha(), c.candles);
        EXPECT_FLOAT_EQ(panel.GetPanelEffect(GP_FX_GLAZA_VSPISHKA)->GetAlpha(), c.candles);
    }
}

TEST_F(GamePanelEffectsTest, MorphTurnsBothOverlaysAndEndsAfterThreeSeconds)
{
    qelgame::CStaticObject3D object(&core);
    const Vec3 point{40.0f, 0.0f, -20.0f};
    panel.StartMorphEffect(point, &object);
    EXPECT_EQ(panel.IsMorphActive(), 1);
    EXPECT_EQ(panel.GetMorphOverlay(0)->GetPosition3D(), point);
    EXPECT_EQ(panel.GetMorphOverlay(1)->GetPosition3D(), point);

    // The overlays fade in over 0.3 seconds and out over the last half second before 3. After that
    // the alpha stays at 0 and does not go negative.
    const std::pair<float, float> alphas[] = {
        {0.0f, 0.0f}, {0.15f, 0.5f}, {1.0f, 1.0f}, {2.75f, 0.5f}, {3.2f, 0.0f}};
    for (auto [time, alpha] : alphas)
    {
        panel.MorphTime() = time;
        EXPECT_NEAR(panel.MorphAlpha(), alpha, 1e-4f) << time;
    }
    panel.MorphTime() = 1.0f;
    EXPECT_EQ(panel.RenderMorphEffect(), 1);
    const Vec3 d1 = panel.GetMorphOverlay(0)->GetDirection3D(),
               d2 = panel.GetMorphOverlay(1)->GetDirection3D();
    // The overlays turn in opposite directions, one radian per second: at 1.0 their x is the same
    // and their z has opposite signs.
    EXPECT_NEAR(d1.x, std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(d1.z, std::sin(1.0f), 1e-4f);
    EXPECT_NEAR(d2.x, std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(d2.z, -std::sin(1.0f), 1e-4f);

    // 39 frames bring the clock from 1.0 to 2.95, still drawn. The two after them reach 3.05, past
    // the end.
    Frames(1.95f);
    EXPECT_EQ(panel.RenderMorphEffect(), 1);
    Frames(0.1f);
    EXPECT_EQ(panel.RenderMorphEffect(), 0);
    // A new start runs again from 0; the level reset clears it, and the episode closes the plate.
    panel.StartMorphEffect(point, nullptr);
    panel.AddCollectible();
    Frames(1.0f);
    panel.Reset();
    EXPECT_EQ(panel.IsMorphActive(), 0);
    EXPECT_EQ(panel.GetMorphTime(), 0.0f);
    EXPECT_EQ(panel.GetPlateTime(), 0.0f);
    panel.SetEpisod(&episode);
    EXPECT_EQ(panel.IsPlateOpen(), 0);
}

// Without any of their models, labels and effects the effects run their clocks and draw nothing.
TEST_F(GamePanelEffectsTest, EveryMissingPieceIsSkipped)
{
    // Nothing is loaded, bound or equipped here, so every lookup of a control, model or effect
    // finds nothing.
    CEffectsPanel bare(&core);
    bare.SetEpisod(&episode);
    bare.AddCollectible();
    EXPECT_EQ(mCurrentProfile.CollectiblesFound, 1);
    EXPECT_EQ(bare.IsPlateOpen(), 1);
    bare.PlayDiaryEffect(1);
    // Without its effect the diary does not start at all, while the plate and the morph below run
    // their clocks without anything to draw.
    EXPECT_EQ(bare.GetDiaryEffectTime(), 0.0f);
    EXPECT_TRUE(gSounds.empty());
    bare.StartMorphEffect({0.0f, 0.0f, 0.0f}, nullptr);
    // The step takes the clock to 3.01, within the time when a click could close the plate, with
    // the cursor where the area would be. The clock must simply move on.
    bare.PlateTime() = 2.99f;
    MoveTo(kCloseArea);
    bare.UpdateAnimations(0.02f, &cursor);
    EXPECT_NEAR(bare.GetPlateTime(), 3.01f, 1e-4f);
    EXPECT_EQ(bare.RenderMorphEffect(), 1);
    bare.RenderPlate();
    bare.RenderDiaryEffect();
    bare.RenderGlows();
    // One long step without a cursor passes both ends at once: the plate goes from 3.01 to 6.01
    // and the morph from 0.02 to 3.02.
    bare.UpdateAnimations(3.0f, nullptr);
    EXPECT_EQ(bare.IsPlateOpen(), 0);
    EXPECT_EQ(bare.RenderMorphEffect(), 0);

    // The equipped panel without the diary effect: no diary effect at all.
    gSounds.clear();
    panel.DropEffect(GP_FX_DNEVNIK);
    panel.PlayDiaryEffect(1);
    EXPECT_EQ(panel.GetDiaryEffectTime(), 0.0f);
    EXPECT_TRUE(gSounds.empty());
    bare.SetEpisod(nullptr);
}
} // namespace
