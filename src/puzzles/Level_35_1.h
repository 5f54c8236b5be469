#pragma once
// The snow storm of scene Back_35_1: the storm of CLevel_35 over this scene's effect and paths.

#include "src/puzzles/Level_35.h"

class CLevel_35_1 : public CLevel_35
{
public:
    CLevel_35_1();
};
