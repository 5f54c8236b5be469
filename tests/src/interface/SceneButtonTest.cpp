// The scene button: presses and releases frame by frame (the hover claim, drags, a click inside one
// frame, no core), the glow, and the look drawn in each state.
#include "src/interface/SceneButton.h"

#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using merrow::test::SGuiScene;

// gui.QELT's B_play_T: 40 x 30 around (-80, 60).
constexpr float kOverX = -80.0f, kOverZ = 60.0f;

// Two buttons with the same hit area, each with its own copy of the trigger model, so the pointer
// is over both or neither. The game core and the hover claim are static in the button class, so
// they are shared by the buttons and have to be reset from outside.
class SceneButtonTest : public ::testing::Test
{
protected:
    SceneButtonTest()
    {
        EXPECT_GE(s.cursor.Load(L"objects/Cursors.xml"), 0) << s.log.Text();
        for (auto* t : {&trigger, &trigger2})
            EXPECT_TRUE(t->LoadModel(L"gui/gui.QELT", L"B_play_T", 0, nullptr)) << s.log.Text();
        CButton::SetGameCore(&s.core);
        a.SetTrigger(&trigger);
        b.SetTrigger(&trigger2);
    }
    // The static core pointer would otherwise outlive the core it points to.
    ~SceneButtonTest() override { CButton::SetGameCore(nullptr); }
    std::unique_ptr<qelgame::CStaticObject3D> Model(const wchar_t* name)
    {
        auto m = std::make_unique<qelgame::CStaticObject3D>(&s.core);
        EXPECT_TRUE(m->LoadModel(L"gui/gui.QELM", name, 11, nullptr)) << s.log.Text();
        return m;
    }
    // One frame: the pointer over the buttons or off them, the left button's events, then the
    // buttons' updates in order.
    void Frame(bool over, bool down, bool up, std::vector<CButton*> buttons, float dt = 0.05f)
    {
        s.MoveTo(over ? kOverX : 100.0f, over ? kOverZ : -80.0f);
        if (down)
            s.Button(true);
        if (up)
            s.Button(false);
        s.Latch();
        // The claim holds for one frame. Without this reset the claim of the last frame would
        // still stand and keep the hover from the buttons.
        CButton::ResetHover();
        for (CButton* button : buttons)
            button->Update(dt, &s.cursor);
    }
    // Two characters, pressed then released, with a dash for an edge that is not reported in this
    // frame.
    static std::string Edges(const CButton& button)
    {
        return std::string(button.IsPressed() ? "P" : "-") + (button.IsReleased() ? "R" : "-");
    }

    SGuiScene s;
    qelgame::CTriangleObject3D trigger{&s.core}, trigger2{&s.core};
    CButton a, b;
};

