#include "engine/base/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/render/font/FontAtlas.h"
#include "engine/render/font/FontManager.h"
#include "engine/xml/TiXmlDocument.h"
#include "tests/support/TempDir.h"

#include <cwchar>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

using namespace qelcore;

namespace
{
// Logical paths below the fixtures folder, the game root of these tests.
const std::wstring kDir = L"font\\";
const std::wstring kTtf = L"Font\\MERROWPIXEL.TTF";
const std::wstring kMetrics = kDir + L"Sans24.xml";
const std::wstring kEffect = L"font/Outlined.xml";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A font manager with the sample font registered as "Sans" (plain) and "Fancy" (with effects).
class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GE(mgr.AddResourceFont(L"Sans", kTtf.c_str(), kMetrics.c_str(), L"en"), 0);
        ASSERT_GE(mgr.AddResourceFontEffect(L"Fancy", kTtf.c_str(), kEffect.c_str(), kMetrics.c_str(), L"en"),
                  0);
        ASSERT_GE(mgr.CreateFontW(font, L"Sans", 0, 0, 1, 0, 100, 0), 0);
    }

    qelmath::Rect2<float> Rect(float x1, float y1, float x2, float y2)
    {
        return qelmath::Rect2<float>::FromCorners(x1, y1, x2, y2);
    }

    // Left edge of the first fill quad of a layout.
    float FirstInkX(const std::wstring& text, const qelmath::Rect2<float>& r, int format)
    {
        SFontLayout l;
        EXPECT_TRUE(font.LayoutText(text, r, 0, 0, -1, 0, 0xFFFFFFFF, format, l));
        EXPECT_FALSE(l.quads.empty());
        return l.quads.empty() ? 0.0f : l.quads.front().x0;
    }

    qelfile::CFileSystem fs{MERROW_FIXTURES};
    CFontManager mgr;
    CFont font;
};
} // namespace

TEST_F(FontTest, MeasuringIsStableAndGrowsWithText)
{
    const auto a = font.MeasureText(L"Hello world", 0);
    EXPECT_EQ(a, font.MeasureText(L"Hello world", 0));
    EXPECT_GT(a.x, 50.0f);
    EXPECT_FLOAT_EQ(a.y, 28.0f); // one line of the metrics file's line height
    EXPECT_FLOAT_EQ(font.GetMaxHChar(), 28.0f);
    EXPECT_GT(font.MeasureText(L"Hello world!", 0).x, a.x);
    EXPECT_FLOAT_EQ(font.MeasureText(L"Hello\nworld", 0).y, 56.0f);
    EXPECT_EQ(font.MeasureText(L"", 0), (qelmath::Vec2<float>{0, 0}));

    // Twice the pixels per world unit: twice the pixels, the same world size.
    mgr.SetPixelScale(2, 2);
    const auto px = font.MeasureText(L"Hello world", 0);
    EXPECT_NEAR(px.x, 2 * a.x, 2.0f);
    EXPECT_FLOAT_EQ(px.y, 56.0f);
    EXPECT_NEAR(font.MeasureTextDesign(L"Hello world", 0).x, a.x, 1.0f);
    EXPECT_FLOAT_EQ(font.MeasureTextDesign(L"Hello world", 0).y, 28.0f);

    // Height, scale and interval change the pixel size of the same text.
    mgr.SetPixelScale(1, 1);
    CFont big;
    ASSERT_GE(mgr.CreateFontW(big, L"Sans", 48, 0, 1, 0, 100, 0), 0);
    EXPECT_NEAR(big.MeasureText(L"Hello world", 0).x, 2 * a.x, 2.0f);
    EXPECT_FLOAT_EQ(big.GetMaxHChar(), 56.0f);
    big.SetInterval(1, 2);
    EXPECT_FLOAT_EQ(big.GetMaxHChar(), 112.0f);
    for (int raster : {0, 1})
    {
        CFont wide;
        ASSERT_GE(mgr.CreateFontW(wide, L"Sans", 0, 0, 1, 0, 100, 0), 0);
        wide.SetScale(2, 1);
        wide.SetScaleRaster(raster);
        EXPECT_NEAR(wide.MeasureText(L"Hello world", 0).x, 2 * a.x, 3.0f) << raster;
        EXPECT_FLOAT_EQ(wide.GetMaxHChar(), 28.0f) << raster;
    }
}

