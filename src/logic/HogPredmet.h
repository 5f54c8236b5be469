#pragma once
// A hidden-object item: the word the list shows for it and the text key it came from.

#include "engine/gui/TextInfo.h"

#include <string>

struct SHogPredmet
{
    std::wstring Text;
    qelgame::SInitInfoKeyText Key;
};
