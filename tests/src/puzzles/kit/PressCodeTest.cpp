// Press codes (the order, the gate, the reset and win delays) and toggle patterns.
#include "src/puzzles/kit/PressCode.h"

#include "src/puzzles/kit/TogglePattern.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using EPress = CPressCode::EPress;
using EEvent = CPressCode::EEvent;

// Presses in order with a frame of dt after each; the letters of the presses' answers and events.
std::string Play(CPressCode& code, const std::vector<int>& presses, float dt)
{
    std::string out;
    for (int p : presses)
    {
        const EPress r = code.Press(p);
        out += r == EPress::Right ? "r" : r == EPress::Wrong ? "w" : r == EPress::Complete ? "C" : "-";
        const EEvent e = code.Update(dt);
        out += e == EEvent::ResetDone ? "0" : e == EEvent::Won ? "W" : "";
    }
    return out;
}
} // namespace

TEST(PressCode, OrderGateResetAndWin)
{
    const struct
    {
        const char* name;
        bool gate;
        std::vector<int> presses;
        float dt;
        const char* expected;
    } cases[] = {
        {"right order wins after the delay", true, {2, 0, 3, 1}, 0.1f, "rrrC"},
        {"wrong press after right ones, ignored until the reset ends", true, {2, 0, 1, 3, 2}, 0.3f, "rrw-0r"},
        {"gate shut: every press resets", false, {2, 0}, 0.6f, "w0w0"},
        {"presses after the win are ignored", true, {2, 0, 3, 1, 1}, 0.6f, "rrrCW-"},
    };
    for (const auto& c : cases)
    {
        CPressCode code;
        code.Restart({2, 0, 3, 1}, 0.5f, 0.5f);
        code.SetGate(c.gate);
        EXPECT_EQ(Play(code, c.presses, c.dt), c.expected) << c.name;
    }
}

TEST(PressCode, WinIsReportedOnceAfterTheDelayAndSolveSkips)
{
    CPressCode code;
    code.Restart({1, 0}, 0.5f, 0.3f);
    code.SetGate(true);
    EXPECT_EQ(code.Press(1), EPress::Right);
    EXPECT_TRUE(code.IsEntered(1));
    EXPECT_EQ(code.Press(0), EPress::Complete);
    EXPECT_EQ(code.Update(0.2f), EEvent::None);
    EXPECT_EQ(code.Update(0.2f), EEvent::Won);
    EXPECT_EQ(code.Update(1.0f), EEvent::None);
    EXPECT_TRUE(code.IsWon());

    // A skip mid-entry, even while a reset is pending, shows the whole order and wins once.
    code.Restart({1, 0}, 0.5f, 0.3f);
    EXPECT_EQ(code.Press(0), EPress::Wrong);
    code.Solve();
    code.Solve();
    EXPECT_EQ(code.Entered(), (std::vector<int>{1, 0}));
    EXPECT_EQ(code.Update(0.4f), EEvent::Won);
    EXPECT_EQ(code.Update(0.4f), EEvent::None);
    code.Solve();
    EXPECT_EQ(code.Update(1.0f), EEvent::None);
}

TEST(TogglePattern, PressesFlipTheirLinkedCellsUntilTheTarget)
{
    CTogglePattern p;
    // Three cells; control 0 flips 0 and 1, control 1 flips 1 and 2, control 2 a cell out of range.
    p.Setup(3, {{0, 1}, {1, 2}, {7, -1}}, {1, 0, 1});
    EXPECT_FALSE(p.IsSolved());
    EXPECT_TRUE(p.Press(0));
    EXPECT_EQ(p.Cells(), (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(p.Press(2));
    EXPECT_EQ(p.Cells(), (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(p.Press(3));
    EXPECT_FALSE(p.Press(-1));
    EXPECT_TRUE(p.Press(1));
    EXPECT_TRUE(p.IsSolved());
    EXPECT_TRUE(p.Press(1));
    EXPECT_FALSE(p.IsSolved());

    // A saved layout: values other than 0 count as on; missing cells are off.
    p.SetCells({5, 0});
    EXPECT_EQ(p.Cells(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(p.Cell(9), 0);
}
