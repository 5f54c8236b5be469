/*
 * Checks the credits menu on small test forms: where the lines of a text page land, which logos
 * show on which page, how paging wraps, and which state the closing command returns to. The
 * fixture loads the texts before the form, because the pages are built from text keys during
 * loading. A fixed font height makes the expected rectangles exact. Tests drive the menu through
 * Frame, which latches the input and then updates, and ToRest, which repeats that until the
 * opening transition is over. The script command is given no menu, so the fixture publishes its
 * own in the global mCreditsMenu.
 */
#include "src/interface/CreditsMenu.h"

#include "engine/gui/GUILabel.h"
#include "engine/gui/ScriptFunctions.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using merrow::test::SGuiScene;
using Line = CCreditsMenu::SLine;

// Fonts of a fixed height: 20 pixels.
class CFixedFontCredits : public CCreditsMenu
{
public:
    using CCreditsMenu::CCreditsMenu;

protected:
    // Keeps the expected coordinates independent of the real font's metrics.
    float FontHeight(const qelcore::CFont&) const override { return 20.0f; }
};

// A 256 x 192 area on a buffer of the same size: KW = KH = 1.
class CreditsMenuTest : public ::testing::Test
{
protected:
    CreditsMenuTest()
    {
        s.core.GetTextManager()->Load(L"interface/Texts.xml");
        mCreditsMenu = &menu;
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_GE(menu.Load(L"interface/Credits.xml", 9, nullptr), 0) << s.log.Text();
    }
    // The global must not outlive the menu, which is destroyed right after this body.
    ~CreditsMenuTest() override { mCreditsMenu = nullptr; }
    // With pressPlus this is two updates, 0.1 seconds in all: one that sees the button down and
    // one that sees it released.
    void Frame(bool pressPlus = false)
    {
        if (pressPlus)
        {
            s.MoveTo(100, -80);
            s.Button(true);
        }
        s.Latch();
        menu.Update(0.05f, &s.cursor);
        if (pressPlus)
        {
            s.Button(false);
            s.Latch();
            menu.Update(0.05f, &s.cursor);
        }
    }
    void ToRest()
    {
        // At most 50 frames, or 2.5 seconds, so a transition that never ends shows up in the
        // checks that follow instead of hanging the test.
        for (int i = 0; i < 50 && menu.GetTransitionState() != 0; ++i)
            Frame();
    }

    // Declared before the menu, which is built on its core and so must be destroyed first.
    SGuiScene s;
    CFixedFontCredits menu{&s.core, nullptr};
};

TEST_F(CreditsMenuTest, TextPagesAreLaidOutInTheRectanglesAndLogoPagesKeepTheirRectanglesEmpty)
{
    ASSERT_EQ(menu.GetPages().size(), 3u) << "the page of unknown lines is left out";
    // Added to the font height this gives the line step: 20 - 5 = 15, so neighbouring lines
    // overlap by 5.
    EXPECT_FLOAT_EQ(menu.GetDyText(), -5.0f);
    const CCreditsMenu::Page& text = menu.GetPages()[0];
    ASSERT_EQ(text.size(), 7u) << "a text line without its key is skipped";

    // Centre column: C = 13 + 15 + 15 + 20 = 63, so it starts at 96 - 31.5 - 70 = -5.5; the sides hold
    // 30 each and start at 66 + 30 - 15 = 81; halves round towards zero.
    struct SCase
    {
        // Position in the page, where the three columns share one list. Index 3, the last centre
        // line, has no row here.
        int index;
        const wchar_t* text;
        float x1, y1, x2, y2;
    };
    const SCase cases[] = {
        {0, L"TITLE", 28, -5, 228, 14},   // -5.5 .. 14.5
        {1, L"LINE", 28, 7, 228, 27},     // 7.5 .. 27.5
        {2, L"LINE", 28, 22, 228, 42},    // 22.5 .. 42.5
        {4, L"LEFT", -72, 81, 8, 101},    // the left column shifted by 100
        {5, L"RIGHT", 248, 81, 328, 101}, // the right one by 100 the other way
        {6, L"LEFT", -72, 96, 8, 116},
    };
    for (const SCase& c : cases)
    {
        const Line& line = text[c.index];
        EXPECT_EQ(line.text, c.text) << c.index;
        EXPECT_FLOAT_EQ(line.rect.x1, c.x1) << c.index;
        EXPECT_FLOAT_EQ(line.rect.y1, c.y1) << c.index;
        EXPECT_FLOAT_EQ(line.rect.x2, c.x2) << c.index;
        EXPECT_FLOAT_EQ(line.rect.y2, c.y2) << c.index;
        // Sizes come from the rounded edges, not from the font: the title runs from -5 to 14 and
        // is 19 high, while the line from 7 to 27 is 20.
        EXPECT_FLOAT_EQ(line.rect.w, c.x2 - c.x1) << c.index;
        EXPECT_FLOAT_EQ(line.rect.h, c.y2 - c.y1) << c.index;
    }

    // The logo page: the title stays unplaced, the logos are the form's children (also a missing one).
    const CCreditsMenu::Page& logos = menu.GetPages()[1];
    ASSERT_EQ(logos.size(), 4u);
    EXPECT_FLOAT_EQ(logos[0].rect.w, 0.0f);
    EXPECT_FLOAT_EQ(logos[0].rect.h, 0.0f);
    EXPECT_EQ(logos[1].object, menu.GetChild(L"Logo1"));
    EXPECT_EQ(logos[1].object->GetVisible(), 0) << "hidden until its page shows";
    EXPECT_EQ(dynamic_cast<qelgame::CGUILabel*>(logos[2].object)->GetText(), L"LOGO");
    // A logo the form lacks keeps its place in the page with a null object, so users of the page
    // must check for it.
    EXPECT_EQ(logos[3].object, nullptr);

    // The designers' line: the whole rectangle, moved 168 up the buffer.
    const Line& designers = menu.GetPages()[2][0];
    EXPECT_EQ(designers.text, L"DESIGNERS");
    EXPECT_FLOAT_EQ(designers.rect.y1, 146.0f - 168.0f);
    EXPECT_FLOAT_EQ(designers.rect.h, 20.0f);
}

