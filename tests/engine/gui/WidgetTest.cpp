// Widgets under a cursor driven through the input system: clicks and their frame, hit areas, looks,
// commands, typing, dragging and list rows (null render device).

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/GUIListBox.h"
#include "engine/gui/GUIPropertyViewerVoid.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/ScriptFunctions.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace qelgame;
using merrow::test::SGuiScene;

namespace
{
// What the script commands record. They are plain functions that cannot hold a pointer to the
// scene, so the record is a global. The start index of -100 differs from each index the tests
// expect, so a command that never ran is noticed.
struct SCalls
{
    int play = 0, hover = 0, disabled = 0, check = 0, list = 0;
    int lastIndex = -100;
    CGUIBaseObject* lastSender = nullptr;
};
SCalls gCalls;

// A scene with the full form loaded and test commands registered. The base is built before the
// form and destroyed after it, so the core that the form points to outlives it.
struct SFormScene : SGuiScene
{
    SFormScene()
    {
        // The global outlives each test, so it is reset here; otherwise counts would carry over.
        gCalls = {};
        CScriptFunctions& s = *core.GetScript();
        // The unary plus turns each lambda into a plain function pointer. Commands come in two
        // shapes, with sender and index or with no arguments. They are registered before the form
        // loads.
        s.AddCommand(
            L"TestPlay", +[](CGUIBaseObject*, int) { ++gCalls.play; });
        s.AddCommand(
            L"TestHover", +[](CGUIBaseObject*, int) { ++gCalls.hover; });
        s.AddCommand(
            L"TestDisabled", +[]() { ++gCalls.disabled; });
        s.AddCommand(
            L"TestCheck", +[](CGUIBaseObject*, int) { ++gCalls.check; });
        s.AddCommand(
            L"TestIndexed",
            +[](CGUIBaseObject* sender, int index)
            {
                gCalls.lastSender = sender;
                gCalls.lastIndex = index;
            });
        s.AddCommand(
            L"TestList",
            +[](CGUIBaseObject* sender, int index)
            {
                ++gCalls.list;
                gCalls.lastSender = sender;
                gCalls.lastIndex = index;
            });
        EXPECT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0);
    }
    // The body runs before the members are destroyed, so the commands go while the form still
    // exists.
    ~SFormScene() { core.GetScript()->Release(); }

    // One frame of the main loop: latch the input, place the cursor, update the form.
    int Frame()
    {
        // Events sent since the last frame take effect here; updating the form without it would
        // work on old input.
        Latch();
        return form.Update(0.02f, &cursor);
    }
    template <typename T> T* Child(const wchar_t* name) { return dynamic_cast<T*>(form.GetChild(name)); }

    CGUIForm form{&core, nullptr};
};
} // namespace

