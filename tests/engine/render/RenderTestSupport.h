#pragma once
// Shared pieces of the render tests: the fixture file system, a log whose text a test can read,
// a hidden OpenGL window under SDL's offscreen driver, and pixel access.

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TempDir.h"

#include <SDL2/SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace merrow::test
{
// The render fixtures as the game root: model and texture names resolve beside each other.
inline std::string RenderFixtures()
{
    return std::string(MERROW_FIXTURES) + "/render";
}

// Opens log.html in a fresh folder for the life of the object.
class CLogCapture
{
public:
    CLogCapture() { qelcore::InitDebugSystem(mDir.Path().wstring().c_str(), L"log.html"); }
    ~CLogCapture() { qelcore::ShutdownDebugSystem(); }
    std::string Text() const
    {
        auto bytes = qelcore::platform::ReadFileBytes(qelcore::LogFilePath(qelcore::ELogChannel::Main));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    std::size_t Count(const std::string& needle) const
    {
        std::string t = Text();
        std::size_t n = 0;
        for (std::size_t p = t.find(needle); p != std::string::npos; p = t.find(needle, p + 1))
            ++n;
        return n;
    }

private:
    TempDir mDir;
};

// One hidden window with an OpenGL 3.3 core context for the whole test run; null (with the
// reason) when this machine cannot give one.
inline SDL_Window* SharedGLWindow(std::string& reason)
{
    static SDL_Window* window = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            failure = std::string("SDL video: ") + SDL_GetError();
        else
        {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            window = SDL_CreateWindow("render test", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!window)
                failure = std::string("no OpenGL window: ") + SDL_GetError();
            else
            {
                SDL_GLContext probe = SDL_GL_CreateContext(window);
                if (!probe)
                {
                    failure = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
                    SDL_DestroyWindow(window);
                    window = nullptr;
                }
                else
                    SDL_GL_DeleteContext(probe);
            }
        }
    }
    reason = failure;
    return window;
}

inline qelcore::SDevInitParams Params(int width, int height, int fullScreen = 0, int antialiasing = 0)
{
    qelcore::SDevInitParams p;
    p.first = 1;
    p.fullScreen = fullScreen;
    p.width = width;
    p.height = height;
    p.refreshRate = 60;
    p.format = 22;
    p.antialiasing = antialiasing;
    return p;
}

struct SPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // (r, g, b) of a pixel, top-left origin.
    std::vector<int> At(int x, int y) const
    {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

inline SPixels Grab(qelcore::CRenderSystem& rs)
{
    SPixels px;
    rs.ReadPixels(px.rgba, px.width, px.height);
    return px;
}
} // namespace merrow::test
