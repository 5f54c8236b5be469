#pragma once
// A global ambient sound of an episode: it plays across scenes at the volume the scene being played
// gives it, fading between volumes.

#include <string>

struct SGlobalAmbient
{
    std::wstring Name;
    float Volume = 0.0f;
    float StartVolume = 0.0f;
    float TargetVolume = 0.0f;
    // 0..1 from StartVolume to TargetVolume.
    float Progress = 0.0f;
};
