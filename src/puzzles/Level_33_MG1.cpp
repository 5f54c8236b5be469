/*
 * Builds the settings for one CPond from ten pairs of names and a row of constants; the behaviour
 * itself is in the base.
 */
#include "src/puzzles/Level_33_MG1.h"

#include <cstdio>

namespace
{
CPond::SParams Params()
{
    // Nine feathers, then the lily.
    std::vector<std::pair<std::wstring, std::wstring>> bobbers;
    for (int i = 1; i <= 9; ++i)
    {
        wchar_t model[32], hit[32];
        // The number is padded to two digits, so i = 3 gives A_Pero_03.
        std::swprintf(model, 32, L"A_Pero_%.2d", i);
        std::swprintf(hit, 32, L"T_Pero_%.2d", i);
        bobbers.emplace_back(model, hit);
    }
    // Added after the loop, so the lily is the last entry, at index 9, behind the feathers at 0 to
    // 8.
    bobbers.emplace_back(L"A_Liliya", L"T_Liliya");
    return {
        63,
        std::move(bobbers),
        -1.0f,
        0.03f,
        0.9f,
        0.8f,
        125.0f,
        5000.0f,
        0.3f,
        1,
        {{-345.0f, 302.0f, -320.0f, 9.0f},
         {-415.0f, -155.0f, -290.0f, 84.0f},
         {302.0f, 470.0f, -178.0f, 190.0f}},
        false,
        L"Back_33_MG1.QELP",
        L"P_B33MG1granica",
        L"Data\\Particles\\VH_B33MG_krugi",
        30,
        L"SF_B33MGMoneta%d",
        L"TSF_B33MGMoneta%d",
        L"S_Moneta_%.2d",
        nullptr,
        L"S_Kusok_02",
        L"B33MG1Completed",
        false,
        L"a_hide_all_b33mg1",
        false,
        L"a_Back_33_MG1_complete",
    };
}
} // namespace

CLevel_33_MG1::CLevel_33_MG1() : CPond(Params()) {}
