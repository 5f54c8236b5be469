#pragma once
// The two small records forms and the game use to name texts and fonts: a text by table and key
// (SInitInfoKeyText), a font by its description (SInitInfoFont, shared with the render system's
// font registry). Both live in memory only; texts are at most 99 units and always terminated.

#include "engine/render/font/InitInfoFont.h"

namespace qelgame
{
struct SInitInfoKeyText
{
    wchar_t table[100] = L""; // empty: the text manager's default table
    wchar_t key[100] = L"";
};
} // namespace qelgame
