/*
 * Starts SDL's video subsystem and the OpenGL library on first need and remembers both in
 * file-level flags, so that callers can ask again before each use at little cost. The current
 * window kept beside them is only a borrowed pointer, read by the display lookup.
 */
#include "engine/platform/SdlVideo.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace qelcore::platform
{
namespace
{
SDL_Window* gCurrentWindow = nullptr;
bool gInitFailureLogged = false;
bool gVideoHeld = false;
bool gGlLoaded = false;
} // namespace

bool EnsureVideo()
{
    // After an SDL_Quit by someone else our share is gone with everything else.
    if (gVideoHeld && SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
        gVideoHeld = true;
        // A newly started subsystem has not loaded the library through us, so the next
        // EnsureGlLibrary must load it again.
        gGlLoaded = false;
        return true;
    }
    if (!gInitFailureLogged)
    {
        gInitFailureLogged = true;
        QEL_LOG_ERROR(L"SDL video subsystem could not start: %S", SDL_GetError());
    }
    return false;
}

bool EnsureGlLibrary()
{
    if (!EnsureVideo())
    {
        return false;
    }
    if (!gGlLoaded)
    {
        if (SDL_GL_LoadLibrary(nullptr) != 0)
        {
            QEL_LOG_WARNING(L"OpenGL library could not be loaded: %S", SDL_GetError());
            return false;
        }
        gGlLoaded = true;
    }
    return true;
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
    // SDL answers a negative index on failure; the primary display stands in.
    return index < 0 ? 0 : index;
}
} // namespace qelcore::platform