TEST(GUIButton, ClickRaisesItsBitOnTheReleaseFrameInsideTheHitModelOnly)
{
    SFormScene s;
    auto* play = s.Child<CGUIButton>(L"BPlay");
    ASSERT_NE(play, nullptr);

    // Inside the hit model (the button's left half): down, held, up over three frames.
    s.MoveTo(-80, 60);
    s.Frame();
    // The bits as this test shows them: 0x01 pointer over the button, 0x02 pressed in this frame,
    // 0x04 held down, 0x10 clicked by a release.
    EXPECT_EQ(play->GetEvent(), 0x01);
    s.Button(true);
    s.Frame();
    EXPECT_EQ(play->GetEvent(), 0x01 | 0x02 | 0x04);
    s.Frame();
    EXPECT_EQ(play->GetEvent(), 0x01 | 0x04);
    EXPECT_EQ(gCalls.play, 0);
    s.Button(false);
    s.Frame();
    EXPECT_EQ(play->GetEvent(), 0x01 | 0x10);
    EXPECT_EQ(gCalls.play, 1);
    s.Frame();
    EXPECT_EQ(play->GetEvent(), 0x01);
    EXPECT_EQ(gCalls.play, 1);
    // The frames so far are arrival, press, hold, release and one idle frame, which makes five.
    EXPECT_EQ(gCalls.hover, 5) << "the hover command runs every frame over it";

    // Press and release within one frame: both bits at once.
    s.Button(true);
    s.Button(false);
    s.Frame();
    // No 0x04 here, because the button is already up again when the frame is evaluated.
    EXPECT_EQ(play->GetEvent(), 0x01 | 0x02 | 0x10);
    EXPECT_EQ(gCalls.play, 2);

    // Over the drawn button but outside its hit model: nothing.
    s.MoveTo(-40, 60);
    s.Button(true);
    s.Button(false);
    s.Frame();
    EXPECT_EQ(play->GetEvent(), 0);

    // Pressed inside, dragged off, released: cancelled, also when it comes back before release.
    s.MoveTo(-80, 60);
    s.Button(true);
    s.Frame();
    s.MoveTo(-40, 60);
    // This frame lets the button see the pointer outside while still pressed. Without it, the two
    // moves would merge and the release would count as a click.
    s.Frame();
    s.MoveTo(-80, 60);
    s.Button(false);
    s.Frame();
    EXPECT_EQ(play->GetEvent() & 0x10, 0);
    EXPECT_EQ(gCalls.play, 2) << "no click after dragging off";

    // A null cursor is a frame without input.
    s.Button(true);
    s.Button(false);
    // Input is latched as usual, so a click is there to be found; the null cursor is what keeps
    // the button from answering.
    s.Latch();
    EXPECT_EQ(s.form.Update(0.02f, nullptr), 0);
    EXPECT_EQ(play->GetEvent(), 0);
}

TEST(GUIButton, HoverPressedAndDisabledLooksAndTheDisabledCommand)
{
    SFormScene s;
    auto* play = s.Child<CGUIButton>(L"BPlay");
    // Draws the button alone and returns its first vertex colour as ARGB, or 0 if nothing was
    // drawn.
    auto drawnColour = [&]
    {
        s.TakeDraws();
        play->Render();
        auto draws = s.TakeDraws();
        return draws.empty() ? 0u : merrow::test::FirstColour(draws.front());
    };
    // Taken before the pointer moves onto the button, as the normal look to compare with later.
    const std::uint32_t grey = drawnColour();
    s.MoveTo(-80, 60);
    s.Frame();
    EXPECT_EQ(play->GetCurrentLook(), CGUIButton::kHover);
    // The mask drops the alpha byte and leaves red, green and blue.
    EXPECT_EQ(drawnColour() & 0x00FFFFFFu, 0x0000FFu) << "B_play_sel is blue";
    s.Button(true);
    s.Frame();
    EXPECT_EQ(play->GetCurrentLook(), CGUIButton::kPressed);
    EXPECT_EQ(drawnColour() & 0x00FFFFFFu, 0x00FF00u) << "B_play_push is green";
    s.Button(false);
    s.Frame();

    // The look changes at once, with no frame in between.
    play->Enable(0);
    EXPECT_EQ(play->GetCurrentLook(), CGUIButton::kDisable);
    std::uint32_t disabled = drawnColour();
    EXPECT_NE(disabled, grey);
    EXPECT_LT(disabled & 0xFF, grey & 0xFF) << "B_play_dis is darker";
    s.Button(true);
    s.Button(false);
    s.Frame();
    EXPECT_EQ(play->GetEvent(), 0);
    // The one play call stems from the click made before Enable(0); the click on the disabled
    // button ran the other command.
    EXPECT_EQ(gCalls.play, 1);
    EXPECT_EQ(gCalls.disabled, 1);
    EXPECT_EQ(play->GetCurrentLook(), CGUIButton::kDisable) << "no hover look while disabled";

    play->Enable(1);
    // Moves the pointer away first, since an enabled button under it would show the hover look
    // instead of the normal one.
    s.MoveTo(0, 90);
    s.Frame();
    EXPECT_EQ(play->GetCurrentLook(), CGUIButton::kNormal);
    EXPECT_EQ(drawnColour(), grey);
}

