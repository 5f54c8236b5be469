/*
 * Turns the name of a scene file into a new scene object, or into the name of the class that
 * handles it. Two constant tables, one for levels and one for regions, pair each file with a class
 * name and a function that builds the class. All lookups go through FindRow; the create functions
 * fall back on the plain base class for a file without a row, while the name functions return null
 * for it. A new scene class needs its header here and a row in the right table.
 */
#include "src/puzzles/SceneFactory.h"

#include "engine/base/StringUtil.h"
#include "src/logic/BaseEpisod.h"
#include "src/puzzles/Level_08_MG.h"
#include "src/puzzles/Level_1.h"
#include "src/puzzles/Level_10_Hog.h"
#include "src/puzzles/Level_10_MG.h"
#include "src/puzzles/Level_12_MG17.h"
#include "src/puzzles/Level_14_MG.h"
#include "src/puzzles/Level_17_MG.h"
#include "src/puzzles/Level_18_MG9.h"
#include "src/puzzles/Level_19.h"
#include "src/puzzles/Level_2.h"
#include "src/puzzles/Level_24_MG11.h"
#include "src/puzzles/Level_24_MG15.h"
#include "src/puzzles/Level_27_MG1.h"
#include "src/puzzles/Level_25.h"
#include "src/puzzles/Level_28_MG1.h"
#include "src/puzzles/Level_26_MG.h"
#include "src/puzzles/Level_26_MG2.h"
#include "src/puzzles/Level_2_Hog.h"
#include "src/puzzles/Level_2_MG.h"
#include "src/puzzles/Level_32_MG1.h"
#include "src/puzzles/Level_32_MG2.h"
#include "src/puzzles/Level_33_MG1.h"
#include "src/puzzles/Level_33_MG2.h"
#include "src/puzzles/Level_34.h"
#include "src/puzzles/Level_35.h"
#include "src/puzzles/Level_35_1.h"
#include "src/puzzles/Level_35_MG1.h"
#include "src/puzzles/Level_36_MG.h"
#include "src/puzzles/Level_37_Hog.h"
#include "src/puzzles/Level_39_MG.h"
#include "src/puzzles/Level_41_MG25.h"
#include "src/puzzles/Level_42MG1.h"
#include "src/puzzles/Level_47_MG_2.h"
#include "src/puzzles/Level_48_1.h"
#include "src/puzzles/Level_4_MG.h"
#include "src/puzzles/Level_4_MG2.h"
#include "src/puzzles/Level_5.h"
#include "src/puzzles/Level_50_MG1.h"
#include "src/puzzles/Level_55_MG7.h"
#include "src/puzzles/Level_6.h"
#include "src/puzzles/Level_7.h"
#include "src/puzzles/Level_9_MG.h"
#include "src/puzzles/Region_15_4.h"
#include "src/puzzles/Region_1_1.h"
#include "src/puzzles/Region_2_2.h"
#include "src/puzzles/Region_30_2.h"
#include "src/puzzles/Region_35_1.h"
#include "src/puzzles/Region_35_2.h"
#include "src/puzzles/Region_37_1.h"
#include "src/puzzles/Region_45_1.h"
#include "src/puzzles/Region_55_2.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "src/shell/EngineGlobals.h"

#include <new>

