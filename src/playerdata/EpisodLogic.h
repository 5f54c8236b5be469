#pragma once
// The definition of one episode as its files give it: the story logic keeps one per episode and copies
// its task state into the live record when the episode starts or resumes.

#include "src/playerdata/LogicInfo.h"

#include <string>

struct SEpisodLogic
{
    std::wstring Name;
    SLogicInfo LogicInfo;
};
