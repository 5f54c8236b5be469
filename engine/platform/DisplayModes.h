#pragma once
// The display modes offered to the game: the sizes the options menu lists and the start-up checks
// choose from. Full screen never changes the real mode (the game's size is drawn into an offscreen
// target stretched over the desktop), so every listed size works; the list only keeps the choice to
// sizes the display itself knows.

#include <vector>

namespace qelcore
{
// What the game asks for: the pixel format (22, recorded only), the bits per pixel, the smallest size
// and the full-screen flag (recorded only).
struct SFindModeParams
{
    int format = 22;
    int bits = 32;
    int minWidth = 800;
    int minHeight = 600;
    int fullScreen = 0;

    void PushFormat(int f) { format = f; }
};

// One size with every refresh rate the display offers for it, ascending.
struct SDisplayMode
{
    int width = 0;
    int height = 0;
    std::vector<int> refreshRates;
};

// Ascending by width, then height; one entry per size.
using DisplayModeList = std::vector<SDisplayMode>;

namespace platform
{
// A mode as the display reports it; refresh 0 means unknown.
struct SRawMode
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int bitsPerPixel = 0;
};

// The modes of the game window's display (the primary display before the window exists) with at
// least 24 bits per pixel and at least the minimum size, plus the desktop size; empty (logged) when
// SDL's video subsystem cannot start.
DisplayModeList FindMode(const SFindModeParams& params);
// The pure part of FindMode: merges sizes, sorts, takes an unknown refresh rate as 60.
DisplayModeList BuildModeList(const std::vector<SRawMode>& modes, const SFindModeParams& params,
                              const SRawMode& desktop);
// Frees the list. No display mode was ever changed, so nothing is restored.
void ReleaseMode(DisplayModeList& modes);
} // namespace platform
} // namespace qelcore
