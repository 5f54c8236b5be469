// Labels and message boxes: measuring, wrapping, text rectangles, the box's layout, its buttons
// and the bits it answers (null render device, the test pixel font).

#include "engine/gui/GUIForm.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/GUIMessageBox.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace qelgame;
using merrow::test::SGuiScene;
using Vec2f = qelmath::Vec2<float>;

namespace
{
struct STextScene : SGuiScene
{
    STextScene() { EXPECT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0); }
    CGUILabel* Label(const wchar_t* name) { return dynamic_cast<CGUILabel*>(form.GetChild(name)); }
    CGUIForm form{&core, nullptr};
};
} // namespace

TEST(GUILabel, MeasuresAKnownStringTheSameWayTwiceAndWrapsAtItsWidth)
{
    STextScene s;
    CGUILabel* title = s.Label(L"LTitle");
    ASSERT_NE(title, nullptr);
    Vec2f first = title->GetTextLenght3D();
    Vec2f again = title->GetTextLenght3D();
    EXPECT_EQ(first, again);
    EXPECT_GT(first.x, 0);
    EXPECT_FLOAT_EQ(first.y, 12.0f) << "one line of the 12-unit line height";
    // The same font measures the same text identically in another label.
    CGUILabel* key = s.Label(L"LKey");
    key->SetText(L"HELLO");
    EXPECT_EQ(key->GetTextLenght3D(), first);
    key->SetText(L"HELLO HELLO");
    EXPECT_GT(key->GetTextLenght3D().x, 2 * first.x);

    // "AAA BBB CCC" in a label wrapped at 60 units: more than one line, none wider than 60.
    CGUILabel* wrap = s.Label(L"LWrap");
    Vec2f wrapped = wrap->GetTextLenght3D();
    EXPECT_LE(wrapped.x, 60.0f);
    EXPECT_GE(wrapped.y, 24.0f);
    wrap->SetWrap(0, 0);
    Vec2f line = wrap->GetTextLenght3D();
    EXPECT_GT(line.x, 60.0f);
    EXPECT_FLOAT_EQ(line.y, 12.0f);
    wrap->SetWrap(1, line.x);
    EXPECT_EQ(wrap->GetTextLenght3D(), line) << "a width that holds the line does not break it";

    // A label whose text changes measures the new text.
    title->SetText(L"");
    EXPECT_EQ(title->GetTextLenght3D(), (Vec2f{0, 0}));
}

TEST(GUILabel, TextRectanglesInPixelsFollowTheBoxTheTextAndTheForm)
{
    STextScene s;
    CGUILabel* title = s.Label(L"LTitle"); // centred on (0, 20), box sized to its text
    Vec2f size = title->GetTextLenght3D();
    qelmath::Rect2<float> r = title->GetTextRect2D(1, 0);
    EXPECT_NEAR(r.x1, 128 - size.x / 2, 0.01f);
    EXPECT_NEAR(r.x2, 128 + size.x / 2, 0.01f);
    EXPECT_NEAR(r.y1, 96 - 20 - size.y / 2, 0.01f);
    EXPECT_NEAR(r.y2, 96 - 20 + size.y / 2, 0.01f);

    // Space 0 ignores the form's own placement; space 1 is where it stands on screen.
    s.form.SetPosition3D({10, 0, -5});
    qelmath::Rect2<float> rest = title->GetTextRect2D(1, 0), screen = title->GetTextRect2D(1, 1);
    EXPECT_NEAR(rest.x1, r.x1, 0.01f);
    EXPECT_NEAR(screen.x1, r.x1 + 10, 0.01f);
    EXPECT_NEAR(screen.y1, r.y1 + 5, 0.01f);

    // A box wider than its text: what 1 is the box, what 0 the text inside it, aligned left.
    CGUILabel* wrap = s.Label(L"LWrap");
    wrap->SetBoxSize(100, 40);
    qelmath::Rect2<float> box = wrap->GetTextRect2D(1, 0), text = wrap->GetTextRect2D(0, 0);
    EXPECT_NEAR(box.w, 100, 0.01f);
    EXPECT_NEAR(text.x1, box.x1, 0.01f);
    EXPECT_LT(text.w, box.w);

    // Drawing goes through the form's pixel matrix: the glyph quads land inside the screen rect.
    s.TakeDraws();
    title->Render();
    auto draws = s.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount % 6, 0);
    std::vector<qelcore::SVertex> v(draws[0].vertexBytes.size() / sizeof(qelcore::SVertex));
    std::memcpy(v.data(), draws[0].vertexBytes.data(), v.size() * sizeof(qelcore::SVertex));
    for (const qelcore::SVertex& p : v)
    {
        EXPECT_GE(p.x + 128, screen.x1 - 0.01f);
        EXPECT_LE(p.x + 128, screen.x2 + 0.01f);
        EXPECT_GE(96 - p.z, screen.y1 - 0.01f);
        EXPECT_LE(96 - p.z, screen.y2 + 0.01f);
    }
}

