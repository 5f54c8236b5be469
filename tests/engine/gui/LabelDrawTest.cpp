// A label drawn for real: the OpenGL device under SDL's offscreen driver, the frame saved as a PNG
// and its pixels read back; ink lies where the label's text is and nowhere else.

#include "engine/gui/GUIForm.h"
#include "engine/gui/GUILabel.h"
#include "engine/render/ImageCodec.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace qelgame;

TEST(GUILabelDraw, AScreenshotOfARenderedLabelHasInkWhereTheGlyphsAre)
{
    merrow::test::SGuiScene s(false);
    if (!s.StartGL())
        GTEST_SKIP() << "no OpenGL 3.3 context under SDL's offscreen driver here";
    CGUIForm form(&s.core, nullptr);
    ASSERT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0);
    auto* title = dynamic_cast<CGUILabel*>(form.GetChild(L"LTitle"));
    ASSERT_NE(title, nullptr);
    title->SetColorText(0xFFFF0000u);

    ASSERT_GE(s.render().Begin(), 0);
    ASSERT_GE(s.render().Clear(), 0);
    s.render().SetZEnable(0);
    title->Render();
    merrow::test::TempDir dir;
    std::string png = (dir / "label.png").string();
    ASSERT_TRUE(s.render().SaveFrameCapture(png));
    ASSERT_TRUE(std::filesystem::exists(png));
    merrow::test::SPixels px = merrow::test::Grab(s.render());
    ASSERT_EQ(px.width, 256);

    // The text's pixel rectangle on screen, from the label itself.
    qelmath::Rect2<float> r = title->GetTextRect2D(0, 1);
    int inkInside = 0, inkOutside = 0, notRed = 0, inkColumns = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
        {
            auto c = px.At(x, y);
            bool ink = c[0] > 64;
            bool inside = x >= r.x1 - 1 && x <= r.x2 + 1 && y >= r.y1 - 1 && y <= r.y2 + 1;
            (inside ? inkInside : inkOutside) += ink ? 1 : 0;
            if (ink && (c[1] > 32 || c[2] > 32))
                ++notRed;
        }
    // "HELLO" in the pixel font: several separate strokes across the middle line of the text.
    int mid = static_cast<int>((r.y1 + r.y2) / 2);
    bool previous = false;
    for (int x = static_cast<int>(r.x1); x <= static_cast<int>(r.x2); ++x)
    {
        bool ink = px.At(x, mid)[0] > 64;
        inkColumns += ink && !previous ? 1 : 0;
        previous = ink;
    }
    EXPECT_GT(inkInside, 60);
    EXPECT_EQ(inkOutside, 0);
    EXPECT_EQ(notRed, 0) << "the label's colour";
    EXPECT_GE(inkColumns, 5);

    // Nothing else drew: an empty text leaves the frame black.
    ASSERT_GE(s.render().Clear(), 0);
    title->SetText(L"");
    title->Render();
    px = merrow::test::Grab(s.render());
    int lit = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            lit += px.At(x, y)[0] > 0 ? 1 : 0;
    EXPECT_EQ(lit, 0);
}
