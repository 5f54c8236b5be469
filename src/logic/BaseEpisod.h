#pragma once
// A chapter of the story at run time: its scenes, action interpreter, conditions and modes. A
// stand-in until the story logic is built.

class CBaseEpisod
{
public:
    CBaseEpisod();
    virtual ~CBaseEpisod();
    CBaseEpisod(const CBaseEpisod&) = delete;
    CBaseEpisod& operator=(const CBaseEpisod&) = delete;

    // The episode's current mode (10: fading out before a clip).
    int GetMode() const { return mMode; }

    int mMode = 0;
};
