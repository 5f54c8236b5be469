// The scene description as XML and as its binary twin.

#include "src/shell/GameState.h"
#include "tests/src/scenes/SceneTestSupport.h"

using merrow::test::CCountingBack;
using merrow::test::TablesOf;
using merrow::test::TwinOf;

namespace
{
// After the empty element is skipped the entries are 0 S_a/T_a, 1 S_b with no triangle name, 2
// S_a/T_a2 and 3 T_c with no model name. The fourth element is written in lower case and still has
// to be read as an entry. Adding or moving an element shifts these positions, which the first test
// checks by number.
const char* kDescription = R"(<Level FileRender="Back_T.QELM" FileTriangle="Back_T.QELT">
  <RenderObject>
    <Object NameModel="S_a" TriangleModel="T_a"/>
    <Object/>
    <Object NameModel="S_b"/>
    <object namemodel="S_a" trianglemodel="T_a2"/>
    <Object TriangleModel="T_c"/>
  </RenderObject>
  <Info>
    <find><Object Name="key" ind="0"/><Object Name="cup" ind="1" ind_sel="2"/></find>
    <Find><Object Name="key2" ind="3"/></Find>
    <push>
      <Object Name="box"><Kusok num="1" ind="0"/><Kusok num="2" ind="1" ind_sel="3"/></Object>
      <Object Name="bad"><Kusok ind="0"/><Kusok ind="1"/></Object>
      <Object Name=""/>
    </push>
  </Info>
</Level>)";

// The scene takes the path wide and with backslashes, while the file helpers take it narrow and
// with slashes; both must name the same file. The twin shares the folder and stem and differs in
// its extension.
const wchar_t* kScene = L"Data\\Level\\Back_T.xml";
const char* kXmlFile = "Data/Level/Back_T.xml";
const char* kDatFile = "Data/Level/Back_T.dat";

class SceneDescription : public merrow::test::SceneTest
{
protected:
    // Gives the tables as read from the XML, as one string to compare against. The twin is removed
    // first so that it cannot supply them, and the caller must have written kXmlFile before. The
    // check is an EXPECT because gtest's fatal ASSERT macros need a function that returns void.
    std::wstring XmlTables()
    {
        CCountingBack xml(&core);
        Remove(kDatFile);
        EXPECT_EQ(xml.ReadSceneLists(kScene), 1);
        return TablesOf(xml);
    }
};
} // namespace

TEST_F(SceneDescription, XmlAndTwinGiveTheSameTables)
{
    Write(kXmlFile, kDescription);
    CCountingBack xml(&core);
    ASSERT_EQ(xml.ReadSceneLists(kScene), 1);

    // The empty entry takes no position; the repeated model name keeps its first entry.
    ASSERT_EQ(xml.GetObjects().size(), 4u);
    // Position 1 belongs to S_b because the empty element before it took no place; had it been
    // counted, S_b would be at 2.
    EXPECT_EQ(xml.GetObjects()[1].NameModel, L"S_b");
    EXPECT_EQ(xml.GetModelIndex().at(L"S_a"), 0);
    // T_a2 comes from the lower-case element. Its model name S_a is a repeat, yet the entry itself
    // stays in the table and its triangle name is indexed at 2.
    EXPECT_EQ(xml.GetTriangleIndex().at(L"T_a2"), 2);
    EXPECT_EQ(xml.GetTriangleIndex().at(L"T_c"), 3);
    // "find" and "Find" are two groups; a complex object whose pieces all lack num is left out and
    // each piece is reported.
    EXPECT_EQ(xml.GetSimpleGroups().at(L"find").size(), 2u);
    EXPECT_EQ(xml.GetSimpleGroups().at(L"Find").size(), 1u);
    // The "key" object has no ind_sel attribute, and -1 stands for its absence.
    EXPECT_EQ(xml.GetSimpleGroups().at(L"find")[0].ind_sel, -1);
    ASSERT_EQ(xml.GetComplexGroups().at(L"push").size(), 1u);
    EXPECT_EQ(xml.GetComplexGroups().at(L"push")[0].Kusok.size(), 2u);
    // Two pieces of "bad" lack num, hence two messages. The object is missing from the group,
    // which is why "push" above holds just "box".
    EXPECT_EQ(log.Count("prefix = push object = bad"), 2u);
    EXPECT_GE(log.Count("Empty name object. teg = push"), 1u);
    const std::wstring expected = TablesOf(xml);

    WriteBytes(kDatFile, TwinOf(xml));
    Remove(kXmlFile); // the twin alone must carry the scene
    // Set to 1 beforehand so that the 0 expected at the end can come only from reading the twin.
    mLevelsFromXml = 1;
    CCountingBack twin(&core);
    ASSERT_EQ(twin.ReadSceneLists(kScene), 1);
    EXPECT_EQ(TablesOf(twin), expected);
    EXPECT_EQ(twin.IsForceXml(), 0);
    EXPECT_EQ(mLevelsFromXml, 0);
}