TEST(GUIButton, TheFirstChildUnderTheCursorTakesTheHoverAndCommandsGetTheirIndex)
{
    SFormScene s;
    auto* quad = s.Child<CGUIButton>(L"BQuad");
    // A second button over the same spot, added after the file's children.
    auto* late = s.form.AddChild(std::make_unique<CGUIButton>(&s.core, &s.form));
    late->SetPosition3D(quad->GetPosition3D());
    // A button made in code is given a look here, 40 by 20 units. Standing at the same position as
    // BQuad, both lie under the pointer.
    dynamic_cast<CGUIButton*>(late)->GetLook(0).LoadQuad(&s.render(), L"", 40, 20, 0xFFFFFFFFu);
    s.MoveTo(100, 20);
    s.Button(true);
    s.Button(false);
    s.Frame();
    // 0x11 is hover and click together: the earlier child takes both, and the later one gets
    // neither.
    EXPECT_EQ(quad->GetEvent() & 0x11, 0x11);
    EXPECT_EQ(late->GetEvent(), 0);
    EXPECT_EQ(gCalls.lastSender, quad);
    EXPECT_EQ(gCalls.lastIndex, 7);

    quad->SetVisible(0);
    // No new press is sent, so the second button shows hover alone.
    s.Frame();
    EXPECT_EQ(late->GetEvent(), 0x01) << "hidden children give the hover away";
}

TEST(GUICheckBox, AClickTogglesWithTheChangeBitAndSetCheckDoesNot)
{
    SFormScene s;
    auto* check = s.Child<CGUICheckBox>(L"CheckFull");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetCheck(), 0);
    s.MoveTo(60, 60);
    // Two clicks take the box from 0 to 1 and back. Each must raise 0x50, which is the click bit
    // 0x10 with the change bit 0x40.
    for (int expected : {1, 0})
    {
        s.Button(true);
        s.Button(false);
        s.Frame();
        EXPECT_EQ(check->GetCheck(), expected);
        EXPECT_EQ(check->GetEvent() & 0x50, 0x50);
    }
    EXPECT_EQ(gCalls.check, 2);
    check->SetCheck(1);
    s.Frame();
    EXPECT_EQ(check->GetEvent() & 0x40, 0);
    check->Enable(0);
    s.Button(true);
    s.Button(false);
    // The box was ticked by code before it was disabled, so a click that got through would show as
    // 0.
    s.Frame();
    EXPECT_EQ(check->GetCheck(), 1);
}

