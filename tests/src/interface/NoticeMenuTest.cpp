/*
 * Checks notice windows that have a single button, and the text that two of them choose when
 * shown. One parameterized test opens each notice, clicks too early, beside the button and on it,
 * and confirms that closing hides the window without handing over a state. The win notice is then
 * shown for several profile values and the saved profile is read back from disk. The last test
 * checks how a file name is shortened for display. SMenuWorld supplies the scene, the temporary
 * user folder and the reset globals.
 */
#include "src/interface/NoticeMenu.h"

#include "engine/gui/GUILabel.h"
#include "src/interface/BadWindowModeMenu.h"
#include "src/interface/NoSoundMenu.h"
#include "src/interface/UserDestroyMenu.h"
#include "src/interface/WinMenu.h"
#include "tests/src/interface/MenuTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace
{
using merrow::test::SMenuWorld;
using Vec3 = qelmath::Vec3<float>;

struct SNoticeCase
{
    // Also becomes the suffix of the test's name, so it may hold only characters GoogleTest
    // accepts there.
    const char* name;
    // Builds the concrete notice behind the common base, so one test body serves all four classes.
    std::function<std::unique_ptr<CNoticeMenu>(qelgame::CGameCore*)> make;
    bool fadedFirstFrame;
    bool moves;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the
// bytes of the struct.
void PrintTo(const SNoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoticeMenuTest : public ::testing::TestWithParam<SNoticeCase>
{
};

TEST_P(NoticeMenuTest, OkClosesItAtRestAndTheClosingOnlyHidesIt)
{
    SMenuWorld world;
    std::unique_ptr<CNoticeMenu> w = GetParam().make(&world.s.core);
    ASSERT_GE(w->Load(L"interface/Notice.xml", 9, nullptr), 0) << world.s.log.Text();
    EXPECT_EQ(w->GetVisible(), 0);
    w->Show();
    EXPECT_EQ(w->GetVisible(), 1);
    EXPECT_FLOAT_EQ(w->GetAlpha(), GetParam().fadedFirstFrame ? 0.0f : 1.0f);
    // The button stands at (0, -60) in the form; a moving notice rests at (4, 0, 4).
    const Vec3 rest = GetParam().moves ? CMenuWindow::kRestPosition : Vec3{};
    // A moving notice carries its button along: 4 and 4 - 60 give a click at (4, -56), while one
    // that stays is clicked at (0, -60).
    const float x = rest.x, z = rest.z - 60;
    world.Click(x, z);
    w->Update(0.05f, &world.s.cursor);
    EXPECT_EQ(w->GetTransitionState(), 1) << "no input while opening";
    world.Settle(*w);

    // Two different values, so a hand-over at the end of the closing would show as 7 in place of
    // 5.
    mNewGameState = 5;
    mStateAfterClose = 7;
    world.Click(x + 30, z);
    w->Update(0.05f, &world.s.cursor);
    EXPECT_EQ(w->GetTransitionState(), 0) << "a click beside the button";
    world.Click(x, z);
    w->Update(0.05f, &world.s.cursor);
    EXPECT_EQ(w->GetTransitionState(), -1);
    EXPECT_EQ(world.Settle(*w), 9);
    EXPECT_EQ(w->GetVisible(), 0);
    EXPECT_EQ(mNewGameState, 5) << "no state handed over";
}

// Gives the constructors of the different classes one signature, which lets their addresses fill
// the make field.
template <class T> std::unique_ptr<CNoticeMenu> Make(qelgame::CGameCore* core)
{
    return std::make_unique<T>(core, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Notices, NoticeMenuTest,
                         ::testing::Values(SNoticeCase{"NoSound", &Make<CNoSoundMenu>, true, false},
                                           SNoticeCase{"Win", &Make<CWinMenu>, false, false},
                                           SNoticeCase{"BadWindowMode", &Make<CBadWindowModeMenu>, true,
                                                       true},
                                           SNoticeCase{"UserDestroy", &Make<CUserDestroyMenu>, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WinMenu, ShowsTheTextTheProfileCallsForAndSavesTheProfile)
{
    // The first two numbers are put into the profile, the rest is expected after Show. With {1, 1}
    // the switch branch picks Text2 and moves the switch to 2, then the count branch turns the
    // display back to Text; the switch still ends at 2. With {0, 1} the switch stays 0.
    struct SCase
    {
        int textSwitch, completions;
        bool text, text2;
        int switchAfter;
    };
    // The switch branch runs first, then the count branch, which wins at a count of 1.
    const SCase cases[] = {
        {1, 0, false, true, 2},
        {1, 1, true, false, 2},
        {0, 1, true, false, 0},
    };
    SMenuWorld world;
    CWinMenu w(&world.s.core, nullptr);
    ASSERT_GE(w.Load(L"interface/Notice.xml", 9, nullptr), 0);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.textSwitch << ", " << c.completions);
        mCurrentProfile.Name = L"Winner";
        mCurrentProfile.WinTextState = c.textSwitch;
        mCurrentProfile.StoryCompletions = c.completions;
        // The same window serves all rows, so both labels are put back to a known state; a count
        // of 1 must then flip both.
        w.GetChild(L"Text")->SetVisible(0);
        w.GetChild(L"Text2")->SetVisible(1);
        w.Show();
        EXPECT_EQ(w.GetChild(L"Text")->GetVisible(), c.text ? 1 : 0);
        EXPECT_EQ(w.GetChild(L"Text2")->GetVisible(), c.text2 ? 1 : 0);
        EXPECT_EQ(mCurrentProfile.WinTextState, c.switchAfter);
        // Builds the list again from the user folder, so the value found below has been through
        // the file and is not a leftover in memory.
        world.NewProfiles();
        CUserProfile saved;
        ASSERT_GE(mUserProfiles->FindUser(L"Winner", saved), 0);
        EXPECT_EQ(saved.WinTextState, c.switchAfter);
    }
}

TEST(UserDestroyMenu, NamesTheFileWithoutItsExtension)
{
    SMenuWorld world;
    CUserDestroyMenu w(&world.s.core, nullptr);
    ASSERT_GE(w.Load(L"interface/Notice.xml", 9, nullptr), 0);
    // The name is cut at the first dot, not the last: a.b.dat becomes a. A name without a dot is
    // shown whole.
    for (auto [file, shown] : {std::pair{L"Alice.dat", L"Alice"}, {L"a.b.dat", L"a"}, {L"plain", L"plain"}})
    {
        w.Show(file);
        EXPECT_EQ(dynamic_cast<qelgame::CGUILabel*>(w.GetChild(L"Name"))->GetText(), shown);
    }
}
} // namespace
