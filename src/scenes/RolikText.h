#pragma once
// One subtitle of a clip: its text (from table "Video" and its key) and when it shows, in seconds of
// play time, both bounds excluded.

#include "engine/gui/TextInfo.h"

#include <string>

struct SRolikText
{
    std::wstring Text;
    qelgame::SInitInfoKeyText Key;
    float Time1 = 0.0f;
    float Time2 = 0.0f;
};