TEST(GUIEditBox, TakesTypedTextWhileFocusedAndRefusesWhatItMust)
{
    SFormScene s;
    auto* edit = s.Child<CGUIEditBox>(L"EditName");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetMaxLength(), 8);

    // This text must be dropped, not kept for later: after the focus arrives, the box holds Joé
    // without "ab" in front.
    s.Type("ab");
    s.Frame();
    EXPECT_EQ(edit->GetText(), L"") << "no focus yet";

    // A click gives the focus; then the refused characters are dropped one by one.
    s.MoveTo(0, -40);
    s.Button(true);
    s.Button(false);
    s.Frame();
    ASSERT_EQ(edit->GetFocus(), 1);
    s.Type("Jo\\/:*?\"<>|\t\x7f");
    // Two UTF-8 bytes that must arrive as one character.
    s.Type("\xc3\xa9"); // e acute
    s.Frame();
    EXPECT_EQ(edit->GetText(), L"Jo\u00e9");
    EXPECT_EQ(edit->GetEvent() & 0x40, 0x40);
    s.Frame();
    EXPECT_EQ(edit->GetEvent() & 0x40, 0);

    // Backspace removes one character per press; MaxLength cuts what is typed.
    s.Key(SDLK_BACKSPACE, true);
    s.Frame();
    // A second frame with the key still down; if a held key repeated, the "o" would go as well.
    s.Frame();
    EXPECT_EQ(edit->GetText(), L"Jo") << "a held key removes one character";
    s.Key(SDLK_BACKSPACE, false);
    // "Jo" plus these 12 characters would make 14; the limit of 8 keeps "JohnnySm".
    s.Type("hnnySmithers");
    s.Frame();
    EXPECT_EQ(edit->GetText(), L"JohnnySm");
    edit->SetText(L"0123456789");
    EXPECT_EQ(edit->GetText(), L"01234567");
    edit->SetFocus(0);
    // Without focus the key press must leave the text alone.
    s.Key(SDLK_BACKSPACE, true);
    s.Frame();
    EXPECT_EQ(edit->GetText(), L"01234567");

    // The default length and the default refusals of an edit box made in code.
    CGUIEditBox plain(&s.core, nullptr);
    // The form's edit box refuses the slash and stops at 8 characters, while one made in code
    // accepts the slash and has a far longer limit.
    EXPECT_EQ(plain.GetMaxLength(), 259);
    EXPECT_TRUE(plain.IsRefused(L'\n'));
    EXPECT_FALSE(plain.IsRefused(L'/'));
}

TEST(GUISlider, DraggingTheHandleChangesTheValueAndTheHandleReportsItsClick)
{
    SFormScene s;
    auto* slider = s.Child<CGUISlider>(L"SlayderMusik");
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->GetHandle(), nullptr);
    EXPECT_EQ(slider->GetHandle()->GetPosition3D().x, 0.0f) << "value 0.5 puts the handle mid-track";

    s.MoveTo(0, -70);
    s.Button(true);
    s.Frame();
    // The handle runs from x -50 at value 0 to x 50 at value 1, so x 25 gives (25 + 50) / 100 =
    // 0.75.
    s.MoveTo(25, -70);
    s.Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    EXPECT_EQ(slider->GetEvent() & 0x40, 0x40);
    // Far past the end of the track the drag goes on, with the value held at 1.
    s.MoveTo(200, -70);
    s.Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    // The pointer returns to the handle's end position and lets go in the same frame. The handle
    // still reports a click, although the drag had gone beyond the track.
    s.MoveTo(50, -70);
    s.Button(false);
    s.Frame();
    EXPECT_EQ(slider->GetHandle()->GetEvent() & 0x10, 0x10);
    s.MoveTo(-50, -70);
    s.Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f) << "released: the handle stays";

    // Values set by code are limited as well, and the handle moves at once, without a frame.
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider->GetHandle()->GetPosition3D().x, -50.0f);
}

TEST(GUIListBox, RowsAreSelectedByClickAndTheCommandGetsTheRow)
{
    SFormScene s;
    auto* list = s.Child<CGUIListBox>(L"ListName");
    ASSERT_NE(list, nullptr);
    for (const wchar_t* name : {L"ANNA", L"BORIS", L"CLARA", L"DMITRI"})
        list->AddItem(name);
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetSelected(), -1);
    // Four items but room for three, so the last one starts out of view.
    EXPECT_EQ(list->GetVisibleRows(), 3);

    // The box is 60 high at z -20: rows centred at z 0, -20, -40.
    s.MoveTo(90, -20);
    s.Button(true);
    s.Button(false);
    s.Frame();
    EXPECT_EQ(list->GetSelected(), 1);
    EXPECT_EQ(list->GetEvent() & 0x40, 0x40);
    EXPECT_EQ(gCalls.lastIndex, 1);
    EXPECT_EQ(gCalls.lastSender, list);
    // The command runs on each click on a row, while 0x40 is raised only if the selection changes:
    // two calls, one change.
    s.Button(true);
    s.Button(false);
    s.Frame();
    EXPECT_EQ(list->GetEvent() & 0x40, 0) << "the same row again";
    EXPECT_EQ(gCalls.list, 2);

    // With three rows in view, row 3 becomes the last of them when the first visible row is 1.
    list->SetSelected(3);
    EXPECT_EQ(list->GetFirstVisible(), 1) << "the selection is scrolled into view";
    EXPECT_EQ(list->GetItemText(3), L"DMITRI");
    EXPECT_EQ(list->GetItemText(9), L"");
    // An index beyond the last item clears the selection instead of keeping the old one.
    list->SetSelected(9);
    EXPECT_EQ(list->GetSelected(), -1);
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);

    // Rows draw their text; the selected one in the selection colour.
    list->AddItem(L"A");
    list->AddItem(L"B");
    list->SetSelected(1);
    s.TakeDraws();
    list->Render();
    auto draws = s.TakeDraws();
    // One draw per row, in row order; the assertion also guards the two accesses below.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(merrow::test::FirstColour(draws[0]), 0xFFFFFFFFu);
    EXPECT_EQ(merrow::test::FirstColour(draws[1]), 0xFFFFFF00u);
}

