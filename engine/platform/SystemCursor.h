#pragma once
// The OS pointer over the game's window with the Windows display-counter semantics: the counter
// starts at 0, ShowCursor(true) adds one, ShowCursor(false) takes one away, and the pointer can be
// visible only while the counter is not negative. The input system adds the wanted flag
// (CInputSystem::SetVisibleSystemCursor); the pointer is shown when both allow it. Main thread only.

namespace qelcore::platform
{
// Answers the new counter and applies the visibility at once (as the Windows call does).
int ShowCursor(bool show);
// The counter is not negative.
bool IsCursorShowing();
int GetCursorCounter();

// The wanted flag of the input system; takes effect at the next apply.
void SetSystemCursorWanted(bool wanted);
// Shows or hides the OS pointer from the counter and the wanted flag (SDL_ShowCursor); nothing while
// SDL's video subsystem is not running.
void ApplySystemCursor();
} // namespace qelcore::platform
