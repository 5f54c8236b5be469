/*
 * Checks how font descriptions and text keys are read from XML elements, and when a font can be
 * made from a description. Reading starts from the engine's default description and lets the
 * element's attributes override it; the finished description then goes to the font with a render
 * system. Text keys pair a table with a key, and the caller supplies the table to use when the
 * element names none.
 */
#include "src/interface/FontInfo.h"

#include "engine/render/font/Font.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/interface/KeyText.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using merrow::test::SGuiScene;

// The returned element belongs to doc, so doc must live as long as the element is used. A failed
// parse is reported but does not stop the test.
TiXmlElement* Parse(TiXmlDocument& doc, const std::string& xml)
{
    EXPECT_TRUE(doc.Parse(xml));
    return doc.RootElement();
}

TEST(FontInfo, AnElementTakesWhatItGivesAndTheDefaultDescriptionTheRest)
{
    SGuiScene s;
    TiXmlDocument defaults;
    s.render().GetFontManager()->LoadDefaultInitFont(Parse(
        defaults,
        R"(<DefaultInit Name="Main" ScaleY="2" IntervalX="3" Bold="0" MaxChar="50" RenderName="RS_A"/>)"));
    const std::string longName(120, 'n');
    struct SCase
    {
        const char* what;
        std::string xml;
        std::wstring name;
        float scaleX, scaleY;
        int width, height, bold, intervalX;
        const wchar_t* renderName;
    };
    // In the first case ScaleX 1.5 comes from the element, ScaleY 2 and IntervalX 3 from the
    // default. The name is the exception: an element without one gets an empty name, not "Main".
    // ScaleX, which the default does not give either, ends up as 1.
    const SCase cases[] = {
        {"only ScaleX", R"(<Font Name="Pixel" ScaleX="1.5"/>)", L"Pixel", 1.5f, 2.0f, 0, 0, 0, 3, L"RS_A"},
        {"no Name", R"(<Font ScaleX="0.5" Bold="1"/>)", L"", 0.5f, 2.0f, 0, 0, 1, 3, L"RS_A"},
        {"a name cut to 99", "<Font Name=\"" + longName + "\"/>", std::wstring(99, L'n'), 1.0f, 2.0f, 0, 0, 0,
         3, L"RS_A"},
        {"Width and Height given",
         R"(<Font Name="Pixel" Width="7" Height="12" IntervalX="1" RenderName="RS_B"/>)", L"Pixel", 1.0f,
         2.0f, 7, 12, 0, 1, L"RS_B"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TiXmlDocument doc;
        qelgame::SInitInfoFont info;
        ReadInitFont(info, Parse(doc, c.xml));
        EXPECT_EQ(std::wstring(info.Name), c.name);
        EXPECT_FLOAT_EQ(info.ScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(info.ScaleY, c.scaleY);
        EXPECT_EQ(info.Width, c.width) << "the default's Width is never taken";
        EXPECT_EQ(info.Height, c.height);
        EXPECT_EQ(info.Bold, c.bold);
        EXPECT_EQ(info.IntervalX, c.intervalX);
        EXPECT_EQ(info.MaxChar, 50u);
        EXPECT_STREQ(info.RenderName, c.renderName);
    }
    // Only one case has a name over the limit: 120 characters, of which 99 are kept.
    EXPECT_EQ(s.log.Count("Font attribute Name cut to 99 characters"), 1u);

    // Without an element: the default description itself.
    qelgame::SInitInfoFont none;
    ReadInitFont(none, nullptr);
    EXPECT_STREQ(none.Name, L"Main");
}

TEST(FontInfo, AFontIsMadeOnlyForANameTheEngineKnows)
{
    SGuiScene s;
    TiXmlDocument doc;
    qelgame::SInitInfoFont info;
    ReadInitFont(info, Parse(doc, R"(<Font Name="Pixel" ScaleX="2" ScaleY="3" Height="16"/>)"));

    qelcore::CFont font;
    EXPECT_EQ(CreateFontFromInfo(font, info, nullptr, 0), 0) << "no render system";
    EXPECT_EQ(CreateFontFromInfo(font, info, &s.render(), 0), 1);
    EXPECT_EQ(font.GetHeight(), 16);
    // The element names no render setting, and the font still ends up with RS_FONTRENDER.
    EXPECT_EQ(font.GetRenderSetingNormal(), s.render().GetRenderSetingID(L"RS_FONTRENDER"));

    qelcore::CFont unnamed;
    qelgame::SInitInfoFont noName = info;
    // The rest of the description is the one that has just worked, so the empty name alone causes
    // the refusal.
    noName.Name[0] = 0;
    EXPECT_EQ(CreateFontFromInfo(unnamed, noName, &s.render(), 0), 0);
    TiXmlDocument other;
    qelcore::CFont unknown;
    EXPECT_EQ(LoadFontElement(unknown, Parse(other, R"(<Font Name="NoSuchFont"/>)"), &s.render(), 0), 0);
    EXPECT_EQ(LoadFontElement(unknown, nullptr, &s.render(), 0), 0);
    TiXmlDocument pixel;
    // The font that failed twice can still be loaded once a known name comes.
    EXPECT_EQ(LoadFontElement(unknown, Parse(pixel, R"(<Font Name="Pixel"/>)"), &s.render(), 0), 1);
}

TEST(KeyText, TheElementsTableOrTheDefaultAndNothingWithoutAnElement)
{
    SGuiScene s;
    struct SCase
    {
        const char* xml;
        const wchar_t* table;
        const wchar_t* key;
    };
    // An empty KeyText counts as absent and gives the default table. The last case has a table but
    // no key and is still not empty, so a blank key alone does not make the pair empty.
    const SCase cases[] = {
        {R"(<T KeyText="k_own" NameText="t_a"/>)", L"k_own", L"t_a"},
        {R"(<T KeyText="" NameText="t_a"/>)", L"k_def", L"t_a"},
        {R"(<T NameText="t_a"/>)", L"k_def", L"t_a"},
        {R"(<T/>)", L"k_def", L""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.xml);
        TiXmlDocument doc;
        qelgame::SInitInfoKeyText key{};
        ReadKeyTextElement(key, Parse(doc, c.xml), L"k_def");
        EXPECT_STREQ(key.table, c.table);
        EXPECT_STREQ(key.key, c.key);
        EXPECT_FALSE(IsKeyTextEmpty(key));
    }
    qelgame::SInitInfoKeyText none{};
    ReadKeyTextElement(none, nullptr, L"k_def");
    EXPECT_TRUE(IsKeyTextEmpty(none));
    ReadKeyTextAttribute(none, nullptr, L"k_def", "Text");
    EXPECT_TRUE(IsKeyTextEmpty(none));

    // The attribute reader: the default table, the attribute's key (none when absent), cut at 99.
    TiXmlDocument doc;
    TiXmlElement* e = Parse(doc, "<T Text=\"" + std::string(120, 'k') + "\"/>");
    qelgame::SInitInfoKeyText key{};
    ReadKeyTextAttribute(key, e, L"k_def", "Text");
    EXPECT_STREQ(key.table, L"k_def");
    EXPECT_EQ(std::wstring(key.key), std::wstring(99, L'k'));
    EXPECT_EQ(s.log.Count("Text key cut to 99 characters"), 1u);
    // The key still holds the 99 letters from the read before; a missing attribute must overwrite
    // them with an empty key, not leave them.
    ReadKeyTextAttribute(key, e, L"k_def", "Other");
    EXPECT_STREQ(key.table, L"k_def");
    EXPECT_STREQ(key.key, L"");
}
} // namespace
