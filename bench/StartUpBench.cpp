// Start-up to the main menu, in process: the application's start-up (files, texts, renderer, fonts,
// sound), CGame's loading sequence and the frames until the main menu stands; null render device,
// null audio, an empty user folder.

#include "engine/base/Log.h"
#include "engine/core/GameCore.h"
#include "src/shell/Game.h"
#include "src/shell/GameState.h"
#include "src/shell/ShellGlobals.h"
#include "tests/support/ShellStartUp.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Times a complete start five times, each with a new core, a new game and an emptied user folder.
// The clock runs from building the core to the last frame before the menu check; cleaning the
// folder, opening the log and the whole teardown happen while it is paused.
void BM_StartUpToMainMenu(benchmark::State& state)
{
    const fs::path user = fs::temp_directory_path() / ("merrow-bench-start-" + std::to_string(::getpid()));
    qelgame::SCoreOptions options;
    options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    options.nullRenderDevice = true;
    bool reached = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(user);
        fs::create_directories(user);
        qelcore::InitDebugSystem(user.wstring().c_str(), L"log.html");
        state.ResumeTiming();
        {
            qelgame::CGameCore core(options);
            merrow::test::StartShellOn(core, fs::path(MERROW_SAMPLE), user);
            mGame = new CGame();
            // Frames run only after a successful load; otherwise the state check below records the
            // failure.
            if (mGame->Init(&core) && mGame->Start())
                merrow::test::FramesToMainMenu(
                    [&]
                    {
                        mGame->Update(0.016f);
                        mGame->Render();
                    });
            // One pass that misses the menu keeps this false for the whole run.
            reached = reached && mGameState == GS_MAIN_MENU;
            // Paused before the release and until after the closing brace, so the core's
            // destruction is not counted either.
            state.PauseTiming();
            mGame->Release();
            delete mGame;
            mGame = nullptr;
            merrow::test::EndShellStartUp();
        }
        qelcore::ShutdownDebugSystem();
        state.ResumeTiming();
    }
    fs::remove_all(user);
    // Marks the result as an error, so a time for an unfinished start is not taken for a real one.
    if (!reached)
        state.SkipWithError("the main menu was not reached");
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
