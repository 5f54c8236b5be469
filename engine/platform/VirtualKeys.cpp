#include "engine/platform/VirtualKeys.h"

#include "engine/platform/WinMessages.h"

namespace qelcore::platform
{
namespace
{
struct SKeyPair
{
    SDL_Keycode key;
    int vk;
};

constexpr SKeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},
    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_F1, VK_F1},
    {SDLK_F2, VK_F1 + 1},
    {SDLK_F3, VK_F1 + 2},
    {SDLK_F4, VK_F1 + 3},
    {SDLK_F5, VK_F1 + 4},
    {SDLK_F6, VK_F1 + 5},
    {SDLK_F7, VK_F1 + 6},
    {SDLK_F8, VK_F1 + 7},
    {SDLK_F9, VK_F1 + 8},
    {SDLK_F10, VK_F1 + 9},
    {SDLK_F11, VK_F1 + 10},
    {SDLK_F12, VK_F12},
};

int FromKeycode(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
    {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return '0' + (key - SDLK_0);
    }
    for (const SKeyPair& p : kNamedKeys)
    {
        if (p.key == key)
        {
            return p.vk;
        }
    }
    return 0;
}

// Only for keys whose key code the game has no code for.
int FromScancode(SDL_Keycode key, SDL_Scancode scan)
{
    // The digit row is 1..9 then 0 whatever the layout prints on it.
    if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9)
    {
        return '1' + (scan - SDL_SCANCODE_1);
    }
    if (scan == SDL_SCANCODE_0)
    {
        return '0';
    }
    // A letter key of a non-Latin layout reports a character beyond ASCII; a Latin layout's
    // punctuation on a letter position keeps having no code.
    const bool nonAsciiCharacter = key >= 0x80 && (key & SDLK_SCANCODE_MASK) == 0;
    if (nonAsciiCharacter && scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z)
    {
        return 'A' + (scan - SDL_SCANCODE_A);
    }
    return 0;
}
} // namespace

int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scan)
{
    const int vk = FromKeycode(key);
    return vk != 0 ? vk : FromScancode(key, scan);
}
} // namespace qelcore::platform
