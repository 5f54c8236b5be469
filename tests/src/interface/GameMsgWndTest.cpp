/*
 * Takes the message window through one full cycle and checks its state, visibility and texts at
 * each stage. The states run from -1 (hidden) through 1 (opening) and 2 (at rest) to 3 (closing)
 * and back to -1. The same click on the close button is tried in the first three, and works only
 * at rest.
 */
#include "src/interface/GameMsgWnd.h"

#include "engine/gui/GUILabel.h"
#include "tests/src/interface/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using merrow::test::SMenuWorld;

TEST(GameMsgWnd, RunsHiddenOpeningAtRestClosingHiddenWithItsTexts)
{
    SMenuWorld world;
    CGameMsgWnd w(&world.s.core, nullptr);
    mGameMsgWnd = &w;
    ASSERT_GE(w.Load(L"interface/Notice.xml", 9, nullptr), 0) << world.s.log.Text();
    EXPECT_EQ(w.GetState(), -1);
    EXPECT_EQ(w.GetVisible(), 0);
    auto label = [&](const wchar_t* name)
    { return dynamic_cast<qelgame::CGUILabel*>(w.GetChild(name))->GetText(); };

    // Hidden, a click on its close button does nothing.
    world.Click(80, -60);
    w.Update(0.05f, &world.s.cursor);
    EXPECT_EQ(w.GetState(), -1);

    w.ShowDefault(L"t_name", L"t_tip");
    EXPECT_EQ(w.GetState(), 1);
    EXPECT_EQ(w.GetVisible(), 1);
    EXPECT_FLOAT_EQ(w.GetAlpha(), 0.0f) << "the first frame is faded";
    EXPECT_EQ(label(L"GameMsgWnd_LTitleWnd"), L"NAME");
    EXPECT_EQ(label(L"GameMsgWnd_LGameMsg"), L"A TIP");
    world.Click(80, -60);
    w.Update(0.05f, &world.s.cursor);
    EXPECT_EQ(w.GetState(), 1) << "no input while opening";
    world.Settle(w);
    EXPECT_EQ(w.GetState(), 2);

    world.Click(80, -60);
    w.Update(0.05f, &world.s.cursor);
    EXPECT_EQ(w.GetState(), 3);
    EXPECT_EQ(w.GetVisible(), 1) << "hidden only after the closing";
    // Two different marks: if the closing handed over mStateAfterClose, mNewGameState would read 7
    // instead of 5.
    mNewGameState = 5;
    mStateAfterClose = 7;
    EXPECT_EQ(world.Settle(w), 9);
    EXPECT_EQ(w.GetState(), -1);
    EXPECT_EQ(w.GetVisible(), 0);
    EXPECT_EQ(mNewGameState, 5) << "the message window hands no state over";
    mGameMsgWnd = nullptr;
}
} // namespace
