// The binary scene twin writer (tools/make_scene_twin.py): its layout byte for byte, the reader's skip
// rules, the names it refuses, and its check mode.
#include "engine/base/ByteIO.h"
#include "tests/support/SceneTwinTool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using testsupport::HavePython;
using testsupport::MakeSceneTwin;

// Each test gets its own empty directory, writes XML descriptions into it, runs the Python tool on
// them and compares the bytes of the .dat files that come out, so the tests share no files.
class SceneTwinWriter : public ::testing::Test
{
protected:
    // GTEST_SKIP returns from here and gtest then leaves out the test body, so without python3 the
    // tests count as skipped, not failed.
    void SetUp() override
    {
        if (!HavePython())
            GTEST_SKIP() << "python3 is not installed";
        mDir = fs::path(MERROW_BINARY_DIR) / "scene_twin_writer" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // What an earlier run left must go first: a leftover .dat would break the checks that
        // nothing was written. On a first run there is nothing to remove, which is no error.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }

    // The unnamed stream is destroyed at the end of its statement, so the text is flushed and
    // closed before the tool opens the file. Writing an existing name replaces its content, which
    // the check mode test uses to make a twin stale.
    fs::path Write(const std::string& name, const std::string& text)
    {
        std::ofstream(mDir / name, std::ios::binary) << text;
        return mDir / name;
    }

    // Binary mode and stream buffer iterators keep every byte, 0x0A and whitespace included. A
    // file that cannot be opened gives an empty vector, so the comparison with the expected bytes
    // fails.
    static std::vector<std::uint8_t> Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path mDir;
};

// The eight bytes that open every expected twin built here: the four letters, then 1 as a 32-bit
// number, as spelled out in the golden bytes of the first test.
qelcore::ByteWriter Header()
{
    qelcore::ByteWriter w;
    w.WriteBytes("MSCN", 4);
    w.WriteU32(1);
    return w;
}

TEST_F(SceneTwinWriter, WritesTheDocumentedBytes)
{
    fs::path xml =
        Write("Back_8.xml", "<Level FileRender=\"a.QELM\" FileTriangle=\"a.QELT\"><RenderObject><Object "
                            "NameModel=\"S_a\"/></RenderObject><Info><find><Object Name=\"a\" "
                            "ind=\"0\"/></find></Info></Level>");
    ASSERT_TRUE(MakeSceneTwin(xml, mDir / "Back_8.dat"));
    // Literal bytes, not ByteWriter calls, so an error in ByteWriter cannot hide one in the tool.
    // Numbers take four bytes, low byte first. Texts are UTF-16 with the low byte first and carry
    // no length; the unit 0x000A ends each. The Object has no TriangleModel, so its second line is
    // the terminator alone, and its missing ind_sel becomes -1.
    const std::vector<std::uint8_t> golden = {
        0x4D, 0x53, 0x43, 0x4E, 0x01, 0x00, 0x00, 0x00,                                     // header
        0x01, 0x00, 0x00, 0x00,                                                             // one entry
        0x61, 0x00, 0x2E, 0x00, 0x51, 0x00, 0x45, 0x00, 0x4C, 0x00, 0x4D, 0x00, 0x0A, 0x00, // a.QELM
        0x61, 0x00, 0x2E, 0x00, 0x51, 0x00, 0x45, 0x00, 0x4C, 0x00, 0x54, 0x00, 0x0A, 0x00, // a.QELT
        0x53, 0x00, 0x5F, 0x00, 0x61, 0x00, 0x0A, 0x00, 0x0A, 0x00,                         // S_a, ""
        0x01, 0x00, 0x00, 0x00, 0x66, 0x00, 0x69, 0x00, 0x6E, 0x00, 0x64, 0x00, 0x0A, 0x00, // find
        0x01, 0x00, 0x00, 0x00, 0x61, 0x00, 0x0A, 0x00,                                     // one object "a"
        0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, // ind 0, ind_sel -1
        0x00, 0x00, 0x00, 0x00};                        // no complex kind
    EXPECT_EQ(Read(mDir / "Back_8.dat"), golden);
}

// What the XML reader leaves out stays out of the twin; names match in any case, kinds do not.
TEST_F(SceneTwinWriter, KeepsExactlyWhatTheReaderKeeps)
{
    fs::path xml = Write("Back_7.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<level FileRender="r.QELM" filetriangle="t.QELT">
  <!-- a comment is no element -->
  <renderobject>
    <Object NameModel="S_a" TriangleModel="T_a"/>
    <Object/>
    <OBJECT nameModel="S_a"/>
    <Object TriangleModel="T_b" NameModel=""/>
    <Other NameModel="S_x"/>
  </renderobject>
  <Info>
    <find><Object Name="k" ind="0"/><Object ind="1"/><Object Name="" ind="1"/></find>
    <Find><Object Name="k2" ind=" 0x2" ind_sel="1"/></Find>
    <hog>
      <Object Name="h"><Kusok num="1"/><Kusok ind="1"/></Object>
      <Object Name="h2"><Kusok num="2" ind="2" IND_SEL="0"/><kusok num="1" ind="0"/></Object>
    </hog>
    <find><Object Name="k3" ind="-0"/></find>
  </Info>
</level>)");
    ASSERT_TRUE(MakeSceneTwin(xml, mDir / "Back_7.dat"));
    qelcore::ByteWriter w = Header();
    // Three entries remain of the five child elements: the Object without attributes and the Other
    // are left out, while the second S_a stays although its model is a duplicate.
    w.WriteU32(3);
    // The level's two files come first, then a model and a triangle line for each entry.
    for (const wchar_t* line : {L"r.QELM", L"t.QELT", L"S_a", L"T_a", L"S_a", L"", L"", L"T_b"})
        w.WriteUtf16Line(line);
    w.WriteU32(2); // "Find" sorts before "find"
    w.WriteUtf16Line(L"Find");
    w.WriteU32(1);
    w.WriteUtf16Line(L"k2");
    // The source has " 0x2": leading space and hexadecimal are both accepted.
    w.WriteI32(2);
    w.WriteI32(1);
    w.WriteUtf16Line(L"find");
    // The two separate find blocks merge into one kind, its objects in document order. Of the
    // first block only k stays.
    w.WriteU32(2);
    w.WriteUtf16Line(L"k");
    w.WriteI32(0);
    w.WriteI32(-1);
    w.WriteUtf16Line(L"k3");
    w.WriteI32(0);
    w.WriteI32(-1);
    w.WriteU32(1);
    w.WriteUtf16Line(L"hog");
    // Only h2 is kept: of h's two pieces one lacks ind and the other num.
    w.WriteU32(1);
    w.WriteUtf16Line(L"h2");
    w.WriteU32(2);
    // Each piece is num, ind, ind_sel, in document order and not sorted by num: (2, 2, 0), then
    // (1, 0, -1), where the absent ind_sel is again -1.
    for (int v : {2, 2, 0, 1, 0, -1})
        w.WriteI32(v);
    EXPECT_EQ(Read(mDir / "Back_7.dat"), w.Bytes());

    // Without RenderObject the reader takes the model files only: no entries and no groups.
    xml = Write("Back_6.xml", "<Level FileRender='r' FileTriangle='t'><Info><find><Object Name='a' "
                              "ind='0'/></find></Info></Level>");
    ASSERT_TRUE(MakeSceneTwin(xml, mDir / "Back_6.dat"));
    qelcore::ByteWriter empty = Header();
    // The three zeros of this twin are the counts of entries, of simple kinds and of complex
    // kinds; the find block in the source adds nothing.
    empty.WriteU32(0);
    empty.WriteUtf16Line(L"r");
    empty.WriteUtf16Line(L"t");
    empty.WriteU32(0);
    empty.WriteU32(0);
    EXPECT_EQ(Read(mDir / "Back_6.dat"), empty.Bytes());
}

// A twin line holds 258 UTF-16 units and no line feed; what does not fit is refused, not cut.
TEST_F(SceneTwinWriter, RefusesWhatATwinCannotCarry)
{
    std::string smiles258, smiles259units;
    // Each turn adds one character of four UTF-8 bytes. The 516 bytes must pass as 258 units, and
    // with the "a" the 130 characters must be refused as 259, so a limit counted in bytes or in
    // characters would fail here.
    for (int i = 0; i < 129; ++i)
        smiles258 += "\xF0\x9F\x98\x80"; // 129 pairs = 258 units
    smiles259units = smiles258 + "a";
    // The name goes into the attribute unescaped, so a case can pass a character reference. The
    // line feed needs that form, because an XML parser turns a raw one in an attribute into a
    // space.
    auto level = [](const std::string& name)
    {
        return "<Level FileRender='r' FileTriangle='t'><RenderObject><Object NameModel='" + name +
               "'/></RenderObject></Level>";
    };
    const struct
    {
        const char* what;
        std::string xml;
        bool accepted;
        const char* said;
    } cases[] = {
        {"258 units", level(std::string(258, 'x')), true, ""},
        {"259 units", level(std::string(259, 'x')), false, "259 UTF-16 units"},
        {"258 units in surrogate pairs", level(smiles258), true, ""},
        {"259 units in surrogate pairs", level(smiles259units), false, "259 UTF-16 units"},
        {"a line feed", level("a&#10;b"), false, "line feed"},
        {"a long kind",
         "<Level FileRender='r' FileTriangle='t'><RenderObject><Object "
         "NameModel='a'/></RenderObject><Info><" +
             std::string(259, 'k') + "><Object Name='a' ind='0'/></" + std::string(259, 'k') +
             "></Info></Level>",
         false, "prefix"},
        {"no FileRender", "<Level FileTriangle='t'/>", false, "FileRender"},
        {"no FileTriangle", "<Level FileRender='r'/>", false, "FileTriangle"},
        {"no Level", "<Objects FileRender='r' FileTriangle='t'/>", false, "<Level>"},
        {"not well-formed", "<Level FileRender='r' FileTriangle='t'>", false, "well-formed"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A new number for each case, so a twin written for an accepted case is never taken for
        // the output of a refused one.
        const std::string base = "Back_" + std::to_string(++n);
        fs::path xml = Write(base + ".xml", c.xml);
        std::string said;
        // EXPECT, not ASSERT, lets the remaining cases run after a failure; c.what tells which one
        // it was.
        EXPECT_EQ(MakeSceneTwin(xml, mDir / (base + ".dat"), &said), c.accepted) << c.what << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        if (!c.accepted)
        {
            EXPECT_FALSE(fs::exists(mDir / (base + ".dat"))) << c.what << ": nothing is written";
        }
    }
}

TEST_F(SceneTwinWriter, CheckModeFindsMissingAndStaleTwinsAndWritesNothing)
{
    Write("Back_1.xml", "<Level FileRender='r' FileTriangle='t'/>");
    Write("Back_2.xml", "<Level FileRender='r' FileTriangle='t'/>");
    Write("Back_1_path.xml", "<Level/>"); // a companion, not a description
    Write("Back_3_anim.xml", "<Objects/>");
    const std::string dir = testsupport::ShellQuote(mDir.string());
    std::string said;
    // Given a directory, the tool writes the twins of the descriptions in it. The rest of the test
    // starts from these twins, hence ASSERT.
    ASSERT_EQ(testsupport::RunSceneTwinTool(dir, mDir / "write.log", &said), 0) << said;
    EXPECT_TRUE(fs::exists(mDir / "Back_1.dat"));
    EXPECT_TRUE(fs::exists(mDir / "Back_2.dat"));
    EXPECT_FALSE(fs::exists(mDir / "Back_1_path.dat")) << "companions have no twin";
    // Straight after writing, every twin matches its source and the check exits with 0. This makes
    // the 1 below the result of the two changes alone.
    EXPECT_EQ(testsupport::RunSceneTwinTool("--check " + dir, mDir / "check.log", &said), 0) << said;

    // One twin is made stale and the other missing before a single check, which must name both, so
    // the tool may not stop at the first problem.
    Write("Back_1.xml", "<Level FileRender='r2' FileTriangle='t'/>");
    fs::remove(mDir / "Back_2.dat");
    EXPECT_EQ(testsupport::RunSceneTwinTool("--check " + dir, mDir / "check.log", &said), 1);
    EXPECT_NE(said.find("Back_1.dat: out of date"), std::string::npos) << said;
    EXPECT_NE(said.find("Back_2.dat: missing"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(mDir / "Back_2.dat")) << "check mode writes nothing";
}
} // namespace
