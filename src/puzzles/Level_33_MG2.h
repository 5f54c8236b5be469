#pragma once
// The disc of eighteen sectors of Back_33_MG2.

#include "src/puzzles/SectorDisc.h"

class CLevel_33_MG2 : public CSectorDisc
{
public:
    CLevel_33_MG2();
};
