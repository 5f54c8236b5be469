// The scene factories: every row by its file name in any case, the names that fall back to the base
// classes, and the episode factory.
#include "src/puzzles/SceneFactory.h"

#include "src/logic/BaseEpisod.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>

namespace
{
using FactoryTest = merrow::test::PuzzleFixture;

// The string is taken by value, so the row's literal stays untouched. The whole name changes case,
// extension included: "Back_1.xml" becomes "BACK_1.XML" or "back_1.xml".
std::wstring Cased(std::wstring s, bool upper)
{
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(upper ? std::towupper(c) : std::towlower(c));
    return s;
}

// Both members point at string literals, so a row owns nothing and can be copied freely.
struct SRow
{
    const wchar_t* file;
    const wchar_t* cls;
};

// Spelling is irregular (Back_08_MG, Back_42MG1, Back_47_MG_2), and some names begin alike
// (Back_2, Back_2_MG, Back_2_Hog), so a class can't be picked by number or prefix. A row added
// here is covered by both the name test and the visit test.
const SRow kLevelRows[] = {
    {L"Back_1.xml", L"CLevel_1"},
    {L"Back_2_MG.xml", L"CLevel_2_MG"},
    {L"Back_2_Hog.xml", L"CLevel_2_Hog"},
    {L"Back_2.xml", L"CLevel_2"},
    {L"Back_4_MG2.xml", L"CLevel_4_MG2"},
    {L"Back_4_MG.xml", L"CLevel_4_MG"},
    {L"Back_5.xml", L"CLevel_5"},
    {L"Back_6.xml", L"CLevel_6"},
    {L"Back_7.xml", L"CLevel_7"},
    {L"Back_08_MG.xml", L"CLevel_08_MG"},
    {L"Back_9_MG.xml", L"CLevel_9_MG"},
    {L"Back_10_MG.xml", L"CLevel_10_MG"},
    {L"Back_10_Hog.xml", L"CLevel_10_Hog"},
    {L"Back_12_MG17.xml", L"CLevel_12_MG17"},
    {L"Back_14_MG.xml", L"CLevel_14_MG"},
    {L"Back_17_MG.xml", L"CLevel_17_MG"},
    {L"Back_18_MG9.xml", L"CLevel_18_MG9"},
    {L"Back_19.xml", L"CLevel_19"},
    {L"Back_24_MG11.xml", L"CLevel_24_MG11"},
    {L"Back_24_MG15.xml", L"CLevel_24_MG15"},
    {L"Back_25.xml", L"CLevel_25"},
    {L"Back_26_MG.xml", L"CLevel_26_MG"},
    {L"Back_26_MG2.xml", L"CLevel_26_MG2"},
    {L"Back_27_MG1.xml", L"CLevel_27_MG1"},
    {L"Back_28_MG1.xml", L"CLevel_28_MG1"},
    {L"Back_32_MG1.xml", L"CLevel_32_MG1"},
    {L"Back_32_MG2.xml", L"CLevel_32_MG2"},
    {L"Back_33_MG1.xml", L"CLevel_33_MG1"},
    {L"Back_33_MG2.xml", L"CLevel_33_MG2"},
    {L"Back_34.xml", L"CLevel_34"},
    {L"Back_35.xml", L"CLevel_35"},
    {L"Back_35_MG1.xml", L"CLevel_35_MG1"},
    {L"Back_35_1.xml", L"CLevel_35_1"},
    {L"Back_36_MG.xml", L"CLevel_36_MG"},
    {L"Back_37_Hog.xml", L"CLevel_37_Hog"},
    {L"Back_39_MG.xml", L"CLevel_39_MG"},
    {L"Back_41_MG25.xml", L"CLevel_41_MG25"},
    {L"Back_42MG1.xml", L"CLevel_42MG1"},
    {L"Back_47_MG_2.xml", L"CLevel_47_MG_2"},
    {L"Back_48_1.xml", L"CLevel_48_1"},
    {L"Back_50_MG1.xml", L"CLevel_50_MG1"},
    {L"Back_55_MG7.xml", L"CLevel_55_MG7"},
};

// The class name doesn't always follow from the file name: Back_2_1_reg_2.xml belongs to
// CRegion_2_2, with the middle 1 dropped.
const SRow kRegionRows[] = {
    {L"Back_1_reg_1.xml", L"CRegion_1_1"},   {L"Back_2_1_reg_2.xml", L"CRegion_2_2"},
    {L"Back_15_reg_4.xml", L"CRegion_15_4"}, {L"Back_30_reg_2.xml", L"CRegion_30_2"},
    {L"Back_35_reg_1.xml", L"CRegion_35_1"}, {L"Back_35_reg_2.xml", L"CRegion_35_2"},
    {L"Back_37_reg_1.xml", L"CRegion_37_1"}, {L"Back_45_reg_1.xml", L"CRegion_45_1"},
    {L"Back_55_reg_2.xml", L"CRegion_55_2"},
};
} // namespace

