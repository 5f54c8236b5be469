// One full frame of a sample level on the null device: the level's fixed update and both drawing
// passes, with the scene loaded and started as an episode would.

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/scenes/BaseLevel.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{
void BM_SampleLevelFrame(benchmark::State& state, const wchar_t* scenePath, const wchar_t* sceneName)
{
    qelgame::SCoreOptions options;
    options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    options.nullRenderDevice = true;
    qelgame::CGameCore core(options);
    core.GetFileSystem()->SetRoot(std::string(MERROW_FIXTURES) + "/../../data/sample");
    qelcore::CRenderSystem& rs = *core.GetRender();
    qelcore::SDevInitParams params;
    params.first = 1;
    params.width = 1024;
    params.height = 768;
    params.format = 22;
    rs.Init(nullptr, params);
    rs.Set2DSizeInfo(1024, 768);
    rs.Set2DOrthoInfo(1024, 768);

    CBaseLevel level(&core);
    level.SetName(sceneName);
    if (!level.LoadBack(scenePath) || level.GetObjects().empty() || !level.Load(1))
    {
        state.SkipWithError("the sample level does not load");
        return;
    }
    level.StartBack(1);
    for (auto _ : state)
    {
        rs.Clear();
        rs.Begin();
        level.Update(1.0f / 60.0f, nullptr);
        level.Render();
        rs.End();
    }
    state.counters["entries"] = static_cast<double>(level.GetObjects().size());
}
BENCHMARK_CAPTURE(BM_SampleLevelFrame, Back_2, L"Data\\Level\\Back_2.xml", L"Back_2");
BENCHMARK_CAPTURE(BM_SampleLevelFrame, Back_1, L"Data\\Level\\Back_1.xml", L"Back_1");
} // namespace
