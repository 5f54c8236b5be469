// The episode list and the episode files: the twin first, the XML fall-back, includes and their
// cycles, and what both forms make of the same episode.
#include "engine/base/ByteIO.h"
#include "engine/file/FileSystem.h"
#include "src/logic/Logic.h"
#include "src/playerdata/RecordText.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Everything an episode record holds, as bytes, so two records compare field by field.
std::vector<std::uint8_t> Dump(const SEpisodLogic& e)
{
    // Source file names are written too, so a binary file and an XML file give equal bytes only if
    // they also agree on where each scene came from. The bytes serve for comparison and are not
    // the format the loader reads.
    qelcore::ByteWriter w;
    playerdata::WriteDatLine(w, e.Name);
    playerdata::WriteDatLine(w, e.LogicInfo.EpisodName);
    w.WriteI32(e.LogicInfo.End);
    e.LogicInfo.Actions.Actions.WriteDat(w);
    for (const auto& [name, back] : e.LogicInfo.Backs)
    {
        playerdata::WriteDatLine(w, name);
        playerdata::WriteDatLine(w, back.SourceFile);
        w.WriteI32(back.End);
        w.WriteI32(back.Beg);
        for (const auto& [r, v] : back.RegionEnd)
        {
            playerdata::WriteDatLine(w, r);
            w.WriteI32(v);
        }
        for (const auto& [r, v] : back.RegionBeg)
        {
            playerdata::WriteDatLine(w, r);
            w.WriteI32(v);
        }
    }
    // The actions of a scene are kept apart from its Beg and End, in a table of their own with one
    // map for each region, so they need this second loop.
    for (const auto& [name, table] : e.LogicInfo.Actions.Backs)
    {
        playerdata::WriteDatLine(w, name);
        table.Actions.WriteDat(w);
        for (const auto& [r, map] : table.Regions)
        {
            playerdata::WriteDatLine(w, r);
            map.WriteDat(w);
        }
    }
    return w.Bytes();
}

// Line parameters are numbered from the name: Action(L"s", 2) holds lines for "s_0" and "s_1".
// With 0 lines and the default Ret of 1 the action has nothing to do, which the loaders treat
// differently.
SAction Action(const std::wstring& name, int lines, int ret = 1)
{
    SAction a;
    a.Name = name;
    a.Ret = ret;
    for (int i = 0; i < lines; ++i)
    {
        SActionLine l;
        l.verb = EActionName::Visible;
        l.object = EActionType::Obj;
        l.par1 = name + L"_" + std::to_wstring(i);
        a.Lines.push_back(l);
    }
    return a;
}

struct SDatScene
{
    std::wstring name;
    int beg = 0;
    int end = 0;
    std::vector<SAction> actions;
    // When false, the region count after the scene's actions is left out. This suits the last
    // scene only: in an earlier one the reader would take the bytes of the next scene for the
    // count.
    bool regionCount = true;
};

// A binary episode: header, name, End, one action group, the scenes.
std::vector<std::uint8_t> Dat(const std::wstring& name, int end, const std::vector<SAction>& own,
                              const std::vector<SDatScene>& scenes)
{
    // The writes must keep to the order in which the loader reads, since the fields carry no tags.
    // Counts stand before their lists, so a wrong count shifts everything after it.
    qelcore::ByteWriter w;
    w.WriteBytes("HEADER!!", 8);
    playerdata::WriteDatLine(w, name);
    w.WriteI32(end);
    w.WriteI32(1);
    playerdata::WriteDatLine(w, L"own.xml");
    w.WriteI32(static_cast<std::int32_t>(own.size()));
    for (const SAction& a : own)
        a.WriteDat(w);
    w.WriteI32(static_cast<std::int32_t>(scenes.size()));
    for (const SDatScene& s : scenes)
    {
        playerdata::WriteDatLine(w, L"scene.xml");
        // The length is given explicitly because the bytes are zeros, which would end an ordinary
        // string at once.
        w.WriteBytes("\0\0\0\0\0\0\0\0", 8);
        playerdata::WriteDatLine(w, s.name);
        w.WriteI32(s.beg);
        w.WriteI32(s.end);
        w.WriteI32(static_cast<std::int32_t>(s.actions.size()));
        for (const SAction& a : s.actions)
            a.WriteDat(w);
        if (s.regionCount)
            w.WriteI32(0);
    }
    return w.Bytes();
}

