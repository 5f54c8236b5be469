/*
 * Fills one parameter record with names and numbers and passes it to the CPond base, which does
 * all the work.
 */
#include "src/puzzles/Level_32_MG1.h"

#include <cstdio>

namespace
{
CPond::SParams Params()
{
    // Eight leaf slots; the fourth and fifth stay empty.
    std::vector<std::pair<std::wstring, std::wstring>> leaves;
    for (int i = 1; i <= 8; ++i)
    {
        if (i == 4 || i == 5)
        {
            // An empty pair still takes up its slot, so leaf i is found at index i - 1: leaf 6
            // sits at index 5, not 3.
            leaves.emplace_back();
            continue;
        }
        wchar_t model[32], hit[32];
        std::swprintf(model, 32, L"A_List_%.2d", i);
        std::swprintf(hit, 32, L"T_List_%.2d", i);
        leaves.emplace_back(model, hit);
    }
    // The values are matched by position, so one added or dropped shifts the meaning of those
    // after it.
    return {
        57,
        std::move(leaves),
        25.0f,
        0.01f,
        0.965f,
        0.9f,
        250.0f,
        4900.0f,
        0.5f,
        2,
        {{-317.0f, 325.0f, -207.0f, 100.0f}},
        true,
        L"P_B32MG1granicy.QELP",
        L"P_B32MG1granicy",
        L"Data\\Particles\\VH_B32MG_krugpush",
        37,
        L"SF_B32Moneta%d",
        L"TSF_B32Moneta%d",
        L"S_MonetaPlace_%.2d",
        L"A_OtrajenieMonet_%.2d",
        nullptr,
        L"B32MG1Completed",
        true,
        L"a_show_all_b32mg1",
        true,
        L"a_Back_32_MG1_complete",
    };
}
} // namespace

CLevel_32_MG1::CLevel_32_MG1() : CPond(Params()) {}
