/*
 * Runs CLevel_35 unchanged with two other data file names.
 */
#include "src/puzzles/Level_35_1.h"

CLevel_35_1::CLevel_35_1()
    : CLevel_35(L"Data\\Particles\\VH_B35_1_metel", L"Data\\Models\\Level\\Back_35_1.QELP")
{
}