TEST_F(FontTest, BoldIsWider)
{
    CFont bold;
    ASSERT_GE(mgr.CreateFontW(bold, L"Sans", 0, 1, 1, 0, 100, 0), 0);
    EXPECT_GT(bold.MeasureText(L"Hello world", 0).x, font.MeasureText(L"Hello world", 0).x);
}

TEST_F(FontTest, WrapsAtWidth)
{
    const std::wstring text = L"one two three four";
    const float oneTwo = font.MeasureText(L"one two", 0).x;
    // Room for "one two" but not "one two three": three lines, the widest "one two".
    const auto wrapped = font.MeasureText(text, oneTwo + 2);
    EXPECT_FLOAT_EQ(wrapped.y, 3 * 28.0f);
    EXPECT_FLOAT_EQ(wrapped.x, oneTwo);
    EXPECT_FLOAT_EQ(font.MeasureText(text, 10000).y, 28.0f);
    // A rect exactly as wide as the measured text holds it on one line.
    const float whole = font.MeasureText(text, 0).x;
    SFontLayout exact;
    ASSERT_TRUE(font.LayoutText(text, Rect(100.3f, 0, 100.3f + whole, 100), 0, 0, -1, 0, 0xFFFFFFFF,
                                kDtWordBreak, exact));
    EXPECT_EQ(exact.lineCount, 1);

    // A word longer than the width is broken between characters, never dropped.
    const float w3 = font.MeasureText(L"WWW", 0).x;
    SFontLayout l;
    ASSERT_TRUE(
        font.LayoutText(L"WWWWWWWWW", Rect(0, 0, w3 + 1, 500), 0, 0, -1, 0, 0xFFFFFFFF, kDtWordBreak, l));
    EXPECT_EQ(l.lineCount, 3);
    EXPECT_EQ(l.quads.size(), 9u);
    // Without the word-break code the rect's width does not wrap; single line ignores '\n'.
    ASSERT_TRUE(font.LayoutText(L"WWWWWWWWW", Rect(0, 0, w3 + 1, 500), 0, 0, -1, 0, 0xFFFFFFFF, 0, l));
    EXPECT_EQ(l.lineCount, 1);
    ASSERT_TRUE(font.LayoutText(L"a\nb", Rect(0, 0, 500, 500), 0, 0, -1, 0, 0xFFFFFFFF, kDtSingleLine, l));
    EXPECT_EQ(l.lineCount, 1);
}

