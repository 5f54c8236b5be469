/*
 * Checks the XML wrapper on one small menu and a few broken files: how elements and attributes are
 * found, how values are converted, and what a failed load reports. Documents are filled either by
 * Parse from a string or by LoadFile through the file system, which is set up in the test but
 * never passed to them. Finders ending in Upper ignore case, while Find needs the exact spelling.
 */
#include "engine/file/FileSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// The spelling varies on purpose: button and BUTTON, Name and name, hex and decimal colours, a
// point and a comma in Alpha. The comment before the first Page and the loose text at the end are
// nodes that element iteration has to pass over.
const char* kMenu =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Menu name=\"Main\">\n"
    "  <!-- Intro -->\n"
    "  <Page Text=\"1\"/>\n"
    "  <button Name=\"Play\" COLOR=\"0xFFFFFFFF\" Alpha=\"0.5\"/>\n"
    "  <Page Text=\"2\"/>\n"
    "  <BUTTON name=\"Quit\" Color=\"4294967295\" Alpha=\"0,5\" Title=\"Gr&#252;&#223;e &amp; mehr\"/>\n"
    "  text here\n"
    "</Menu>\n";

// Creates the folders above the file first. Binary mode keeps the line ends as written on every
// platform.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace

TEST(TiXml, FindersIgnoreCaseAndIterationWalksElementsOnly)
{
    TiXmlDocument doc;
    ASSERT_TRUE(doc.Parse(kMenu));
    TiXmlElement* menu = doc.RootElement();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, doc.FirstChildElement());
    EXPECT_STREQ(menu->Value(), "Menu");
    EXPECT_EQ(doc.FirstChildElementUpper("MENU"), menu);

    std::vector<std::wstring> buttons;
    // Passing null starts the walk and passing the last result continues it, until null comes
    // back. Quit is reached past a Page that does not match.
    for (TiXmlElement* b = menu->IterateChildrenElementUpper("Button", nullptr); b;
         b = menu->IterateChildrenElementUpper("Button", b))
        buttons.push_back(b->Attributes().FindUpper("NAME")->ValueUtf8());
    EXPECT_EQ(buttons, (std::vector<std::wstring>{L"Play", L"Quit"}));

    std::vector<std::string> all;
    for (TiXmlElement* e = menu->IterateChildrenElement(nullptr); e; e = menu->IterateChildrenElement(e))
        all.push_back(e->Value());
    EXPECT_EQ(all, (std::vector<std::string>{"Page", "button", "Page", "BUTTON"}));

    EXPECT_EQ(menu->FirstChildElementUpper("nothing"), nullptr);
    TiXmlElement* first = menu->FirstChildElement();
    // Pointers are compared here, so repeated lookups must return one and the same object for an
    // element.
    EXPECT_EQ(menu->FirstChildElementUpper("page"), first); // the same wrapper every time
    EXPECT_STREQ(first->NextSiblingElement()->Value(), "button");

    // A page is named by the node before it: the comment, or the previous element.
    TiXmlNode* before = first->PreviousSibling();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->Type(), TiXmlNode::TINYXML_COMMENT);
    EXPECT_STREQ(before->Value(), " Intro ");
    EXPECT_EQ(before->ToElement(), nullptr);
    TiXmlElement* second = menu->IterateChildrenElementUpper("PAGE", first);
    EXPECT_EQ(second->PreviousSibling()->ValueUtf8(), L"button");
    EXPECT_EQ(second->PreviousSibling()->Type(), TiXmlNode::TINYXML_ELEMENT);
    // The comment is the first child, so the line break and the spaces in front of it do not count
    // as a node.
    EXPECT_EQ(first->PreviousSibling()->PreviousSibling(), nullptr);
    EXPECT_EQ(doc.Type(), TiXmlNode::TINYXML_DOCUMENT);
}

