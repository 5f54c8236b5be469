// What one frame of a sample room costs on the null device: the level's update and both drawing
// passes, after the room was loaded and started as the story starts it (no episode, no panel).

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/render/RenderSetingsManager.h"
#include "engine/render/RenderSystem.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/AppConfig.h"

#include <benchmark/benchmark.h>

namespace
{
void RoomFrame(benchmark::State& state, const wchar_t* scene)
{
    qelgame::SCoreOptions options;
    options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    options.nullRenderDevice = true;
    qelgame::CGameCore core(options);
    core.GetFileSystem()->SetRoot(MERROW_SAMPLE);
    CAppConfig config;
    config.Load(L"DataLoc\\config.xml");
    config.InitFileSystem(core.GetFileSystem(), L"en");
    qelcore::CRenderSystem& rs = *core.GetRender();
    qelcore::SDevInitParams params;
    params.first = 1;
    params.width = 1024;
    params.height = 768;
    params.format = 22;
    rs.Init(nullptr, params);
    rs.Set2DSizeInfo(1024, 768);
    rs.Set2DOrthoInfo(1024, 768);
    rs.GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1);
    config.InitRenderSystem(&rs, L"en");
    core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml");

    CBaseLevel level(&core);
    if (!level.LoadBack(scene) || !level.Load(1))
    {
        state.SkipWithError("the room does not load");
        return;
    }
    level.StartBack(1);
    std::size_t draws = 0;
    for (auto _ : state)
    {
        rs.Clear();
        rs.Begin();
        level.Update(1.0f / 60.0f, nullptr);
        level.Render();
        rs.End();
        draws = rs.GetDrawRecords().size();
    }
    state.counters["draws"] = static_cast<double>(draws);
}

void BM_Back1Frame(benchmark::State& state)
{
    RoomFrame(state, L"Data\\Level\\Back_1.xml");
}
BENCHMARK(BM_Back1Frame);

void BM_Back2Frame(benchmark::State& state)
{
    RoomFrame(state, L"Data\\Level\\Back_2.xml");
}
BENCHMARK(BM_Back2Frame);
} // namespace