TEST_F(SceneDescription, ABrokenTwinFallsBackToTheXmlForGood)
{
    Write(kXmlFile, kDescription);
    const std::wstring expected = XmlTables();
    std::vector<std::uint8_t> good;
    {
        // XmlTables removed the twin, so this scene also reads the XML, and the bytes made from it
        // describe the same tables as expected.
        CCountingBack xml(&core);
        xml.ReadSceneLists(kScene);
        good = TwinOf(xml);
    }

    // A twin starts with an 8-byte mark, a 32-bit entry count and the two file names as lines.
    // Here the mark and count are well formed and the first name is what must be refused.
    std::vector<std::uint8_t> longLine;
    {
        qelcore::ByteWriter w;
        w.WriteBytes("MRWTWIN1", 8);
        w.WriteU32(1);
        w.WriteUtf16Line(std::wstring(300, L'x')); // 300 units before the line feed
        w.WriteUtf16Line(L"Back_T.QELT");
        longLine = w.Bytes();
    }
    std::vector<std::uint8_t> countPastEnd;
    {
        qelcore::ByteWriter w;
        w.WriteBytes("MRWTWIN1", 8);
        // The count promises a million entries but one name pair follows, so the reader has to
        // notice that the data runs out.
        w.WriteU32(1000000);
        w.WriteUtf16Line(L"Back_T.QELM");
        w.WriteUtf16Line(L"Back_T.QELT");
        w.WriteUtf16Line(L"S_a");
        w.WriteUtf16Line(L"T_a");
        countPastEnd = w.Bytes();
    }
    // Each case breaks the twin at a different depth. The truncated one fails after the entries
    // were already readable, so comparing the whole tables also shows that nothing half-read from
    // the twin is mixed into the XML result.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"header under 8 bytes", {'M', 'R', 'W'}},
        {"truncated group part", std::vector<std::uint8_t>(good.begin(), good.end() - 6)},
        {"line of 300 units", longLine},
        {"count past the end", countPastEnd},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(kDatFile, c.bytes);
        // A new scene for each case, since the flag that forces XML stays with the scene that met
        // the broken twin.
        CCountingBack scene(&core);
        ASSERT_EQ(scene.ReadSceneLists(kScene), 1);
        EXPECT_EQ(TablesOf(scene), expected);
        EXPECT_EQ(scene.IsForceXml(), 1);

        // From now on the twin is not opened, even a good one with other content.
        Write("Data/Level/Other.xml", R"(<Level FileRender="O.QELM" FileTriangle="O.QELT"/>)");
        // This scene has other file names and no entries. Its twin, stored under kDatFile, is well
        // formed but would give tables different from expected, so the second read below would
        // reveal any use of it.
        CCountingBack other(&core);
        other.ReadSceneLists(L"Data\\Level\\Other.xml");
        WriteBytes(kDatFile, TwinOf(other));
        ASSERT_EQ(scene.ReadSceneLists(kScene), 1);
        EXPECT_EQ(TablesOf(scene), expected);
    }
}

