#pragma once
// The desktop wallpaper the extras offer. A wallpaper is set only when the game no longer covers the
// desktop in full screen, unless forced.

#include <string>

// Sets the image at path (a real path or one relative to the game root) as the desktop wallpaper;
// style 1 tiles, 2 centres, others stretch. False when no desktop took it (logged by the platform).
bool SetDesktopWallpaper(const std::wstring& path, int style, int force);
