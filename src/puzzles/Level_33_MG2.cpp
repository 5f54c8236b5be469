/*
 * Passes a fixed set of names and one flag to CSectorDisc and adds nothing else.
 */
#include "src/puzzles/Level_33_MG2.h"

namespace
{
const CSectorDisc::SNames kNames = {
    L"S_MG2Back33",
    L"B33MG2ActiveNow",
    L"B33MG2Completed",
    L"a_start_mg_b33mg2",
    L"B33_MG2",
    L"a_Back_33_MG2_complete",
    false,
};
} // namespace

CLevel_33_MG2::CLevel_33_MG2() : CSectorDisc(kNames) {}
