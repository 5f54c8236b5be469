#pragma once
// The scene factories: the level or region class registered for a scene file name (compared without
// regard to case), else the plain base class; and the episode factory. Each answers null only when
// memory runs out.

#include <string_view>

class CBaseLevel;
class CBaseRegion;
class CBaseEpisod;

CBaseLevel* CreateLevelByFile(std::wstring_view sceneFile);
CBaseRegion* CreateRegionByFile(std::wstring_view sceneFile);
// The name is not used.
CBaseEpisod* CreateEpisod(std::wstring_view episodeName);