class EpisodFilesTest : public ::testing::Test
{
protected:
    // The folder must exist beforehand, as copy_file does not create directories.
    EpisodFilesTest() { fs::create_directories(mDir / "DataLoc" / "Episodes"); }

    void Write(const std::string& file, const std::string& text)
    {
        merrow::test::WriteDataFile(mDir / file, text);
    }
    void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes)
    {
        merrow::test::WriteDataFile(mDir / file, bytes);
    }
    void Episode(const std::string& file, const std::string& text)
    {
        Write("DataLoc/Episodes/" + file, text);
    }
    // The names are written as they stand, without checking for the files, so a test can list an
    // episode that does not exist.
    void List(std::initializer_list<const char*> files)
    {
        std::string xml = "<Logic><Episodes>";
        for (const char* f : files)
            xml += std::string("<Episode XML=\"") + f + "\"/>";
        Write("Data/Logic/logic.xml", xml + "</Episodes></Logic>");
    }
    // The path uses backslashes while the list is written with forward slashes; the file system
    // object maps both to the same file.
    bool Load() { return mLogic.LoadSadanies(L"Data\\Logic\\logic.xml"); }
    const SEpisodLogic* Get(const wchar_t* name)
    {
        // The record belongs to mLogic, and a new Load may replace it, so tests fetch the pointer
        // again after loading.
        auto it = mLogic.GetEpisodLogics().find(name);
        return it == mLogic.GetEpisodLogics().end() ? nullptr : it->second.get();
    }

    // The directory comes first because mFs is built from its path, and the log capture comes
    // before the objects whose messages it collects.
    merrow::test::TempDir mDir;
    merrow::test::CLogCapture mLog;
    qelfile::CFileSystem mFs{mDir.Str()};
    CLogic mLogic;
};

TEST_F(EpisodFilesTest, TheTwinAndItsXmlLoadToTheSameTables)
{
    const fs::path fixture = fs::path(MERROW_FIXTURES) / "logic" / "DataLoc" / "Episodes";
    for (const char* f : {"Ep_Full.xml", "Ep_Full_inc.xml", "Ep_Full.dat"})
        fs::copy_file(fixture / f, mDir / "DataLoc" / "Episodes" / f);
    List({"Ep_Full.xml"});
    ASSERT_TRUE(Load());
    EXPECT_EQ(mLog.Count("Episod Ep_Full loaded from DAT"), 1u);
    ASSERT_NE(Get(L"Ep_Full"), nullptr);
    // Turned into bytes before the second Load, since the record itself may not outlive it.
    const std::vector<std::uint8_t> fromDat = Dump(*Get(L"Ep_Full"));

    // With the binary twin gone the same list entry has to be read from XML, so both forms pass
    // through the same call and can be compared.
    fs::remove(mDir / "DataLoc" / "Episodes" / "Ep_Full.dat");
    ASSERT_TRUE(Load());
    EXPECT_EQ(mLog.Count("Episod Ep_Full loaded from XML"), 1u);
    const SEpisodLogic* e = Get(L"Ep_Full");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Dump(*e), fromDat);

    // What the files say, as read.
    const SLogicInfo& info = e->LogicInfo;
    EXPECT_EQ(info.EpisodName, L"Ep_Full");
    EXPECT_EQ(info.End, 4) << "an included End replaces the including file's";
    const SAction* a = nullptr;
    ASSERT_TRUE(info.Actions.FindAction(L"a_init", a));
    EXPECT_EQ(a->Lines.at(0).par1, L"Back_A") << "the including file's action came first";
    EXPECT_TRUE(info.Actions.FindAction(L"a_empty", a));
    EXPECT_TRUE(info.Actions.FindAction(L"a_inc", a));
    ASSERT_TRUE(info.Actions.FindAction(L"a_ref", a));
    EXPECT_EQ(a->Ref, 3);
    EXPECT_FLOAT_EQ(a->Lines.at(0).time2, 2.5f);
    const SBackLogic& backA = info.Backs.at(L"Back_A");
    EXPECT_EQ(backA.Beg, 1);
    EXPECT_EQ(backA.End, 3);
    EXPECT_EQ(backA.SourceFile, L"Ep_Full.xml");
    // Region 2 of Back_A has an End of 0 and no actions. It therefore appears among the region
    // ends but gets no action table, as the checks below show.
    EXPECT_EQ(backA.RegionEnd.at(L"Back_A_reg_2"), 0);
    EXPECT_EQ(info.Actions.Backs.at(L"Back_A").Regions.count(L"Back_A_reg_1"), 1u);
    EXPECT_EQ(info.Actions.Backs.at(L"Back_A").Regions.count(L"Back_A_reg_2"), 0u) << "no actions, no table";
    // The included file's scene wins over the including file's.
    EXPECT_EQ(info.Backs.at(L"Back_B").End, 2);
    EXPECT_EQ(info.Backs.at(L"Back_B").SourceFile, L"Ep_Full_inc.xml");
}