TEST(TiXml, AttributeValuesWideIntegerAndFloat)
{
    TiXmlDocument doc;
    ASSERT_TRUE(doc.Parse(kMenu));
    TiXmlElement* play = doc.RootElement()->FirstChildElementUpper("button");
    TiXmlElement* quit = doc.RootElement()->IterateChildrenElementUpper("button", play);
    ASSERT_NE(quit, nullptr);

    // Both spellings fill all 32 bits and come out as -1. The decimal 4294967295 is above the
    // largest int and has to wrap instead of stopping at the limit.
    EXPECT_EQ(play->Attributes().FindUpper("color")->IntValue(), int(0xFFFFFFFF));
    EXPECT_EQ(quit->Attributes().FindUpper("color")->IntValue(), int(0xFFFFFFFF));
    EXPECT_FLOAT_EQ(play->Attributes().FindUpper("alpha")->FloatValue(), 0.5f);
    // Reading stops at the comma, so "0,5" gives 0 and not 0.5, whatever the locale.
    EXPECT_FLOAT_EQ(quit->Attributes().FindUpper("alpha")->FloatValue(), 0.0f);
    EXPECT_EQ(quit->Attributes().FindUpper("name")->IntValue(), 0);
    EXPECT_EQ(quit->Attributes().FindUpper("TITLE")->ValueUtf8(), L"Gr\u00fc\u00dfe & mehr");
    // The literal is split because a hex escape takes every hex digit that follows: the e directly
    // after \x9f would become part of the number.
    EXPECT_STREQ(quit->Attributes().FindUpper("TITLE")->Value(), "Gr\xc3\xbc\xc3\x9f"
                                                                 "e & mehr");
    // The attribute keeps its name as written in the file, whatever case was used to look it up.
    EXPECT_STREQ(quit->Attributes().FindUpper("title")->Name(), "Title");

    EXPECT_EQ(play->Attributes().Find("color"), nullptr); // exact case only
    EXPECT_NE(play->Attributes().Find("COLOR"), nullptr);
    EXPECT_EQ(play->Attributes().FindUpper("missing"), nullptr);
    EXPECT_EQ(play->Attributes().FindUpper("Name"), play->Attributes().Find("Name"));

    EXPECT_EQ(quit->AttributeUtf8("NAME"), L"Quit");
    // The fallback is used only for a missing attribute; one that is present is converted as
    // usual, as with ALPHA below.
    EXPECT_EQ(quit->AttributeUtf8("missing", L"def"), L"def");
    EXPECT_EQ(quit->AttributeInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(play->AttributeFloat("ALPHA", 1.0f), 0.5f);
}

TEST(TiXml, MalformedAndMissingFilesFailWithALogEntry)
{
    merrow::test::TempDir dir;
    WriteText(dir / "Data/Bad.xml", "<Menu>\n  <Button name=\"x\">\n</Menu>\n");
    qelfile::CFileSystem fsys(dir.Str());

    // The log entry is read from stderr. Each capture has to be ended by GetCapturedStderr before
    // the next one may begin.
    testing::internal::CaptureStderr();
    TiXmlDocument bad(L"data\\bad.XML");
    EXPECT_FALSE(bad.LoadFile());
    EXPECT_EQ(bad.RootElement(), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("data\\bad.XML"), std::string::npos) << log;
    EXPECT_NE(log.find(bad.ErrorDesc()), std::string::npos) << log;
    EXPECT_NE(log.find("line 3"), std::string::npos) << log;

    testing::internal::CaptureStderr();
    TiXmlDocument missing;
    EXPECT_FALSE(missing.LoadFile(L"Data\\Missing.xml"));
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Data\\Missing.xml"), std::string::npos) << log;

    testing::internal::CaptureStderr();
    TiXmlDocument empty;
    EXPECT_FALSE(empty.Parse(""));
    EXPECT_FALSE(empty.Parse("<a><b></a>"));
    testing::internal::GetCapturedStderr();
}

TEST(TiXml, FilesAreFoundThroughTheFileSystem)
{
    merrow::test::TempDir dir;
    WriteText(dir / "Data/Interface/MainMenu.XML", kMenu);
    WriteText(dir / "Data/Xml/BaseSetings.xml", "<Setings><Seting Name=\"A\"/></Setings>");
    qelfile::CFileSystem fsys(dir.Str());
    fsys.InsertPath(L"Data\\Xml", 0, qelfile::CATEGORY_XML);

    // A narrow path with mixed slashes and other letter case still has to find the file.
    TiXmlDocument doc("data/INTERFACE\\mainmenu.xml");
    ASSERT_TRUE(doc.LoadFile());
    EXPECT_STREQ(doc.RootElement()->Value(), "Menu");

    TiXmlDocument bare;
    // A bare name has no folder, so it is found through the path registered for the XML category.
    ASSERT_TRUE(bare.LoadFile(L"basesetings.XML"));
    EXPECT_EQ(bare.RootElement()->FirstChildElement()->AttributeUtf8("name"), L"A");
    // Loading again replaces the document.
    ASSERT_TRUE(bare.LoadFile(L"Data\\Interface\\MainMenu.xml"));
    EXPECT_EQ(bare.RootElement()->AttributeUtf8("NAME"), L"Main");
}