TEST_F(SceneButtonTest, PressesAndReleasesFrameByFrame)
{
    struct SStep
    {
        bool over, down, up;
        const char* edges;
    };
    // In these steps a frame reports one edge at most. In the last case the second press arrives
    // while the first click's release is still owed, so the release is reported first and the
    // press one frame later. Moving off the button drops an owed release, as the case before it
    // shows.
    const struct
    {
        const char* name;
        std::vector<SStep> steps;
    } cases[] = {
        {"press, hold, release over it",
         {{true, false, false, "--"},
          {true, true, false, "P-"},
          {true, false, false, "--"},
          {true, false, true, "-R"},
          {true, false, false, "--"}}},
        {"press, drag off, release",
         {{true, true, false, "P-"},
          {false, false, false, "--"},
          {false, false, true, "--"},
          {true, false, false, "--"}}},
        // Both edges latched in one frame: pressed in it, released in the next.
        {"click inside one frame",
         {{true, true, true, "P-"},
          {true, false, false, "-R"},
          {true, false, false, "--"},
          {true, true, true, "P-"},
          {true, false, false, "-R"}}},
        {"click inside one frame, then off", {{true, true, true, "P-"}, {false, false, false, "--"}}},
        {"a second click right after the first",
         {{true, true, true, "P-"},
          {true, true, false, "-R"},
          {true, false, false, "P-"},
          {true, false, true, "-R"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new button for each case, so no owed edge is carried over; the mouse state belongs to
        // the scene and is set up again after the steps.
        CButton button;
        button.SetTrigger(&trigger);
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE(i);
            const SStep& step = c.steps[i];
            Frame(step.over, step.down, step.up, {&button});
            EXPECT_EQ(Edges(button), step.edges);
        }
        // Leave the button up for the next case.
        Frame(false, false, true, {&button});
    }
}

TEST_F(SceneButtonTest, OnlyTheFirstOfTwoOverlappingButtonsTakesTheHoverBothArePressed)
{
    b.SetTrigger(&trigger2);
    // A frame off both buttons gives the plain cursor 0 to compare the change with.
    Frame(false, false, false, {&a, &b});
    ASSERT_EQ(s.cursor.GetCursor(), 0);
    Frame(true, false, false, {&a, &b});
    EXPECT_EQ(a.GetState(), 1);
    EXPECT_EQ(b.GetState(), 0) << "the later button keeps its state";
    EXPECT_EQ(a.IsHovered(), 1);
    EXPECT_EQ(b.IsHovered(), 0);
    EXPECT_EQ(s.cursor.GetCursor(), 1) << "cur_click";
    EXPECT_GT(a.GetHighlight(), 0.0f);
    EXPECT_FLOAT_EQ(b.GetHighlight(), 0.0f);
    // Pressing depends on the pointer being over the hit model, not on the hover claim, so the
    // button without the hover reacts as well.
    Frame(true, true, false, {&a, &b});
    EXPECT_TRUE(a.IsPressed());
    EXPECT_TRUE(b.IsPressed());
    Frame(true, false, true, {&a, &b});
    EXPECT_TRUE(a.IsReleased());
    EXPECT_TRUE(b.IsReleased());

    // A click inside one frame: the later button, without the hover to lift it, is released too.
    Frame(true, true, true, {&a, &b});
    EXPECT_EQ(Edges(a) + Edges(b), "P-P-");
    Frame(true, false, false, {&a, &b});
    EXPECT_EQ(Edges(a) + Edges(b), "-R-R");
    Frame(true, true, false, {&a, &b});
    EXPECT_EQ(Edges(a) + Edges(b), "P-P-") << "and the next click is seen";
}

TEST_F(SceneButtonTest, WithoutACoreOnlyTheHoverWorksAndANullCursorFreezesTheState)
{
    // Button edges are read through the core. Without one the pointer still raises the state to 1,
    // but neither press nor release is reported.
    CButton::SetGameCore(nullptr);
    Frame(true, true, false, {&a});
    EXPECT_EQ(a.GetState(), 1);
    EXPECT_EQ(s.cursor.GetCursor(), 1);
    Frame(true, false, true, {&a});
    EXPECT_EQ(Edges(a), "--");

    CButton::SetGameCore(&s.core);
    Frame(true, true, false, {&a});
    ASSERT_TRUE(a.IsPressed());
    CButton::ResetHover();
    // With no cursor the state stays at 2, while the pressed edge still lasts just the one frame.
    a.Update(0.05f, nullptr);
    EXPECT_EQ(a.GetState(), 2);
    EXPECT_EQ(Edges(a), "--");

    // Has no trigger, so there is nothing for the pointer to hit.
    CButton none;
    Frame(true, true, false, {&none});
    EXPECT_EQ(none.GetState(), 0) << "no hit model, no hover";
}

TEST_F(SceneButtonTest, TheGlowRisesInATwelfthAndFallsInAnEighthOfASecond)
{
    // The steps build on one another, so their order matters. 1/24 s is half of the rise of 1/12 s
    // and 1/16 s half of the fall of 1/8 s; the steps of half a second check that the glow stops
    // at 1 and at 0.
    const struct
    {
        bool over;
        float dt, glow;
    } steps[] = {{true, 1.0f / 24, 0.5f},  {true, 1.0f / 24, 1.0f},  {true, 0.5f, 1.0f},
                 {false, 1.0f / 16, 0.5f}, {false, 1.0f / 16, 0.0f}, {false, 0.5f, 0.0f}};
    for (const auto& step : steps)
    {
        Frame(step.over, false, false, {&a}, step.dt);
        // A tolerance is used because 1/24 has no exact binary form and the steps add up.
        EXPECT_NEAR(a.GetHighlight(), step.glow, 1e-5f);
    }
}

TEST_F(SceneButtonTest, DrawsTheLookOfItsStateFallingBackOnTheNormalModel)
{
    // The buttons get plain pointers to these models, which are declared outside the loop and so
    // outlive every button made in it.
    auto normal = Model(L"B_play"), hover = Model(L"B_play_sel"), pressed = Model(L"B_play_push");
    // The vertices each model draws alone.
    auto drawn = [&](qelgame::CStaticObject3D& m)
    {
        // Emptying the list first makes entry 0 the draw of this model.
        s.TakeDraws();
        m.Render();
        return s.TakeDraws().at(0).vertexBytes;
    };
    const auto normalDraw = drawn(*normal), hoverDraw = drawn(*hover), pressedDraw = drawn(*pressed);
    // The looks are told apart by their vertex bytes alone, so the checks below mean something
    // only if these differ.
    ASSERT_NE(normalDraw, hoverDraw);
    ASSERT_NE(normalDraw, pressedDraw);
    const auto render = [&](CButton& button)
    {
        s.TakeDraws();
        button.Render();
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& r : s.TakeDraws())
            out.push_back(r.vertexBytes);
        return out;
    };
    using Draws = std::vector<std::vector<std::uint8_t>>;

    for (const bool allLooks : {true, false})
    {
        SCOPED_TRACE(allLooks);
        CButton button;
        button.SetTrigger(&trigger);
        button.SetNormalPart(normal.get());
        button.SetHoverPart(allLooks ? hover.get() : nullptr);
        button.SetPressedPart(allLooks ? pressed.get() : nullptr);
        Frame(false, false, false, {&button});
        EXPECT_EQ(render(button), Draws{normalDraw});
        Frame(true, false, false, {&button});
        // One hover frame of 0.05 s raises the glow to 0.05 * 12 = 0.6, enough for the second
        // draw. It uses the same vertices, so the normal entry appears twice.
        const Draws hovered = allLooks ? Draws{hoverDraw} : Draws{normalDraw, normalDraw};
        EXPECT_EQ(render(button), hovered)
            << "without a hover model the normal one is drawn with its glow on top";
        Frame(true, true, false, {&button});
        // Without a pressed model the normal one stands in, drawn once: the glow layer is left out
        // while the button is pressed.
        EXPECT_EQ(render(button), Draws{allLooks ? pressedDraw : normalDraw});
        // Releases the mouse off the button, since the next round uses the same scene with a new
        // button.
        Frame(false, false, true, {&button});
    }
}
} // namespace
