// What one frame of a level costs on the null device: the level's update and both drawing passes,
// after the level was loaded and started as the story starts it (no episode, no panel). The sample
// rooms, its heaviest scene Back_25 (the most entries), and generated levels of many entries with
// every fourth entry in the top pass. The heaviest scene also on the real OpenGL device, offscreen
// (SDL's offscreen driver, whatever GL the machine gives: the software driver here), each frame
// finished before the next: frames per second.

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/render/RenderSetingsManager.h"
#include "engine/render/RenderSystem.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/AppConfig.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{
// sample: the root is the sample game, with its configuration, render settings and emitters.
// window: a window to draw on with OpenGL; null for the null device.
void LevelFrame(benchmark::State& state, const std::string& root, const wchar_t* scene, bool sample,
                bool topPass, SDL_Window* window = nullptr)
{
    qelgame::SCoreOptions options;
    options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    options.nullRenderDevice = window == nullptr;
    qelgame::CGameCore core(options);
    core.GetFileSystem()->SetRoot(root);
    CAppConfig config;
    if (sample)
    {
        config.Load(L"DataLoc\\config.xml");
        config.InitFileSystem(core.GetFileSystem(), L"en");
    }
    qelcore::CRenderSystem& rs = *core.GetRender();
    qelcore::SDevInitParams params;
    params.first = 1;
    params.width = 1024;
    params.height = 768;
    params.format = 22;
    if (window ? rs.InitOnSdlWindow(window, params) != 0 : rs.Init(nullptr, params) != 0)
    {
        state.SkipWithError("the render device did not start");
        return;
    }
    rs.Set2DSizeInfo(1024, 768);
    rs.Set2DOrthoInfo(1024, 768);
    if (sample)
    {
        rs.GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1);
        config.InitRenderSystem(&rs, L"en");
        core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml");
    }

    CBaseLevel level(&core);
    if (!level.LoadBack(scene) || level.GetObjects().empty() || !level.Load(1))
    {
        state.SkipWithError("the level does not load");
        return;
    }
    level.StartBack(1);
    if (topPass)
        for (std::size_t i = 0; i < level.GetObjects().size(); i += 4)
            level.TopRenderObj(level.GetObjects()[i].NameModel.c_str(), 1);
    // A software driver draws when it is flushed: each frame waits for its pixels.
    using FFinish = void (*)();
    const auto finish = window ? reinterpret_cast<FFinish>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
    std::size_t draws = 0;
    for (auto _ : state)
    {
        rs.Clear();
        rs.Begin();
        level.Update(1.0f / 60.0f, nullptr);
        level.Render();
        rs.End();
        if (finish)
            finish();
        draws = rs.GetDrawRecords().size();
    }
    state.counters["entries"] = static_cast<double>(level.GetObjects().size());
    if (!window) // the null device's records; the real one keeps none
        state.counters["draws"] = static_cast<double>(draws);
}

void BM_Back1Frame(benchmark::State& state)
{
    LevelFrame(state, MERROW_SAMPLE, L"Data\\Level\\Back_1.xml", true, false);
}
BENCHMARK(BM_Back1Frame);

void BM_Back2Frame(benchmark::State& state)
{
    LevelFrame(state, MERROW_SAMPLE, L"Data\\Level\\Back_2.xml", true, false);
}
BENCHMARK(BM_Back2Frame);

// The bonus hall, with the fire with sparks and glow, the plain flame and the rain.
void BM_Back10Frame(benchmark::State& state)
{
    LevelFrame(state, MERROW_SAMPLE, L"Data\\Level\\Back_10.xml", true, false);
}
BENCHMARK(BM_Back10Frame);

// The sample's scene of the most entries.
void BM_Back25Frame(benchmark::State& state)
{
    LevelFrame(state, MERROW_SAMPLE, L"Data\\Level\\Back_25.xml", true, false);
}
BENCHMARK(BM_Back25Frame);

void BM_Back25FrameOffscreenGl(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        state.SkipWithError(SDL_GetError());
    else
        LevelFrame(state, MERROW_SAMPLE, L"Data\\Level\\Back_25.xml", true, false, window);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// The driver draws on threads of its own: the wall clock is what counts.
BENCHMARK(BM_Back25FrameOffscreenGl)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// A level of n entries, each a one-triangle model with a hit model, written to a fresh folder.
void BM_GeneratedLevelFrame(benchmark::State& state)
{
    const auto root =
        std::filesystem::temp_directory_path() / ("merrow-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "Data" / "Level");
    std::string entries, nodes;
    for (int i = 0; i < state.range(0); ++i)
    {
        const std::string n = std::to_string(i);
        entries += "<Object NameModel=\"S_" + n + "\" TriangleModel=\"T_" + n + "\"/>";
        nodes += std::string(i ? "," : "") + "{\"name\":\"S_" + n + "\",\"mesh\":0,\"translation\":[" +
                 std::to_string(i % 100) + ",0," + std::to_string(i / 100) + "]}";
        nodes += ",{\"name\":\"T_" + n + "\",\"mesh\":0}";
    }
    std::ofstream(root / "Data" / "Level" / "Back_G.xml")
        << "<Level FileRender=\"Back_G.QELM\" FileTriangle=\"Back_G.QELM\"><RenderObject>" << entries
        << "</RenderObject></Level>";
    std::ofstream(root / "Back_G.QELM") << R"({"asset":{"version":"2.0"},"nodes":[)" << nodes
                                        << R"(],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[10,0,10]}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],
      "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAAAgQQAAAAAAAAAAAAAAAAAAAAAAACBB"}]})";
    LevelFrame(state, root.string(), L"Data\\Level\\Back_G.xml", false, true);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_GeneratedLevelFrame)->Arg(100)->Arg(500);
} // namespace
