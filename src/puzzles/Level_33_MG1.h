#pragma once
// The pond of Back_33_MG1: rubbish, feathers and a lily over ten coins.

#include "src/puzzles/Pond.h"

class CLevel_33_MG1 : public CPond
{
public:
    CLevel_33_MG1();
};
