#pragma once
// The disc of eighteen sectors of Back_32_MG2.

#include "src/puzzles/SectorDisc.h"

class CLevel_32_MG2 : public CSectorDisc
{
public:
    CLevel_32_MG2();
};
