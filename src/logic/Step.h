#pragma once
// One step of the story list (Data\Logic\Steps.xml): what it opens and how.

#include <string>

struct SStep
{
    enum EKind
    {
        KIND_MAP = 0,
        KIND_LEVEL = 1,
        KIND_ROLIK = 2,
        KIND_MINI_GAME = 4
    };
    int kind = KIND_MAP;
    // The step's key, saved in the profile.
    std::wstring NameStep;
    std::wstring Name;
    // Of a level step: "InitEpisod" prepares the episode, "CalculateEpisod" runs it.
    std::wstring NameState;
    // The episode, clip or mini-game the step opens.
    std::wstring Value;
    std::wstring Value2;
};