TEST_F(EpisodFilesTest, TheTwinComesFirstAndKeepsWhatItStores)
{
    // The twin's name is the part before the first dot: Ep1.v2.xml looks for Ep1.dat, not
    // Ep1.v2.dat.
    Episode("Ep1.v2.xml", R"(<E Name="Ep1"><Back Name="X"><Beg Value="5"/></Back>
                              <Actions><Action Name="empty"/></Actions></E>)");
    SAction empty = Action(L"empty", 0);
    WriteBytes("DataLoc/Episodes/Ep1.dat",
               Dat(L"Ep1", -3, {empty}, {{L"X", 5, 2, {Action(L"s", 1)}, false}}));
    List({"Ep1.v2.xml"});
    ASSERT_TRUE(Load());
    const SEpisodLogic* e = Get(L"Ep1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(mLog.Count("Episod Ep1 loaded from DAT"), 1u);
    // A negative End does not survive loading: the -3 in the file becomes 0.
    EXPECT_EQ(e->LogicInfo.End, 0);
    EXPECT_EQ(e->LogicInfo.Backs.at(L"X").Beg, 5);
    const SAction* a = nullptr;
    EXPECT_TRUE(e->LogicInfo.Actions.FindAction(L"empty", a)) << "a twin's action with nothing to run stays";
    EXPECT_TRUE(e->LogicInfo.Actions.FindBackAction(L"X", L"s", a));

    // The same episode from XML only.
    fs::remove(mDir / "DataLoc" / "Episodes" / "Ep1.dat");
    ASSERT_TRUE(Load());
    e = Get(L"Ep1");
    ASSERT_NE(e, nullptr);
    // The XML form limits what the twin keeps: the same Beg of 5 is read as 1, and the action
    // without lines is dropped. The twin is therefore not always interchangeable with its XML.
    EXPECT_EQ(e->LogicInfo.Backs.at(L"X").Beg, 1);
    EXPECT_FALSE(e->LogicInfo.Actions.FindAction(L"empty", a));
}

TEST_F(EpisodFilesTest, ABrokenTwinFallsBackToTheXml)
{
    // The scene is called FromDat here and FromXml in the XML file, so the name of the loaded
    // scene tells which file was used.
    const std::vector<std::uint8_t> whole = Dat(L"Ep1", 1, {}, {{L"FromDat", 0, 1, {Action(L"s", 2)}}});
    struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // Failure messages this case adds. A file shorter than its header is passed over without
        // one; a file that breaks off later is reported.
        std::size_t failMessages;
    } const cases[] = {
        {"shorter than its header", {1, 2, 3}, 0},
        {"cut inside a scene", std::vector<std::uint8_t>(whole.begin(), whole.end() - 30), 1},
        {"cut inside the name", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 11), 1},
    };
    Episode("Ep1.xml", R"(<E Name="Ep1"><Back Name="FromXml"/></E>)");
    List({"Ep1.xml"});
    std::size_t messages = 0;
    for (const auto& c : cases)
    {
        WriteBytes("DataLoc/Episodes/Ep1.dat", c.bytes);
        ASSERT_TRUE(Load()) << c.what;
        const SEpisodLogic* e = Get(L"Ep1");
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->LogicInfo.Backs.count(L"FromXml"), 1u) << c.what;
        EXPECT_EQ(e->LogicInfo.Backs.count(L"FromDat"), 0u) << c.what;
        // The log is not cleared between cases, so the expected number is a running total: 0, then
        // 1, then 2.
        messages += c.failMessages;
        EXPECT_EQ(mLog.Count("Fail to load objects from file DataLoc\\Episodes\\Ep1.dat"), messages)
            << c.what;
    }
}