TEST(GUIMessageBox, ClosesWithItsCheckTickedAndAnswersTheBitsOnceWithANullCursorTolerated)
{
    SGuiScene s;
    TiXmlDocument doc(std::wstring_view(L"gui/HintBox.xml"));
    ASSERT_TRUE(doc.LoadFile());
    CGUIMessageBox box(&s.core, nullptr);
    ASSERT_GE(box.Load(doc.RootElement()->FirstChildElementUpper("MessageBox"), 3, nullptr), 0);
    EXPECT_EQ(box.GetDefaultFileModel(), L"gui/gui.QELM");
    EXPECT_STREQ(box.GetDefaultKeyText(), L"k_gui");
    EXPECT_LT(box.Load(nullptr, 3, nullptr), 0);
    ASSERT_GE(box.Load(doc.RootElement()->FirstChildElementUpper("MessageBox"), 3, nullptr), 0);

    box.Clear();
    box.SetTitle3D(L"TITLE", 0, L"", 300);
    box.SetText3D(L"SOME LONGER TEXT TO WRAP", 1, L"", 80);
    box.SetButtonProperty(L"OK", L"", L"");
    box.SetCheckProperty(1, L"NO MORE");
    box.SetPosition3D({0, 0, 0});
    box.VisibleBox(1, 4);
    EXPECT_EQ(box.GetVisible(), 1);
    EXPECT_EQ(box.GetButton(1)->GetVisible(), 0) << "an empty caption hides the button";
    EXPECT_EQ(box.GetButton(2)->GetVisible(), 0);

    Vec2f size = box.GetRectRender3D(0);
    EXPECT_GE(size.x, 120.0f) << "MinWidth";
    EXPECT_GT(size.y, 8 * 2 + 12 + 24 + 14);
    qelmath::Rect2<float> world = box.GetRectRender2D(0, 1);
    EXPECT_NEAR(world.x1, -size.x / 2, 0.01f);
    EXPECT_NEAR(world.y2, size.y / 2, 0.01f);
    qelmath::Rect2<float> pixels = box.GetRectRender2D(0, 0);
    EXPECT_NEAR(pixels.x1, 128 - size.x / 2, 0.01f);
    EXPECT_NEAR(pixels.y1, 96 - size.y / 2, 0.01f);

    // A null cursor updates without input; a frame without a click answers nothing.
    s.Latch();
    EXPECT_EQ(box.UpdateBox(0.02f, nullptr), 0);
    EXPECT_EQ(box.UpdateBox(0.02f, &s.cursor), 0);

    // Tick the check box, then click the ok button: 0x80 | 0x20 in that frame, hidden from then on.
    auto clickAt = [&](CGUIBaseObject* part)
    {
        qelmath::Vec3<float> p = part->GetTempMatrix3D().TransformPoint({0, 0, 0});
        s.MoveTo(p.x, p.z);
        s.Button(true);
        s.Button(false);
        s.Latch();
        return box.UpdateBox(0.02f, &s.cursor);
    };
    EXPECT_EQ(clickAt(box.GetCheckBox()), 0);
    EXPECT_EQ(box.GetCheck(), 1);
    EXPECT_EQ(clickAt(box.GetButton(0)), 0x80 | 0x20);
    EXPECT_EQ(box.GetLastButton(), 0);
    EXPECT_EQ(box.GetVisible(), 0);
    EXPECT_EQ(clickAt(box.GetButton(0)), 0) << "closed: no second answer";

    // Without the tick only 0x80; Clear unticks and hides the buttons.
    box.SetButtonProperty(L"OK", L"CANCEL", L"");
    box.SetCheckProperty(1, L"NO MORE");
    box.VisibleBox(0, 0);
    EXPECT_NEAR(box.GetRectRender2D(0, 1).x1, 0.0f, 0.01f) << "anchored on its left edge";
    EXPECT_NEAR(box.GetRectRender2D(0, 1).y2, 0.0f, 0.01f) << "and its top";
    EXPECT_EQ(clickAt(box.GetButton(1)), 0x80);
    EXPECT_EQ(box.GetLastButton(), 1);
    box.Clear();
    EXPECT_EQ(box.GetCheck(), 0);
    EXPECT_EQ(box.GetButton(0)->GetVisible(), 0);
    EXPECT_EQ(box.GetTextLabel()->GetText(), L"");
}

TEST(GUIMessageBox, InAFormItIsAChildThatDrawsItsPartsOverItsBack)
{
    SGuiScene s;
    CGUIForm form(&s.core, nullptr);
    ASSERT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0);
    auto* box = dynamic_cast<CGUIMessageBox*>(form.GetChild(L"Box"));
    ASSERT_NE(box, nullptr);
    box->SetTitle3D(L"T", 0, L"", 0);
    box->SetText3D(L"X", 0, L"", 0);
    box->SetButtonProperty(L"OK", L"", L"");
    box->SetCheckProperty(0, L"");
    s.TakeDraws();
    box->Render();
    EXPECT_TRUE(s.TakeDraws().empty()) << "hidden until VisibleBox";
    box->VisibleBox(1, 4);
    box->Render();
    auto draws = s.TakeDraws();
    // Back, title, text, the ok button's look and its caption.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(merrow::test::FirstColour(draws[0]), 0xFF404040u);
}

TEST(GUILabel, DrawsFromTheGlyphAtlasAgainAfterTheRenderSystemStartsAgain)
{
    STextScene s;
    CGUILabel* title = s.Label(L"LTitle");
    s.TakeDraws();
    title->Render();
    auto before = s.TakeDraws();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_NE(before[0].texture[0], 0u);

    s.render().Release();
    ASSERT_GE(s.render().Init(nullptr, merrow::test::Params(256, 192)), 0);
    s.render().Begin();
    title->Render();
    auto after = s.TakeDraws();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0].texture[0], 0u) << "the atlas page is uploaded to the new device";
    EXPECT_EQ(after[0].vertexBytes, before[0].vertexBytes);
}