// The table has two entries, so 0 and 1 are the valid indexes. "ok" stays; "far" (7), "sel"
// (ind_sel 9) and "neg" (-1) go. "p" loses its piece with index 5 and keeps the other. "gone" has
// one piece, whose index 2 is just past the end, and disappears with it.
TEST_F(SceneDescription, IndexesOutsideTheTableAreDroppedInBothForms)
{
    Write(kXmlFile, R"(<Level FileRender="B.QELM" FileTriangle="B.QELT">
      <RenderObject><Object NameModel="S_a"/><Object NameModel="S_b"/></RenderObject>
      <Info>
        <find><Object Name="ok" ind="1" ind_sel="0"/><Object Name="far" ind="7"/>
              <Object Name="sel" ind="0" ind_sel="9"/><Object Name="neg" ind="-1"/></find>
        <push><Object Name="p"><Kusok num="1" ind="0"/><Kusok num="2" ind="5"/></Object>
              <Object Name="gone"><Kusok num="1" ind="2"/></Object></push>
      </Info></Level>)");

    // The twin holds the same bad indexes, written as they stand.
    qelcore::ByteWriter w;
    // The bytes are written by hand in reading order: mark, entry count, names, simple groups,
    // complex groups. They must describe the same scene as the XML above, because both go through
    // the same checks below.
    w.WriteBytes("MRWTWIN1", 8);
    w.WriteU32(2);
    // The two file names come first, then a model and triangle line per entry. An empty line holds
    // the place of a missing triangle name; leaving it out would shift the names after it.
    for (const wchar_t* line : {L"B.QELM", L"B.QELT", L"S_a", L"", L"S_b", L""})
        w.WriteUtf16Line(line);
    w.WriteU32(1);
    w.WriteUtf16Line(L"find");
    w.WriteU32(4);
    // Each value pair is ind and ind_sel. The twin has no optional fields, so an absent ind_sel is
    // written as -1.
    const std::pair<const wchar_t*, std::pair<int, int>> simple[] = {
        {L"ok", {1, 0}}, {L"far", {7, -1}}, {L"sel", {0, 9}}, {L"neg", {-1, -1}}};
    for (const auto& [name, ind] : simple)
    {
        w.WriteUtf16Line(name);
        w.WriteI32(ind.first);
        w.WriteI32(ind.second);
    }
    w.WriteU32(1);
    w.WriteUtf16Line(L"push");
    w.WriteU32(2);
    w.WriteUtf16Line(L"p");
    w.WriteU32(2);
    // Three numbers per piece: num, ind, ind_sel. This gives piece 1 with index 0 and piece 2 with
    // index 5.
    for (int v : {1, 0, -1, 2, 5, -1})
        w.WriteI32(v);
    w.WriteUtf16Line(L"gone");
    w.WriteU32(1);
    for (int v : {1, 2, -1})
        w.WriteI32(v);

    for (bool fromTwin : {false, true})
    {
        SCOPED_TRACE(fromTwin ? "twin" : "xml");
        if (fromTwin)
            WriteBytes(kDatFile, w.Bytes());
        else
            Remove(kDatFile);
        CCountingBack scene(&core);
        // The name set here is the prefix expected in the log messages below, so it has to be set
        // before loading.
        scene.SetName(L"Back_T.xml");
        ASSERT_EQ(scene.LoadBack(kScene), 1);
        // Neither a missing twin nor bad indexes inside a readable one count as a broken twin, so
        // the scene is not switched to XML.
        EXPECT_EQ(scene.IsForceXml(), 0);
        ASSERT_EQ(scene.GetSimpleGroups().at(L"find").size(), 1u);
        EXPECT_EQ(scene.GetSimpleGroups().at(L"find")[0].Name, L"ok");
        ASSERT_EQ(scene.GetComplexGroups().at(L"push").size(), 1u);
        EXPECT_EQ(scene.GetComplexGroups().at(L"push")[0].Kusok.size(), 1u);
        EXPECT_GE(log.Count("Back_T.xml: find object far"), 1u);
        EXPECT_GE(log.Count("Back_T.xml: push object gone piece 1"), 1u);
        // After the drops the scene must still load and start with what is left.
        EXPECT_EQ(scene.Load(1), 1);
        EXPECT_EQ(scene.StartBack(1), 1);
    }
}

// Info holds a valid-looking group, but without a RenderObject list there are no entries it could
// point to. The read still reports success and leaves the groups empty.
TEST_F(SceneDescription, WithoutEntryListNothingElseIsRead)
{
    Write(kXmlFile, R"(<Level FileRender="B.QELM" FileTriangle="B.QELT">
      <Info><find><Object Name="x" ind="0"/></find></Info></Level>)");
    CCountingBack scene(&core);
    EXPECT_EQ(scene.ReadSceneLists(kScene), 1);
    EXPECT_TRUE(scene.GetObjects().empty());
    EXPECT_TRUE(scene.GetSimpleGroups().empty());
}

TEST_F(SceneDescription, XmlFailuresAreLoggedAndFailTheLoad)
{
    // One case per way the XML can fail: no file, a wrong root element, and either of the two file
    // attributes missing. The message is a part of the expected log text.
    const struct
    {
        const char* text; // null: no file
        const char* message;
    } cases[] = {
        {nullptr, "No find xml file Data\\Level\\Back_T.xml."},
        {"<Scene/>", "file xml Data\\Level\\Back_T.xml"},
        {R"(<Level FileTriangle="B.QELT"/>)", "No find attribute FileRender"},
        {R"(<Level FileRender="B.QELM"/>)", "No find attribute FileTriangle"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        if (c.text)
            Write(kXmlFile, c.text);
        else
            Remove(kXmlFile);
        CCountingBack scene(&core);
        EXPECT_EQ(scene.LoadBack(kScene), 0);
        EXPECT_GE(log.Count(c.message), 1u) << log.Text();
        // The general load message is expected in addition to the specific one.
        EXPECT_GE(log.Count("Load object for back"), 1u);
    }
}
