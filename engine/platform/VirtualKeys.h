#pragma once
// Translation of SDL key events into the Windows virtual-key codes the game tests.

#include <SDL_keyboard.h>

namespace qelcore::platform
{
// The virtual-key code of a key, 0 when the game has no code for it. The key code decides first, so
// letters follow the keyboard layout as virtual keys do; a letter key of a non-Latin layout falls back
// to its position (scan code), and the digit row gives '0'-'9' on every layout, as on Windows. Both
// Shift, Ctrl and Alt keys give the generic codes 16, 17, 18; both Return keys give 13.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scan);
} // namespace qelcore::platform
