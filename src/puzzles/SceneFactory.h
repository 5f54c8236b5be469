#pragma once
// The scene factories: the level or region class registered for a scene file name (compared without
// regard to case, the whole name with its extension), else the plain base class; and the episode
// factory. Each answers null only when memory runs out.
//
// Every per-scene class has a row; a class not written yet stands as the plain base class behind its
// row until it lands (docs/puzzles.md).

#include <string_view>

class CBaseLevel;
class CBaseRegion;
class CBaseEpisod;

CBaseLevel* CreateLevelByFile(std::wstring_view sceneFile);
CBaseRegion* CreateRegionByFile(std::wstring_view sceneFile);
// The name is not used.
CBaseEpisod* CreateEpisod(std::wstring_view episodeName);

// The class name of the row a scene file name matches, null for any other name (the base class).
const wchar_t* LevelClassForFile(std::wstring_view sceneFile);
const wchar_t* RegionClassForFile(std::wstring_view sceneFile);