TEST(BreakLines, Table)
{
    struct Case
    {
        const wchar_t* text;
        float wrap;
        std::vector<std::wstring> lines;
    };
    // Every character advances 1, no kerning: widths are character counts.
    const Case cases[] = {
        {L"aa bb cc", 5, {L"aa bb", L"cc"}},
        {L"aa bb cc", 4.5f, {L"aa", L"bb", L"cc"}},
        {L"aa   bb", 3, {L"aa", L"bb"}},         // the blank run at the break belongs to no line
        {L"  aa bb", 4, {L"  aa", L"bb"}},       // leading blanks of a paragraph stay
        {L"abcdefg", 3, {L"abc", L"def", L"g"}}, // long word broken
        {L"ab abcdefg", 3, {L"ab", L"abc", L"def", L"g"}},
        {L"a\n\nb ", 0, {L"a", L"", L"b"}}, // empty paragraph kept, trailing blank trimmed
        {L"x\n", 0, {L"x", L""}},
        {L"a", 0.5f, {L"a"}},                       // a character wider than the line still gets one
        {L"a b\u00A0c", 3.5f, {L"a", L"b\u00A0c"}}, // a no-break space holds its words together
    };
    for (const Case& c : cases)
    {
        std::wstring_view text = c.text;
        std::vector<float> adv(text.size(), 1.0f), join(text.size(), 0.0f);
        std::vector<std::wstring> got;
        for (const STextLine& l : BreakLines(text, adv, join, c.wrap, false))
        {
            got.emplace_back(text.substr(l.begin, l.end - l.begin));
            EXPECT_FLOAT_EQ(l.width, static_cast<float>(l.end - l.begin)) << c.text;
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST_F(FontTest, CyrillicHasInk)
{
    SFontLayout l;
    ASSERT_TRUE(font.LayoutText(L"Жизнь", Rect(0, 0, 500, 100), 0, 0, -1, 0, 0xFFFFFFFF, 0, l));
    ASSERT_EQ(l.quads.size(), 5u);
    ASSERT_TRUE(l.atlas);
    EXPECT_TRUE(l.atlas->IsDirty());
    for (const SFontQuad& q : l.quads)
    {
        const SFontAtlasPage& page = l.atlas->GetPage(q.page);
        unsigned ink = 0;
        for (int y = static_cast<int>(q.v0 * page.height); y < static_cast<int>(q.v1 * page.height); ++y)
            for (int x = static_cast<int>(q.u0 * page.width); x < static_cast<int>(q.u1 * page.width); ++x)
                ink += page.alpha[static_cast<std::size_t>(y) * page.width + x];
        EXPECT_GT(ink, 1000u);
        EXPECT_GT(q.x1 - q.x0, 4.0f);
    }
}

TEST_F(FontTest, KerningTightensPairs)
{
    const float a = font.MeasureText(L"A", 0).x, v = font.MeasureText(L"V", 0).x;
    EXPECT_LT(font.MeasureText(L"AV", 0).x, a + v - 0.5f);
    const float h = font.MeasureText(L"H", 0).x;
    EXPECT_FLOAT_EQ(font.MeasureText(L"HH", 0).x, 2 * h); // a pair the face does not kern
}

TEST_F(FontTest, AlignmentOffsets)
{
    const std::wstring text = L"Hi there";
    const float w = font.MeasureText(text, 0).x;
    const auto r = Rect(100, 50, 500, 250);
    const float left = FirstInkX(text, r, kDtLeft);
    EXPECT_NEAR(left, 100.0f, 3.0f);
    EXPECT_NEAR(FirstInkX(text, r, kDtCenter) - left, (400 - w) / 2, 1.0f);
    EXPECT_NEAR(FirstInkX(text, r, kDtRight) - left, 400 - w, 1.0f);

    auto top = [&](int format)
    {
        SFontLayout l;
        EXPECT_TRUE(font.LayoutText(L"x\nx", r, 0, 0, -1, 0, 0xFFFFFFFF, format, l));
        return l.quads.front().y0;
    };
    const float t = top(kDtLeft);
    EXPECT_GT(t, 50.0f);
    EXPECT_NEAR(top(kDtVCenter) - t, (200 - 56) / 2.0f, 1.0f);
    EXPECT_NEAR(top(kDtBottom) - t, 200 - 56, 1.0f);
    EXPECT_NEAR(top(kDtCenter | kDtVCenter) - t, (200 - 56) / 2.0f, 1.0f);
}

TEST_F(FontTest, EffectPassesColoursAndClip)
{
    CFont fancy;
    ASSERT_GE(mgr.CreateFontW(fancy, L"Fancy", 0, 0, 1, 0, 100, 0), 0);
    fancy.SetRenderSetings(7, 8, 9);
    const auto r = Rect(0, 0, 300, 100);
    SFontLayout l;
    ASSERT_TRUE(fancy.LayoutText(L"Ok", r, 0, 0, -1, 2, 0xFFFFFFFF, 0, l));
    ASSERT_EQ(l.quads.size(), 6u);
    const EFontPass order[] = {EFontPass::Shadow,  EFontPass::Shadow, EFontPass::Outline,
                               EFontPass::Outline, EFontPass::Fill,   EFontPass::Fill};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(l.quads[i].pass, order[i]);
    EXPECT_EQ(l.quads[0].color, 0x80000000u);
    EXPECT_EQ(l.quads[2].color, 0xFF000000u);
    EXPECT_EQ(l.quads[4].color, 0xFFFFE080u);
    EXPECT_FLOAT_EQ(l.quads[0].x0 - l.quads[2].x0, 2.0f); // shadow offset of the effect file
    EXPECT_FLOAT_EQ(l.quads[0].y0 - l.quads[2].y0, 3.0f);
    EXPECT_LT(l.quads[2].x0, l.quads[4].x0); // the outline is larger than the fill
    EXPECT_GT(l.quads[2].x1, l.quads[4].x1);
    EXPECT_EQ(l.renderSetings[0], 8);
    EXPECT_EQ(l.renderSetings[1], 9);
    EXPECT_EQ(l.renderSetings[2], 7);

    // Other modes draw the fill alone; a tint multiplies it.
    ASSERT_TRUE(fancy.LayoutText(L"Ok", r, 0, 0, -1, 0, 0x80FF0000, 0, l));
    ASSERT_EQ(l.quads.size(), 2u);
    EXPECT_EQ(l.quads[0].color, 0x80FF0000u);

    // Clipping cuts quads and their uvs in step.
    const float fullW = l.quads[0].x1 - l.quads[0].x0, fullU = l.quads[0].u1 - l.quads[0].u0;
    const float cut = l.quads[0].x0 + fullW / 2;
    ASSERT_TRUE(fancy.LayoutText(L"Ok", Rect(0, 0, cut, 100), 1, 0, -1, 0, 0xFFFFFFFF, 0, l));
    ASSERT_EQ(l.quads.size(), 1u);
    EXPECT_FLOAT_EQ(l.quads[0].x1, cut);
    EXPECT_NEAR(l.quads[0].u1 - l.quads[0].u0, fullU / 2, 1e-5f);

    // first / count pick the characters drawn.
    ASSERT_TRUE(font.LayoutText(L"abcdef", r, 0, 2, 3, 0, 0xFFFFFFFF, 0, l));
    EXPECT_EQ(l.quads.size(), 3u);
}

TEST_F(FontTest, RegistrationFailuresAreLogged)
{
    merrow::test::TempDir dir;
    ASSERT_EQ(InitDebugSystem(dir.Path().wstring().c_str(), L"log.html"), 0);

    struct Case
    {
        std::wstring font, metrics, effect; // effect empty: the plain form
    };
    // clang-format off
    const Case cases[] = {
        {kDir + L"Missing.ttf", kMetrics, L""},
        {kTtf, kDir + L"Missing.xml", L""},
        {kTtf, kDir + L"BadXml.xml", L""},
        {kTtf, kDir + L"NoSize.xml", L""},
        {kDir + L"NotAFont.ttf", kMetrics, L""},
        {kTtf, kMetrics, kDir + L"MissingEffect.xml"},
        {kTtf, kMetrics, kDir + L"BadXml.xml"},
        {kTtf, kMetrics, kMetrics}, // a metrics file is no effect file
    };
    // clang-format on
    for (const Case& c : cases)
    {
        const std::size_t before = ReadAll(LogFilePath(ELogChannel::Main)).size();
        const int r = c.effect.empty()
                          ? mgr.AddResourceFont(L"Broken", c.font.c_str(), c.metrics.c_str(), L"en")
                          : mgr.AddResourceFontEffect(L"Broken", c.font.c_str(), c.effect.c_str(),
                                                      c.metrics.c_str(), L"en");
        EXPECT_LT(r, 0);
        EXPECT_GT(ReadAll(LogFilePath(ELogChannel::Main)).size(), before) << "no log line";
    }
    EXPECT_FALSE(mgr.HasFont(L"Broken"));
    EXPECT_NE(ReadAll(LogFilePath(ELogChannel::Main)).find("Missing.ttf"), std::string::npos);
    ShutdownDebugSystem();

    // An unknown name leaves the font as it was.
    CFont f;
    EXPECT_LT(mgr.CreateFontW(f, L"Broken", 0, 0, 1, 0, 100, 0), 0);
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_EQ(f.GetMaxHChar(), 0.0f);
    SFontLayout l;
    EXPECT_FALSE(f.LayoutText(L"x", Rect(0, 0, 10, 10), 0, 0, -1, 0, 0xFFFFFFFF, 0, l));
    EXPECT_TRUE(l.quads.empty());
}

TEST_F(FontTest, LanguagesNamesAndSubFonts)
{
    const std::wstring big = kDir + L"Big40.xml";
    ASSERT_GE(mgr.AddResourceFont(L"Sans", kTtf.c_str(), big.c_str(), L"ru"), 0);

    CFont f;
    ASSERT_GE(mgr.CreateFontW(f, L"sans", 0, 0, 1, 0, 100, 0), 0); // names match without regard to case
    EXPECT_FLOAT_EQ(f.GetMaxHChar(), 28.0f);
    mgr.SetLanguage(L"ru");
    ASSERT_GE(mgr.CreateFontW(f, L"Sans", 0, 0, 1, 0, 100, 0), 0);
    EXPECT_FLOAT_EQ(f.GetMaxHChar(), 44.0f);
    mgr.SetLanguage(L"de"); // no such registration: English
    ASSERT_GE(mgr.CreateFontW(f, L"Sans", 0, 0, 1, 0, 100, 0), 0);
    EXPECT_FLOAT_EQ(f.GetMaxHChar(), 28.0f);

    // The nameless forms register under the metrics file's name.
    ASSERT_GE(mgr.AddResourceFont(kTtf.c_str(), big.c_str(), L"en"), 0);
    ASSERT_GE(mgr.CreateFontW(f, L"Big40", 0, 0, 1, 0, 100, 0), 0);
    EXPECT_FLOAT_EQ(f.GetMaxHChar(), 44.0f);

    // A second sub-font keeps the first one's metrics; the same files again change nothing.
    ASSERT_GE(mgr.AddResourceFont(L"Sans", kTtf.c_str(), big.c_str(), L"en"), 0);
    ASSERT_GE(mgr.AddResourceFont(L"Sans", kTtf.c_str(), kMetrics.c_str(), L"en"), 0);
    ASSERT_GE(mgr.CreateFontW(f, L"Sans", 0, 0, 1, 0, 100, 0), 0);
    EXPECT_FLOAT_EQ(f.GetMaxHChar(), 28.0f);
}

TEST(FontAtlas, GrowsByPagesAndKeepsPixels)
{
    CFontAtlas atlas(64);
    std::vector<std::uint8_t> img(20 * 20);
    std::vector<SAtlasSlot> slots;
    for (int i = 0; i < 40; ++i)
    {
        std::fill(img.begin(), img.end(), static_cast<std::uint8_t>(i + 1));
        slots.push_back(atlas.Insert(20, 20, img.data(), 20));
    }
    EXPECT_GT(atlas.GetPageCount(), 1);
    for (int i = 0; i < 40; ++i)
    {
        const SAtlasSlot& s = slots[static_cast<std::size_t>(i)];
        const SFontAtlasPage& p = atlas.GetPage(s.page);
        ASSERT_LE(s.x + s.w, p.width);
        ASSERT_LE(s.y + s.h, p.height);
        // Later inserts never overwrote an earlier image.
        EXPECT_EQ(p.alpha[static_cast<std::size_t>(s.y) * p.width + s.x], i + 1);
        EXPECT_EQ(p.alpha[static_cast<std::size_t>(s.y + 19) * p.width + s.x + 19], i + 1);
    }
    // An image larger than a page gets a page of its own; an empty one is not stored.
    std::vector<std::uint8_t> huge(100 * 90, 9);
    const SAtlasSlot h = atlas.Insert(100, 90, huge.data(), 100);
    EXPECT_GE(atlas.GetPage(h.page).width, 100);
    EXPECT_GE(atlas.GetPage(h.page).height, 90);
    EXPECT_EQ(atlas.Insert(0, 5, huge.data(), 0).page, -1);
    std::vector<std::uint8_t> bgra;
    atlas.CopyPageBGRA(h.page, bgra);
    EXPECT_EQ(bgra[(static_cast<std::size_t>(h.y) * atlas.GetPage(h.page).width + h.x) * 4 + 3], 9);
}

TEST(FontManager, DefaultInitFont)
{
    CFontManager mgr;
    const qelgame::SInitInfoFont builtIn;
    EXPECT_STREQ(mgr.GetDefInitFont().RenderNameShadow, L"RS_FONTRENDER");
    EXPECT_EQ(mgr.GetDefInitFont().MaxChar, 100u);

    qelfile::CFileSystem fs{MERROW_FIXTURES};
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(L"font\\DefaultInit.xml"));
    mgr.LoadDefaultInitFont(doc.RootElement()->FirstChildElementUpper("DefaultInit"));
    const qelgame::SInitInfoFont& d = mgr.GetDefInitFont();
    EXPECT_STREQ(d.Name, L"Sans");
    EXPECT_STREQ(d.RenderName, L"RS_LABEL");
    EXPECT_STREQ(d.RenderNameShadow, L"RS_FONTRENDER"); // left out: built in
    EXPECT_EQ(std::wcslen(d.RenderNameEffect), 99u);    // cut to the field
    EXPECT_EQ(d.ScaleX, 1.0f);
    EXPECT_EQ(d.ScaleY, 1.5f);
    EXPECT_EQ(d.Bold, 0);
    EXPECT_EQ(d.MaxChar, 0xFFFFFFFFu);
    EXPECT_EQ(d.ScaleRaster, builtIn.ScaleRaster);

    mgr.Release();
    EXPECT_STREQ(mgr.GetDefInitFont().Name, L"");
    EXPECT_EQ(mgr.GetDefInitFont().Bold, 1);
}