TEST(GUIPropertyViewer, ARowDrawsItsTemplatesAtItsPointAndSendsClicksWithItself)
{
    SFormScene s;
    auto* quad = s.Child<CGUIButton>(L"BQuad");
    auto* title = s.Child<CGUILabel>(L"LTitle");
    std::wstring text = L"ROW TEXT";
    // The row borrows widgets of the form as templates: it places them at its own point while it
    // updates or draws, then puts back their position, text and events.
    CGUIPropertyViewerVoid row(&s.core);
    EXPECT_FALSE(row.AddView(quad, 3, &text)) << "a text view needs a label";
    EXPECT_FALSE(row.AddView(nullptr, 1, nullptr));
    ASSERT_TRUE(row.AddView(quad, 1, nullptr));
    ASSERT_TRUE(row.AddView(title, 3, &text));
    // Static because a lambda that becomes a function pointer can capture nothing. They are kept
    // apart from gCalls to tell the row's command from the template's.
    static CGUIBaseObject* sender = nullptr;
    static int index = -1;
    row.SetCommand(+[](CGUIBaseObject* from, int i)
                   {
                       sender = from;
                       index = i;
                   });
    row.SetPosition3D({100, 0, -60}); // the quad (first view) lands here

    s.MoveTo(100, -60);
    s.Button(true);
    s.Button(false);
    s.Latch();
    // The row is not a child of the form, so it is updated directly and the form gets no frame
    // here.
    row.Update(0.02f, &s.cursor);
    EXPECT_EQ(sender, &row);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(quad->GetPosition3D(), (qelmath::Vec3<float>{100, 0, 20})) << "the template is put back";
    EXPECT_EQ(title->GetText(), L"HELLO");
    EXPECT_EQ(quad->GetEvent(), 0);
    // gCalls was reset when the scene was built, so null means that the button's own command did
    // not run.
    EXPECT_EQ(gCalls.lastSender, nullptr) << "the row's command takes the click, not the template's";

    // Without a row command the template's own command runs, still with the row as sender.
    CGUIPropertyViewerVoid bare(&s.core);
    ASSERT_TRUE(bare.AddView(quad, 1, nullptr));
    bare.SetPosition3D({100, 0, -60});
    s.Button(true);
    s.Button(false);
    s.Latch();
    bare.Update(0.02f, &s.cursor);
    EXPECT_EQ(gCalls.lastSender, &bare);
    // The index is the row's 0, not the 7 that BQuad passes when it is clicked in the form.
    EXPECT_EQ(gCalls.lastIndex, 0);
    EXPECT_EQ(quad->GetCommand(), L"TestIndexed") << "the template keeps its command";

    s.TakeDraws();
    row.Render();
    auto draws = s.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The quad is drawn first, at the row's z of -60 rather than at its own 20.
    EXPECT_FLOAT_EQ(draws[0].world.m[3][2], -60.0f);
}
