/*
 * Hands a fixed set of names and one flag to CSectorDisc and adds nothing else.
 */
#include "src/puzzles/Level_32_MG2.h"

namespace
{
const CSectorDisc::SNames kNames = {
    L"S_MG2Back32",
    L"B32MG2ActiveNow",
    L"B32MG2Completed",
    L"a_start_mg_b32mg2",
    L"B32_MG2",
    L"a_Back_32_MG2_complete",
    true,
};
} // namespace

CLevel_32_MG2::CLevel_32_MG2() : CSectorDisc(kNames) {}
