/*
 * Keeps a show counter and a wanted flag and derives SDL's pointer visibility from both. Changes
 * made before SDL video runs are kept and take effect at a later ApplySystemCursor.
 */
#include "engine/platform/SystemCursor.h"

#include <SDL.h>

namespace qelcore::platform
{
namespace
{
int gCounter = 0;
bool gWanted = true;
} // namespace

int ShowCursor(bool show)
{
    gCounter += show ? 1 : -1;
    ApplySystemCursor();
    return gCounter;
}

bool IsCursorShowing()
{
    return gCounter >= 0;
}

int GetCursorCounter()
{
    return gCounter;
}

void SetSystemCursorWanted(bool wanted)
{
    gWanted = wanted;
}

void ApplySystemCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return;
    }
    SDL_ShowCursor(gWanted && gCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace qelcore::platform
