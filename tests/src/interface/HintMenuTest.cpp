/*
 * Exercises the hint menu against a fake GUI scene and the messages in interface/Hints.xml:
 * message lookup, the show queue, the check box, the arrow's placement and drawing. Most tests
 * select a message by name, show it, step time through Update and then look at the queue's front
 * entry, the box or the arrow model. Sounds reach a file-level list through an observer, so tests
 * compare exact sequences and clear the list between steps. Timing rests on 0.05 s frames and a
 * fade speed of 2.0, which makes a full fade ten frames long.
 */
#include "src/interface/HintMenu.h"

#include "engine/gui/GUIMessageBox.h"
#include "engine/objects/StaticObject3D.h"
#include "src/interface/InterfaceSound.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace
{
using merrow::test::SGuiScene;
using Vec3 = qelmath::Vec3<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// Kept at file level because RecordSound is a free function with no fixture to write to. It
// carries over between tests, so the fixture empties it before each one.
std::vector<std::wstring> gSounds;
void RecordSound(const wchar_t* name)
{
    gSounds.emplace_back(name);
}

// Gives each test a freshly loaded menu with sound recording switched on. The constructor clears
// the list before it installs the observer, so sounds of an earlier test cannot show up in a
// comparison.
class HintMenuTest : public ::testing::Test
{
protected:
    HintMenuTest()
    {
        gSounds.clear();
        SetInterfaceSoundObserver(&RecordSound);
        // A failed load prints the scene's log but does not stop the test body, as a fatal
        // assertion cannot be used in a constructor.
        EXPECT_TRUE(hint.Load(L"interface/Hints.xml")) << s.log.Text();
    }
    // The observer is global and outlives the fixture, so it is taken out here; otherwise later
    // sounds would still be added to gSounds.
    ~HintMenuTest() override { SetInterfaceSoundObserver(nullptr); }

    // Steps the menu without a cursor, so time passes but nothing can be clicked. Ten default
    // frames are 0.5 s, exactly one fade at speed 2.0.
    void Frames(int n, float dt = 0.05f)
    {
        for (int i = 0; i < n; ++i)
            hint.Update(dt, nullptr);
    }
    // A click on a part of the shown box, press and release in one frame; the window's answer.
    int ClickAt(qelgame::CGUIBaseObject* part)
    {
        // The part's local origin, taken through its current matrix, gives the point to click; the
        // scene's cursor works in the x and z of that point. The box must therefore already be
        // laid out.
        const Vec3 p = part->GetTempMatrix3D().TransformPoint({0, 0, 0});
        s.MoveTo(p.x, p.z);
        s.Button(true);
        s.Button(false);
        s.Latch();
        return hint.Update(0.02f, &s.cursor);
    }
    // Shows at the origin without arrow, automatic placement or distance. With clear at 1 the new
    // message replaces the queue, with 0 it is added behind it. An unknown name gives 0 without
    // calling the menu's Show.
    int Show(const wchar_t* name, float fade, int clear = 1)
    {
        return hint.Select(name) ? hint.Show({0, 0, 0}, clear, 0, 0, 0.0f, fade, 1, 4) : 0;
    }

    // Must be declared before the menu, which takes a pointer to its core: members are built in
    // this order and destroyed in reverse, so the core outlives the menu.
    SGuiScene s;
    CHintMenu hint{&s.core};
};

TEST_F(HintMenuTest, MessagesAreReadFirstNameFirstLiteralBeforeKeyAndLongKeysAreCut)
{
    const SHintMessage* first = hint.FindMessage(L"First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, L"FIRST") << "the first of two equal names wins";
    EXPECT_EQ(first->title, L"ONE");
    EXPECT_EQ(first->buttonOk, L"OK") << "from the defaults";
    EXPECT_FLOAT_EQ(first->maxLengthText, 200.0f);
    EXPECT_FLOAT_EQ(first->maxLengthTitle, 300.0f);
    EXPECT_EQ(first->wrapText, 1);
    EXPECT_EQ(first->soundOpen, L"I_Hint_first");
    EXPECT_EQ(first->soundClose, L"I_Hint_close");
    EXPECT_EQ(first->hasCheck, 0);

    EXPECT_EQ(hint.FindMessage(L"Both")->text, L"LITERAL") << "Value comes before NameText";
    const SHintMessage* keyed = hint.FindMessage(L"Keyed");
    EXPECT_EQ(keyed->text, L"A TIP");
    EXPECT_EQ(keyed->title, L"NAME");
    EXPECT_STREQ(keyed->textKey.table, L"k_gui") << "the box's text table";
    EXPECT_EQ(keyed->checkText, L"NAME");
    EXPECT_EQ(keyed->hasCheck, 1);

    const SHintMessage* check = hint.FindMessage(L"CheckEmpty");
    // The flag, not the text, tells whether there is a check box, since the text may be empty.
    EXPECT_EQ(check->hasCheck, 1) << "an empty check key still gives a check box";
    EXPECT_EQ(check->checkText, L"");

    const SHintMessage* longKey = hint.FindMessage(L"LongKey");
    ASSERT_NE(longKey, nullptr);
    EXPECT_EQ(std::wstring(longKey->textKey.key).size(), 99u);
    EXPECT_EQ(s.log.Count("Text key cut to 99 characters"), 1u);

    EXPECT_EQ(hint.Select(L"first"), 0) << "names are exact";
    EXPECT_EQ(hint.GetSelectedName(), L"");
    EXPECT_EQ(hint.Select(L"First"), 1);
    EXPECT_EQ(hint.GetSelectedName(), L"First");

    // The arrow: its width from the element, a bob of 10 units without a speed.
    EXPECT_NE(hint.GetArrowModel(), nullptr);
    EXPECT_FLOAT_EQ(hint.GetArrowWidth(), 30.0f);
    EXPECT_EQ(hint.IsMoving(), 1);
    EXPECT_FLOAT_EQ(hint.GetMoveSpeed(), 0.0f);
}

// Uses its own scene and menu, because the fixture would already have loaded a good file and
// Select could then succeed.
TEST(HintMenuFile, AFileWithoutABoxOrThatCannotBeReadLoadsNothing)
{
    SGuiScene s;
    CHintMenu hint(&s.core);
    EXPECT_FALSE(hint.Load(L"interface/HintsNoBox.xml"));
    EXPECT_EQ(s.log.Count("No find teg &lt;MessageBox&gt; for xml hint menu"), 1u) << s.log.Text();
    EXPECT_FALSE(hint.Load(L"interface/Missing.xml"));
    EXPECT_EQ(s.log.Count("Load info hint menu for xml interface/Missing.xml"), 1u);
    EXPECT_EQ(hint.Select(L"First"), 0);
    EXPECT_EQ(hint.Show({0, 0, 0}, 1, 0, 0, 0.0f, 2.0f, 1, 4), 0);
}

TEST_F(HintMenuTest, ShowsQueueOneAfterAnotherEachFadingInAndOut)
{
    EXPECT_EQ(hint.Update(0.05f, nullptr), 0x80) << "nothing queued";
    EXPECT_EQ(hint.Update(0.05f, nullptr), 0x80) << "every frame";

    ASSERT_EQ(Show(L"First", 2.0f), 1);
    EXPECT_EQ(gSounds, (std::vector<std::wstring>{L"I_Poyavlenie_hinta", L"I_Hint_first"}))
        << "the show sound at once, the message's own at layout";
    EXPECT_EQ(hint.IsShown(), 1);
    // The phases met in this test are -1 for queued but not yet applied, 0 for fading in, 1 for
    // fully shown and 2 for fading out.
    EXPECT_EQ(hint.GetFront()->phase, 0);
    EXPECT_EQ(hint.GetBox()->GetTextLabel()->GetText(), L"FIRST");

    gSounds.clear();
    ASSERT_EQ(Show(L"Both", 2.0f, 0), 1);
    EXPECT_EQ(gSounds, std::vector<std::wstring>{L"I_Poyavlenie_hinta"}) << "queued, not yet laid out";
    EXPECT_EQ(hint.GetQueueSize(), 2);
    EXPECT_EQ(hint.GetBox()->GetTextLabel()->GetText(), L"FIRST");

    // Fade speed 2.0 fades in within half a second.
    Frames(9);
    EXPECT_EQ(hint.GetFront()->phase, 0);
    Frames(1);
    EXPECT_EQ(hint.GetFront()->phase, 1);
    EXPECT_FLOAT_EQ(hint.GetBox()->GetAlpha(), 1.0f);

    // Its button closes it: the close sound, then the fade out; the next one waits for the fade.
    gSounds.clear();
    // The answer is masked because it can carry other bits too, such as 0x20 for a ticked check
    // box.
    EXPECT_EQ(ClickAt(hint.GetBox()->GetButton(0)) & 0x80, 0x80);
    EXPECT_EQ(gSounds, std::vector<std::wstring>{L"I_Hint_close"});
    EXPECT_EQ(hint.IsShown(), 0);
    EXPECT_EQ(hint.GetFront()->phase, 2);
    // Even with the click's own 0.02 s counted, nine frames come to 0.47 s, short of the 0.5 s the
    // fade needs; the tenth passes it.
    Frames(9);
    EXPECT_EQ(hint.GetFront()->name, L"First");
    Frames(1);
    EXPECT_EQ(hint.GetFront()->name, L"Both") << "removed when faded out";
    EXPECT_EQ(hint.GetFront()->phase, -1) << "applied in the next frame";
    Frames(1);
    EXPECT_EQ(hint.GetBox()->GetTextLabel()->GetText(), L"LITERAL");
    EXPECT_EQ(hint.IsShown(), 1);

    // Hiding with a fade, then the empty queue.
    hint.Hide(0, 2.0f);
    // The box stops counting as shown at once, while its entry stays queued until the ten frames
    // of fading are over.
    EXPECT_EQ(hint.IsShown(), 0);
    Frames(10);
    EXPECT_EQ(hint.GetQueueSize(), 0);
    EXPECT_EQ(hint.Update(0.05f, nullptr), 0x80);
}

TEST_F(HintMenuTest, HideWithAnEmptyQueueLeavesShownAndClearAllEmptiesIt)
{
    hint.Hide(0, 2.0f);
    EXPECT_EQ(hint.IsShown(), 0);
    ASSERT_EQ(Show(L"First", 0.0f), 1);
    EXPECT_EQ(hint.GetFront()->phase, 1) << "no fade: shown at once";
    ASSERT_EQ(Show(L"Both", 0.0f, 0), 1);
    hint.Hide(0, 0.0f);
    EXPECT_EQ(hint.GetQueueSize(), 1) << "the front is removed at once without a fade";
    EXPECT_EQ(hint.IsShown(), 0);
    // Removing the front does not lay out the next message; that takes an Update, so one frame is
    // needed before it counts as shown.
    Frames(1);
    EXPECT_EQ(hint.IsShown(), 1);
    hint.Hide(1, 2.0f);
    EXPECT_EQ(hint.GetQueueSize(), 0);
    EXPECT_EQ(hint.IsShown(), 0);
    EXPECT_FALSE(hint.GetRect(1).Contains(0, 0)) << "nothing queued: a rectangle holding no point";
}

TEST_F(HintMenuTest, ACheckTickedWhenClosedIsNotReportedOnceTheQueueIsEmpty)
{
    ASSERT_EQ(Show(L"Keyed", 2.0f), 1);
    Frames(10);
    ASSERT_EQ(hint.GetFront()->phase, 1);
    EXPECT_TRUE(hint.GetRect(1).Contains(0, 0)) << "the box at the centre";
    // Ticking the box answers 0: it neither closes the hint nor sets the tick bit, which is only
    // expected together with the close.
    EXPECT_EQ(ClickAt(hint.GetBox()->GetCheckBox()), 0);
    const int closed = ClickAt(hint.GetBox()->GetButton(0));
    EXPECT_EQ(closed, 0x80 | 0x20);
    EXPECT_EQ(hint.GetCheck(), 1) << "a closing box still reports its tick";
    // Lets the fade out finish so the entry leaves the queue; from then on the answer must be a
    // bare 0x80, without the earlier tick.
    Frames(10);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(hint.Update(0.05f, nullptr), 0x80);
        EXPECT_EQ(hint.GetCheck(), 0) << "frame " << i;
    }
}

// The arrow's angle, or none, by side and vertical, and where the box's anchor goes.
TEST_F(HintMenuTest, PlacementByCodeWithAndWithoutTheArrow)
{
    struct SCase
    {
        int side, vertical;
        bool arrow;
        float angle;
    };
    // Side 1 with vertical 4 has no direction to point in, so no arrow is expected. The last two
    // rows use codes outside 0 to 2 and 0, 4, 8: 7 and 9 must give the same angle as 2 and 8, and
    // 1 and 5 the same result as 1 and 4.
    const SCase cases[] = {
        {0, 0, true, -3 * kPi / 4}, {0, 4, true, -kPi / 2}, {0, 8, true, -kPi / 4},    {1, 0, true, -kPi},
        {1, 4, false, 0},           {1, 8, true, 0},        {2, 0, true, 3 * kPi / 4}, {2, 4, true, kPi / 2},
        {2, 8, true, kPi / 4},      {7, 9, true, kPi / 4},  {1, 5, false, 0},
    };
    const Vec3 target{40, 0, -20};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " vertical " << c.vertical);
        ASSERT_EQ(hint.Select(L"First"), 1);
        // Clearing the queue drops the previous case, and a fade of 0 shows the box at once, so
        // its position can be read without stepping a frame.
        ASSERT_EQ(hint.Show(target, 1, 1, 0, 0.0f, 0.0f, c.side, c.vertical), 1);
        EXPECT_EQ(hint.IsArrowShown(), c.arrow ? 1 : 0);
        const Vec3 anchor = hint.GetBox()->GetPosition3D();
        if (c.arrow)
        {
            const Vec3 d = hint.GetArrowModel()->GetDirection3D();
            EXPECT_NEAR(d.x, std::cos(c.angle), 1e-5f);
            EXPECT_NEAR(d.z, std::sin(c.angle), 1e-5f);
            // The arrow points at the target from the box's side; the box stands the arrow's
            // width back along it.
            const Vec3 toTarget{std::sin(c.angle), 0, -std::cos(c.angle)};
            // The 30 is the arrow's width. For side 1 and vertical 8 the angle is 0, so the way to
            // the target is (0, 0, -1) and the anchor lands at (40, 0, 10), 30 above the target at
            // z -20.
            EXPECT_NEAR(anchor.x, target.x - toTarget.x * 30, 1e-3f);
            EXPECT_NEAR(anchor.z, target.z - toTarget.z * 30, 1e-3f);
        }
        else
        {
            EXPECT_NEAR(anchor.x, target.x, 1e-3f);
            EXPECT_NEAR(anchor.z, target.z, 1e-3f);
        }
    }

    // Without an arrow the box is set back by the distance away from its anchored side.
    const struct
    {
        int side, vertical;
        float dx, dz;
    } offsets[] = {{0, 0, 1, -1}, {1, 8, 0, 1}, {2, 4, -1, 0}, {1, 4, 0, 0}};
    for (const auto& o : offsets)
    {
        SCOPED_TRACE(testing::Message() << "offset side " << o.side << " vertical " << o.vertical);
        ASSERT_EQ(hint.Select(L"First"), 1);
        ASSERT_EQ(hint.Show(target, 1, 0, 0, 50.0f, 0.0f, o.side, o.vertical), 1);
        // Diagonals are normalised so the distance stays 50: side 0, vertical 0 moves the anchor
        // by about 35.36 on each axis, to (75.36, -55.36). For side 1, vertical 4 the length is 0,
        // and the checks below skip the division and expect the box on the target.
        const float n = std::sqrt(o.dx * o.dx + o.dz * o.dz);
        const Vec3 anchor = hint.GetBox()->GetPosition3D();
        EXPECT_NEAR(anchor.x, target.x + (n > 0 ? o.dx / n * 50 : 0), 1e-3f);
        EXPECT_NEAR(anchor.z, target.z + (n > 0 ? o.dz / n * 50 : 0), 1e-3f);
        EXPECT_EQ(hint.IsArrowShown(), 0);
    }
}