TEST_F(FactoryTest, EveryRowByItsFileNameInAnyCase)
{
    for (const SRow& row : kLevelRows)
    {
        for (const std::wstring& name :
             {std::wstring(row.file), Cased(row.file, true), Cased(row.file, false)})
        {
            const wchar_t* cls = LevelClassForFile(name);
            // The assertion has to come first, because building a std::wstring from a null pointer
            // in the next check is undefined.
            ASSERT_NE(cls, nullptr) << std::string(name.begin(), name.end());
            EXPECT_EQ(std::wstring(cls), row.cls);
            // The two lookups must not overlap: a level's name gives null from the region lookup,
            // and the second loop checks the reverse.
            EXPECT_EQ(RegionClassForFile(name), nullptr);
            std::unique_ptr<CBaseLevel> level(CreateLevelByFile(name));
            EXPECT_NE(level, nullptr);
        }
    }
    for (const SRow& row : kRegionRows)
    {
        for (const std::wstring& name :
             {std::wstring(row.file), Cased(row.file, true), Cased(row.file, false)})
        {
            const wchar_t* cls = RegionClassForFile(name);
            ASSERT_NE(cls, nullptr) << std::string(name.begin(), name.end());
            EXPECT_EQ(std::wstring(cls), row.cls);
            EXPECT_EQ(LevelClassForFile(name), nullptr);
            std::unique_ptr<CBaseRegion> region(CreateRegionByFile(name));
            EXPECT_NE(region, nullptr);
        }
    }
}

TEST_F(FactoryTest, OtherNamesGiveThePlainBaseClasses)
{
    // Each name misses in its own way: no extension, a folder in front, a leading space, a
    // trailing space, a number without a row, and nothing at all. Only case may differ from the
    // row.
    const wchar_t* levels[] = {L"Back_2_Hog",      L"Data\\Level\\Back_2_Hog.xml",
                               L" Back_2_Hog.xml", L"Back_2_Hog.xml ",
                               L"Back_3.xml",      L""};
    for (const wchar_t* name : levels)
    {
        EXPECT_EQ(LevelClassForFile(name), nullptr);
        std::unique_ptr<CBaseLevel> level(CreateLevelByFile(name));
        ASSERT_NE(level, nullptr);
        // typeid of the dereferenced pointer gives the object's real class, so a derived level
        // fails here where a dynamic_cast would let it through. A null pointer would throw
        // instead, hence the assertion above.
        EXPECT_EQ(typeid(*level), typeid(CBaseLevel));
    }
    // Back_2_reg_2.xml looks like the file of CRegion_2_2, but that row is Back_2_1_reg_2.xml, so
    // it falls back too.
    const wchar_t* regions[] = {L"Back_2_reg_2.xml", L"Back_1_reg_1", L"Regions/Back_1_reg_1.xml", L""};
    for (const wchar_t* name : regions)
    {
        EXPECT_EQ(RegionClassForFile(name), nullptr);
        std::unique_ptr<CBaseRegion> region(CreateRegionByFile(name));
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(typeid(*region), typeid(CBaseRegion));
    }
}

TEST_F(FactoryTest, EpisodesArePlainWhateverTheName)
{
    // Back_1.xml has a row among the levels, which must not influence the episode factory.
    for (const wchar_t* name : {L"", L"Ep_Main", L"Back_1.xml"})
    {
        std::unique_ptr<CBaseEpisod> episode(CreateEpisod(name));
        ASSERT_NE(episode, nullptr);
        EXPECT_EQ(typeid(*episode), typeid(CBaseEpisod));
    }
}

// Whatever class stands behind a row, a visit to a scene without any of its pieces runs its start,
// five seconds of frames under a moving and clicking pointer, the skip and its drawing without a
// fault, and leaving and returning does the same.
TEST_F(FactoryTest, EveryClassSurvivesAVisitToAnEmptyScene)
{
    // The lambda takes no scene and works through the fixture alone, so Adopt must have put the
    // scene in place before each call.
    auto visit = [this]
    {
        Start();
        for (int i = 0; i < 100; ++i)
        {
            // The path is the same in every run and stays within -300..299 by -200..199. At i =
            // 50, x is 350 - 300 = 50 and z is 650 % 400 - 200 = 50.
            MoveTo(static_cast<float>(i * 7 % 600 - 300), static_cast<float>(i * 13 % 400 - 200));
            // True on frames 0, 3, 6 and so on, false on the two after each, so every press is
            // released before the next.
            Button(i % 3 == 0);
            Frame(0.05f);
        }
        Draw();
        LeaveAndReturn();
        Frame(0.05f);
        Draw();
    };
    for (const SRow& row : kLevelRows)
    {
        // Copying wchar_t to char one by one works because the table's names are plain ASCII.
        const std::string file(row.file, row.file + std::wcslen(row.file));
        // Dropping four characters removes ".xml": WriteScene takes "Back_1", while Adopt takes
        // the full "Back_1.xml".
        WriteScene("Level", file.substr(0, file.size() - 4), {});
        // Ownership moves into Adopt; the reference is used again after visit() has left and
        // returned, so the object must live through that.
        auto& s = Adopt(std::unique_ptr<CBaseLevel>(CreateLevelByFile(row.file)), "Level", file);
        visit();
        // The second skip reaches a scene that was already skipped and then sent its start action
        // again.
        for (const wchar_t* action : {L"a_skip", L"a_back_start", L"a_skip"})
            s.RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1);
        Frame(0.05f);
    }
    for (const SRow& row : kRegionRows)
    {
        const std::string file(row.file, row.file + std::wcslen(row.file));
        WriteScene("Regions", file.substr(0, file.size() - 4), {});
        // The region is adopted directly, with no level opened around it.
        auto& s = Adopt(std::unique_ptr<CBaseRegion>(CreateRegionByFile(row.file)), "Regions", file);
        visit();
        for (const wchar_t* action : {L"a_skip", L"a_back_start", L"a_skip"})
            s.RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1);
        // One more frame lets the scene update after the actions; the loop itself checks no
        // values, only that everything runs through.
        Frame(0.05f);
    }
}
