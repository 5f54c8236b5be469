#include "src/puzzles/SceneFactory.h"

#include "engine/base/StringUtil.h"
#include "src/logic/BaseEpisod.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "src/shell/EngineGlobals.h"

#include <new>

namespace
{
// The per-scene classes, by scene file name; none are registered yet.
struct SLevelEntry
{
    const wchar_t* file;
    CBaseLevel* (*create)();
};
struct SRegionEntry
{
    const wchar_t* file;
    CBaseRegion* (*create)();
};
constexpr SLevelEntry kLevels[] = {{nullptr, nullptr}};
constexpr SRegionEntry kRegions[] = {{nullptr, nullptr}};
} // namespace

CBaseLevel* CreateLevelByFile(std::wstring_view sceneFile)
{
    for (const SLevelEntry& e : kLevels)
    {
        if (e.file && qelcore::StrICmpAscii(sceneFile, e.file) == 0)
            return e.create();
    }
    return new (std::nothrow) CBaseLevel(mGameCore);
}

CBaseRegion* CreateRegionByFile(std::wstring_view sceneFile)
{
    for (const SRegionEntry& e : kRegions)
    {
        if (e.file && qelcore::StrICmpAscii(sceneFile, e.file) == 0)
            return e.create();
    }
    return new (std::nothrow) CBaseRegion(mGameCore);
}

CBaseEpisod* CreateEpisod(std::wstring_view)
{
    return new (std::nothrow) CBaseEpisod();
}