TEST_F(HintMenuTest, AnArrowWithoutASpeedRestsHalfWayBetweenItsRestPointAndTheTarget)
{
    ASSERT_EQ(hint.Select(L"First"), 1);
    const Vec3 target{-30, 0, 10};
    ASSERT_EQ(hint.Show(target, 1, 1, 0, 0.0f, 0.0f, 1, 8), 1);
    // Several frames pass before the check so that an arrow which drifted despite its speed of 0
    // would be noticed. Half of the 10 unit bob puts it at z 15 for a target at z 10.
    Frames(5);
    const Vec3 p = hint.GetArrowModel()->GetPosition3D();
    EXPECT_NEAR(p.x, target.x, 1e-4f);
    EXPECT_NEAR(p.z, target.z + 5.0f, 1e-4f) << "pointing down, 10 units of bob, half of it";
}

TEST_F(HintMenuTest, AutomaticPlacementClampsAnOffScreenTarget)
{
    ASSERT_EQ(hint.Select(L"First"), 1);
    // Far to the right and above the 256 x 192 area.
    ASSERT_EQ(hint.Show({500, 0, 400}, 1, 1, 1, 0.0f, 0.0f, 0, 0), 1);
    EXPECT_EQ(hint.IsArrowShown(), 1);
    const Vec3 p = hint.GetArrowModel()->GetPosition3D();
    // The area is centred on the origin, so its right edge is at 256 / 2 = 128 and its top at 192
    // / 2 = 96.
    EXPECT_NEAR(p.x, 128.0f, 1e-3f);
    EXPECT_LE(p.z, 96.0f + 1e-3f);
    const Vec3 d = hint.GetArrowModel()->GetDirection3D();
    EXPECT_NEAR(d.x, std::cos(3 * kPi / 4), 1e-5f) << "right half: side 2, top half: vertical 0";
}
} // namespace

namespace
{
TEST_F(HintMenuTest, DrawsTheShownBoxAndTheArrowAndAClosedBoxWhileItFadesOut)
{
    // Taking the draws also empties the record, so this drops whatever was drawn earlier and the
    // next check sees only what Render adds.
    s.TakeDraws();
    hint.Render();
    EXPECT_TRUE(s.TakeDraws().empty()) << "nothing queued";
    ASSERT_EQ(hint.Select(L"First"), 1);
    ASSERT_EQ(hint.Show({0, 0, -40}, 1, 1, 0, 0.0f, 2.0f, 1, 8), 1);
    Frames(10);
    hint.Render();
    const size_t shown = s.TakeDraws().size();
    EXPECT_GT(shown, 1u);
    // Closed by its button: no longer shown, but drawn while it fades out.
    ASSERT_EQ(ClickAt(hint.GetBox()->GetButton(0)) & 0x80, 0x80);
    // Discards draws made during the click, so the check below counts only the fading box.
    s.TakeDraws();
    hint.Render();
    EXPECT_FALSE(s.TakeDraws().empty());
    Frames(10);
    hint.Render();
    EXPECT_TRUE(s.TakeDraws().empty()) << "faded out and removed";
}
} // namespace
