#include "engine/platform/SdlVideo.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace qelcore::platform
{
namespace
{
SDL_Window* gCurrentWindow = nullptr;
bool gInitFailureLogged = false;
} // namespace

bool EnsureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
        return true;
    }
    if (!gInitFailureLogged)
    {
        gInitFailureLogged = true;
        QEL_LOG_ERROR(L"SDL video subsystem could not start: %S", SDL_GetError());
    }
    return false;
}

void SetCurrentWindow(SDL_Window* window)
{
    gCurrentWindow = window;
}

SDL_Window* GetCurrentWindow()
{
    return gCurrentWindow;
}

int GetCurrentDisplayIndex()
{
    if (gCurrentWindow == nullptr)
    {
        return 0;
    }
    const int index = SDL_GetWindowDisplayIndex(gCurrentWindow);
    return index < 0 ? 0 : index;
}
} // namespace qelcore::platform
