#pragma once
// One-shot puzzle sounds by name through the engine's sound system, and a sound a frame asks for
// while a condition holds that must be heard once, not every frame.

#include <string>

class CPuzzleSound
{
public:
    // Plays the named sound once (start 0, a single play). Nothing without a core.
    static void Play(const wchar_t* name);

    // Called with every name played, before the engine is asked (the tests' record of sounds).
    using Observer = void (*)(const std::wstring& name);
    static void SetObserver(Observer observer) { sObserver = observer; }

private:
    static Observer sObserver;
};
