#pragma once
// SDL's video subsystem for the platform layer's own queries (desktop size, display modes), which the
// game makes before its window exists, and the window those queries refer to.

struct SDL_Window;

namespace qelcore::platform
{
// Holds the video subsystem for the process life (started once, never given up, so that others
// quitting their share cannot take it away). False (logged once) when SDL cannot start it.
bool EnsureVideo();
// Loads the OpenGL library once for the process life. SDL otherwise unloads the driver with every
// destroyed GL window and loads it again with the next one (ReInit paths, tests), which costs time
// and loses what the driver keeps in memory. False (logged) when no GL library can be loaded.
bool EnsureGlLibrary();

// The game's window (set by CWindowSystem while its window exists), null otherwise.
void SetCurrentWindow(SDL_Window* window);
SDL_Window* GetCurrentWindow();
// The display of the current window, 0 (the primary display) without one.
int GetCurrentDisplayIndex();
} // namespace qelcore::platform
