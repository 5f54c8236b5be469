#pragma once
// A sound asked for in every frame a condition holds: it plays in the first such frame and again
// only after a frame without the request.

#include <string>

class CSoundOnce
{
public:
    explicit CSoundOnce(std::wstring name) : mName(std::move(name)) {}

    // Once per frame with whether the condition holds; true in the frame the sound was played.
    bool Frame(bool wanted);
    void Reset() { mPlaying = false; }

private:
    std::wstring mName;
    bool mPlaying = false;
};