TEST_F(EpisodFilesTest, ATwinMayEndRightAfterItsLastSceneActions)
{
    // Scene A has its region count and scene B, the last, ends without one. Ep1.xml is listed but
    // not written, so a failed read could not be hidden by falling back to it.
    WriteBytes("DataLoc/Episodes/Ep1.dat", Dat(L"Ep1", 1, {}, {{L"A", 1, 1, {}}, {L"B", 0, 1, {}, false}}));
    List({"Ep1.xml"});
    ASSERT_TRUE(Load());
    const SEpisodLogic* e = Get(L"Ep1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->LogicInfo.Backs.size(), 2u);
}

TEST_F(EpisodFilesTest, TheFirstOfTwoEpisodesOfANameStaysAndOneWithoutScenesIsDropped)
{
    Episode("One.xml", R"(<E Name="Same"><Back Name="First"/></E>)");
    Episode("Two.xml", R"(<E Name="Same"><Back Name="Second"/></E>)");
    Episode("Empty.xml", R"(<E Name="Empty"><Actions><Action Name="a" Ret="0"/></Actions></E>)");
    Episode("NoName.xml", R"(<E><Back Name="X"/></E>)");
    // Of five entries one episode remains: the second "Same" loses to the first, "Empty" has an
    // action but no scene, NoName.xml gives no name and Missing.xml does not exist.
    List({"One.xml", "Two.xml", "Empty.xml", "NoName.xml", "Missing.xml"});
    ASSERT_TRUE(Load());
    EXPECT_EQ(mLogic.GetEpisodLogics().size(), 1u);
    ASSERT_NE(Get(L"Same"), nullptr);
    EXPECT_EQ(Get(L"Same")->LogicInfo.Backs.count(L"First"), 1u);
    EXPECT_EQ(mLog.Count("Load episodes from file xml NoName.xml"), 1u);
    EXPECT_EQ(mLog.Count("Load episodes file DataLoc\\Episodes\\Missing.xml"), 1u);
    // A missing file is reported twice, once for the file and once for the list entry. NoName.xml
    // can be opened, so it only gets the second message.
    EXPECT_EQ(mLog.Count("Load episodes from file xml Missing.xml"), 1u);
}

TEST_F(EpisodFilesTest, IncludeCyclesAreReportedAndSkipped)
{
    // A -> B -> A, and C -> C (named in another letter case); each file's own scenes still count.
    Episode("A.xml", R"(<E Name="EpA"><Level File="B.xml"/><Back Name="FromA"/></E>)");
    Episode("B.xml", R"(<E><End Value="7"/><Level File="A.xml"/><Back Name="FromB"/></E>)");
    Episode("C.xml",
            R"(<E Name="EpC"><Level File="c.XML"/><Level File="Gone.xml"/><Back Name="FromC"/></E>)");
    List({"A.xml", "C.xml"});
    ASSERT_TRUE(Load());
    ASSERT_NE(Get(L"EpA"), nullptr);
    // FromA and FromB: skipping the include that closes the circle does not throw away the file
    // that holds it.
    EXPECT_EQ(Get(L"EpA")->LogicInfo.Backs.size(), 2u);
    // The 7 stands in B.xml, which is included, and reaches the episode even though B.xml also
    // closes the cycle.
    EXPECT_EQ(Get(L"EpA")->LogicInfo.End, 7);
    ASSERT_NE(Get(L"EpC"), nullptr);
    EXPECT_EQ(Get(L"EpC")->LogicInfo.Backs.size(), 1u);
    // One report for B.xml including A.xml and one for C.xml including itself, whose name matches
    // in spite of the letter case. Gone.xml is no cycle and is reported as a file that does not
    // load.
    EXPECT_EQ(mLog.Count("Include cycle in episode files"), 2u);
    EXPECT_EQ(mLog.Count("Load episodes file DataLoc\\Episodes\\Gone.xml"), 1u);
}

TEST_F(EpisodFilesTest, AListThatDoesNotLoadFailsAndOneWithoutEpisodesSucceeds)
{
    // No list has been written yet, so the file itself is missing, which is what makes loading
    // fail.
    EXPECT_FALSE(Load());
    EXPECT_EQ(mLog.Count("Load file xml Data\\Logic\\logic.xml info sadanies."), 1u);
    Write("Data/Logic/logic.xml", "<Other/>");
    EXPECT_TRUE(Load());
    // The Episode stands directly under Logic and not inside Episodes, so it is not picked up. The
    // load succeeds with nothing in it, and no file "x" is needed.
    Write("Data/Logic/logic.xml", "<Logic><Episode XML=\"x\"/></Logic>");
    EXPECT_TRUE(Load());
    EXPECT_TRUE(mLogic.GetEpisodLogics().empty());
}
} // namespace
