#pragma once
// The form tests' world: a core over the test fixtures with a null render device (draws recorded),
// a 256 x 192 2D area on a back buffer of the same size (one world unit per pixel; window pixel
// (px, py) is world (px - 128, 96 - py)), the test pixel font registered as "Pixel", the test
// texts loaded, a detached input system fed with SDL events, and the cursor that reads it.

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <string>
#include <vector>

namespace merrow::test
{
inline qelgame::SCoreOptions GuiCoreOptions(bool nullRender)
{
    qelgame::SCoreOptions o;
    o.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    o.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    o.nullRenderDevice = nullRender;
    return o;
}

struct SGuiScene
{
    // nullRender false: the caller starts the OpenGL device itself (StartGL).
    explicit SGuiScene(bool nullRender = true) : core(GuiCoreOptions(nullRender)), cursor(&core)
    {
        core.GetFileSystem()->SetRoot(MERROW_FIXTURES);
        core.GetInput()->Init(nullptr);
        if (nullRender)
        {
            render().Init(nullptr, Params(256, 192));
            Area();
        }
    }
    // False when this machine gives no OpenGL context under the offscreen driver.
    bool StartGL()
    {
        if (core.GetWindow()->Init(L"gui", L"gui", 0, 256, 192, 0, nullptr, nullptr) < 0)
            return false;
        if (render().Init(core.GetWindow()->GetHandle(), Params(256, 192)) < 0)
            return false;
        Area();
        return true;
    }
    void Area()
    {
        render().Set2DSizeInfo(256, 192);
        render().Set2DOrthoInfo(256, 192);
        qelgame::CalculateInterfaceKoef(&core);
        render().AddResourceFont(L"Pixel", L"font/MerrowPixel.ttf", L"gui/Pixel.xml", L"en");
        core.GetTextManager()->Load(L"gui/Texts.xml");
        render().Begin();
    }

    qelcore::CRenderSystem& render() { return *core.GetRender(); }
    qelcore::CInputSystem& input() { return *core.GetInput(); }

    // Pointer to world (x, z); takes effect at the next Frame.
    void MoveTo(float x, float z)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = mPx = static_cast<int>(x + 128);
        e.motion.y = mPy = static_cast<int>(96 - z);
        input().HandleEvent(e);
    }
    void Button(bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = mPx;
        e.button.y = mPy;
        input().HandleEvent(e);
    }
    void Key(SDL_Keycode key, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        input().HandleEvent(e);
    }
    void Type(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        input().HandleEvent(e);
    }
    // Latches the input and places the cursor: what the main loop does before updating windows.
    void Latch()
    {
        input().Update();
        cursor.UpdatePosition();
    }
    // The draws since the last call.
    std::vector<qelcore::SDrawRecord> TakeDraws()
    {
        std::vector<qelcore::SDrawRecord> d = render().GetDrawRecords();
        render().Begin();
        return d;
    }

    int mPx = 0, mPy = 0;
    CLogCapture log;
    qelgame::CGameCore core;
    qelgame::CMouseCursor cursor;
};

// The first vertex colour (ARGB) of a draw.
inline std::uint32_t FirstColour(const qelcore::SDrawRecord& r)
{
    qelcore::SVertex v{};
    if (r.vertexBytes.size() >= sizeof(v))
        std::memcpy(&v, r.vertexBytes.data(), sizeof(v));
    return v.colour;
}
} // namespace merrow::test