TEST_F(CreditsMenuTest, PagingWrapsShowsEachPagesLogosAndTheCommandReturnsWhereItCameFrom)
{
    mReturnState = GS_PAUSE;
    menu.Show();
    ToRest();
    EXPECT_EQ(menu.GetPage(), 0);
    Frame(true);
    EXPECT_EQ(menu.GetPage(), 1);
    EXPECT_EQ(menu.GetChild(L"Logo1")->GetVisible(), 1);
    // Three pages: forward goes 1, 2, 0 and back goes 0, 2, 1. Logo1 belongs to page 1 alone, so
    // its visibility tells whether the page left was hidden and the page entered shown.
    menu.NextPage();
    EXPECT_EQ(menu.GetChild(L"Logo1")->GetVisible(), 0);
    menu.NextPage();
    EXPECT_EQ(menu.GetPage(), 0) << "after the last, the first";
    menu.PrevPage();
    EXPECT_EQ(menu.GetPage(), 2) << "before the first, the last";
    menu.PrevPage();
    EXPECT_EQ(menu.GetChild(L"Logo1")->GetVisible(), 1);

    // Shown again: the first page, the logos of the page left hidden.
    menu.Show();
    EXPECT_EQ(menu.GetPage(), 0);
    EXPECT_EQ(menu.GetChild(L"Logo1")->GetVisible(), 0);

    // Two different origins, to show that the target follows mReturnState and is not a constant.
    for (const int from : {GS_PAUSE, GS_MAIN_MENU})
    {
        mReturnState = from;
        menu.Show();
        ToRest();
        qelgame::CScriptFunctions().RunCommand(L"CreditsBCOk", nullptr, -1);
        EXPECT_EQ(mStateAfterClose, from);
        // The command only starts the closing: no update has run since, so the transition is under
        // way and the target state is merely recorded.
        EXPECT_EQ(menu.GetTransitionState(), -1);
    }
    mReturnState = GS_MAIN_MENU;
}

TEST_F(CreditsMenuTest, WithoutPagesItOpensPagesAndDrawsOnlyItsForm)
{
    CFixedFontCredits bare(&s.core, nullptr);
    ASSERT_GE(bare.Load(L"interface/CreditsNoPages.xml", 9, nullptr), 0);
    EXPECT_TRUE(bare.GetPages().empty());
    bare.Show();
    // With no pages there is nothing to wrap around, so both directions must leave the index at 0;
    // a plain modulo by the page count would divide by zero.
    bare.NextPage();
    bare.PrevPage();
    EXPECT_EQ(bare.GetPage(), 0);
    s.TakeDraws();
    EXPECT_EQ(bare.Render(), 0);
    // No check follows: it is enough that this returns on a menu without pages.
    bare.ReInit();
}
} // namespace