namespace
{
// Gives every class the same plain function signature, so that its address fits in a table row. T
// needs a constructor without arguments and must convert to Base, or the row does not compile.
template <class Base, class T> Base* Make()
{
    // A failed allocation gives null instead of throwing, and that null goes straight through to
    // the caller of the create functions.
    return new (std::nothrow) T();
}

// A row whose class has not landed yet: the plain base class.
template <class Base> Base* MakeBase()
{
    // mGameCore is read when the scene is made, not when the tables are built, so it has to be set
    // before the first call.
    return new (std::nothrow) Base(mGameCore);
}

// Holds only pointers to literals and functions, so the tables can be constant and need no set-up
// at start.
template <class Base> struct SSceneRow
{
    const wchar_t* file;
    // Used for reporting only: the object is built by create, and nothing ties the two together,
    // so a changed row needs both edited.
    const wchar_t* className;
    // The base type is part of the signature, so a region's maker cannot end up in the level
    // table.
    Base* (*create)();
};

using SLevelRow = SSceneRow<CBaseLevel>;
using SRegionRow = SSceneRow<CBaseRegion>;

// The fallback makers have the same type as a row's create and are called when no row matches.
constexpr auto kPlainLevel = &MakeBase<CBaseLevel>;
constexpr auto kPlainRegion = &MakeBase<CBaseRegion>;

// Compared in this order; no two rows are equal ignoring case.
constexpr SLevelRow kLevels[] = {
    {L"Back_1.xml", L"CLevel_1", &Make<CBaseLevel, CLevel_1>},
    {L"Back_2_MG.xml", L"CLevel_2_MG", &Make<CBaseLevel, CLevel_2_MG>},
    {L"Back_2_Hog.xml", L"CLevel_2_Hog", &Make<CBaseLevel, CLevel_2_Hog>},
    {L"Back_2.xml", L"CLevel_2", &Make<CBaseLevel, CLevel_2>},
    {L"Back_4_MG2.xml", L"CLevel_4_MG2", &Make<CBaseLevel, CLevel_4_MG2>},
    {L"Back_4_MG.xml", L"CLevel_4_MG", &Make<CBaseLevel, CLevel_4_MG>},
    {L"Back_5.xml", L"CLevel_5", &Make<CBaseLevel, CLevel_5>},
    {L"Back_6.xml", L"CLevel_6", &Make<CBaseLevel, CLevel_6>},
    {L"Back_7.xml", L"CLevel_7", &Make<CBaseLevel, CLevel_7>},
    {L"Back_08_MG.xml", L"CLevel_08_MG", &Make<CBaseLevel, CLevel_08_MG>},
    {L"Back_9_MG.xml", L"CLevel_9_MG", &Make<CBaseLevel, CLevel_9_MG>},
    {L"Back_10_MG.xml", L"CLevel_10_MG", &Make<CBaseLevel, CLevel_10_MG>},
    {L"Back_10_Hog.xml", L"CLevel_10_Hog", &Make<CBaseLevel, CLevel_10_Hog>},
    {L"Back_12_MG17.xml", L"CLevel_12_MG17", &Make<CBaseLevel, CLevel_12_MG17>},
    {L"Back_14_MG.xml", L"CLevel_14_MG", &Make<CBaseLevel, CLevel_14_MG>},
    {L"Back_17_MG.xml", L"CLevel_17_MG", &Make<CBaseLevel, CLevel_17_MG>},
    {L"Back_18_MG9.xml", L"CLevel_18_MG9", &Make<CBaseLevel, CLevel_18_MG9>},
    {L"Back_19.xml", L"CLevel_19", &Make<CBaseLevel, CLevel_19>},
    {L"Back_24_MG11.xml", L"CLevel_24_MG11", &Make<CBaseLevel, CLevel_24_MG11>},
    {L"Back_24_MG15.xml", L"CLevel_24_MG15", &Make<CBaseLevel, CLevel_24_MG15>},
    {L"Back_25.xml", L"CLevel_25", &Make<CBaseLevel, CLevel_25>},
    {L"Back_26_MG.xml", L"CLevel_26_MG", &Make<CBaseLevel, CLevel_26_MG>},
    {L"Back_26_MG2.xml", L"CLevel_26_MG2", &Make<CBaseLevel, CLevel_26_MG2>},
    {L"Back_27_MG1.xml", L"CLevel_27_MG1", Make<CBaseLevel, CLevel_27_MG1>},
    {L"Back_28_MG1.xml", L"CLevel_28_MG1", &Make<CBaseLevel, CLevel_28_MG1>},
    {L"Back_32_MG1.xml", L"CLevel_32_MG1", &Make<CBaseLevel, CLevel_32_MG1>},
    {L"Back_32_MG2.xml", L"CLevel_32_MG2", &Make<CBaseLevel, CLevel_32_MG2>},
    {L"Back_33_MG1.xml", L"CLevel_33_MG1", &Make<CBaseLevel, CLevel_33_MG1>},
    {L"Back_33_MG2.xml", L"CLevel_33_MG2", &Make<CBaseLevel, CLevel_33_MG2>},
    {L"Back_34.xml", L"CLevel_34", &Make<CBaseLevel, CLevel_34>},
    {L"Back_35.xml", L"CLevel_35", &Make<CBaseLevel, CLevel_35>},
    {L"Back_35_MG1.xml", L"CLevel_35_MG1", &Make<CBaseLevel, CLevel_35_MG1>},
    {L"Back_35_1.xml", L"CLevel_35_1", &Make<CBaseLevel, CLevel_35_1>},
    {L"Back_36_MG.xml", L"CLevel_36_MG", &Make<CBaseLevel, CLevel_36_MG>},
    {L"Back_37_Hog.xml", L"CLevel_37_Hog", &Make<CBaseLevel, CLevel_37_Hog>},
    {L"Back_39_MG.xml", L"CLevel_39_MG", &Make<CBaseLevel, CLevel_39_MG>},
    {L"Back_41_MG25.xml", L"CLevel_41_MG25", &Make<CBaseLevel, CLevel_41_MG25>},
    {L"Back_42MG1.xml", L"CLevel_42MG1", &Make<CBaseLevel, CLevel_42MG1>},
    {L"Back_47_MG_2.xml", L"CLevel_47_MG_2", &Make<CBaseLevel, CLevel_47_MG_2>},
    {L"Back_48_1.xml", L"CLevel_48_1", &Make<CBaseLevel, CLevel_48_1>},
    {L"Back_50_MG1.xml", L"CLevel_50_MG1", Make<CBaseLevel, CLevel_50_MG1>},
    {L"Back_55_MG7.xml", L"CLevel_55_MG7", &Make<CBaseLevel, CLevel_55_MG7>},
};

// The class names come from this table, not from the file names ("Back_2_1_reg_2.xml").
constexpr SRegionRow kRegions[] = {
    {L"Back_1_reg_1.xml", L"CRegion_1_1", &Make<CBaseRegion, CRegion_1_1>},
    {L"Back_2_1_reg_2.xml", L"CRegion_2_2", &Make<CBaseRegion, CRegion_2_2>},
    {L"Back_15_reg_4.xml", L"CRegion_15_4", &Make<CBaseRegion, CRegion_15_4>},
    {L"Back_30_reg_2.xml", L"CRegion_30_2", &Make<CBaseRegion, CRegion_30_2>},
    {L"Back_35_reg_1.xml", L"CRegion_35_1", &Make<CBaseRegion, CRegion_35_1>},
    {L"Back_35_reg_2.xml", L"CRegion_35_2", &Make<CBaseRegion, CRegion_35_2>},
    {L"Back_37_reg_1.xml", L"CRegion_37_1", &Make<CBaseRegion, CRegion_37_1>},
    {L"Back_45_reg_1.xml", L"CRegion_45_1", &Make<CBaseRegion, CRegion_45_1>},
    {L"Back_55_reg_2.xml", L"CRegion_55_2", &Make<CBaseRegion, CRegion_55_2>},
};

// Goes through the rows from the top and returns the first match, or null. The array is taken by
// reference, so its length comes from the type and a new row needs no count changed. The result
// points into the constant table and stays valid for the whole run.
template <class Row, std::size_t N> const Row* FindRow(const Row (&rows)[N], std::wstring_view file)
{
    for (const Row& row : rows)
    {
        // The whole name has to match, apart from ASCII case: back_2.XML finds the row of
        // Back_2.xml, but never that of Back_2_MG.xml. A name with a folder in front matches
        // nothing.
        if (qelcore::StrICmpAscii(file, row.file) == 0)
            return &row;
    }
    return nullptr;
}
} // namespace

