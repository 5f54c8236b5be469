#pragma once
// SDL's video subsystem for the platform layer's own queries (desktop size, display modes), which the
// game makes before its window exists, and the window those queries refer to.

struct SDL_Window;

namespace qelcore::platform
{
// Starts the video subsystem when nothing has started it; it then stays up for the process life.
// False (logged once) when SDL cannot start it.
bool EnsureVideo();

// The game's window (set by CWindowSystem while its window exists), null otherwise.
void SetCurrentWindow(SDL_Window* window);
SDL_Window* GetCurrentWindow();
// The display of the current window, 0 (the primary display) without one.
int GetCurrentDisplayIndex();
} // namespace qelcore::platform
