#pragma once
// The pond of Back_32_MG1: rubbish and leaves over ten coins, places with reflections.

#include "src/puzzles/Pond.h"

class CLevel_32_MG1 : public CPond
{
public:
    CLevel_32_MG1();
};