// The object comes from new and is handed over as a raw pointer, so the caller has to see to its
// release.
CBaseLevel* CreateLevelByFile(std::wstring_view sceneFile)
{
    const SLevelRow* row = FindRow(kLevels, sceneFile);
    // An unknown file is no error here and gives a plain level. A null result therefore means that
    // the allocation failed, not that the name was missing.
    return row ? row->create() : kPlainLevel();
}

// Searches the region table only. Back_35_reg_1.xml gives a CRegion_35_1, whereas Back_35_1.xml is
// a level's file and would give a plain region here.
CBaseRegion* CreateRegionByFile(std::wstring_view sceneFile)
{
    const SRegionRow* row = FindRow(kRegions, sceneFile);
    return row ? row->create() : kPlainRegion();
}

// The name is ignored: every episode is the same base class, newly made on each call, and null if
// the allocation fails.
CBaseEpisod* CreateEpisod(std::wstring_view)
{
    return new (std::nothrow) CBaseEpisod();
}

// Builds nothing, so it can be asked at any time, even before mGameCore is set. The text is a
// literal from the table and must not be freed.
const wchar_t* LevelClassForFile(std::wstring_view sceneFile)
{
    const SLevelRow* row = FindRow(kLevels, sceneFile);
    // Null tells the caller that the file has no class of its own, although CreateLevelByFile
    // would still make a plain level for it.
    return row ? row->className : nullptr;
}

// The answer can differ from what the file name suggests: Back_2_1_reg_2.xml gives CRegion_2_2.
// For a file outside the region table, a level's included, it is null.
const wchar_t* RegionClassForFile(std::wstring_view sceneFile)
{
    const SRegionRow* row = FindRow(kRegions, sceneFile);
    return row ? row->className : nullptr;
}
