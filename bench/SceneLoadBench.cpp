// What reading a scene description costs: the sample's Back_2 from its binary twin and from its XML.

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/AppConfig.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{
class CSceneReader : public CBaseBack
{
public:
    CSceneReader(qelgame::CGameCore* core, bool xmlOnly) : CBaseBack(core) { mForceXml = xmlOnly ? 1 : 0; }
};

qelgame::SCoreOptions Headless()
{
    qelgame::SCoreOptions options;
    options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    options.nullRenderDevice = true;
    return options;
}

void ReadBack2(benchmark::State& state, bool xmlOnly)
{
    qelgame::CGameCore core(Headless());
    core.GetFileSystem()->SetRoot(MERROW_SAMPLE);
    CAppConfig config;
    config.Load(L"DataLoc\\config.xml");
    config.InitFileSystem(core.GetFileSystem(), L"en");
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<CSceneReader>(&core, xmlOnly);
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene->ReadSceneLists(L"Data\\Level\\Back_2.xml"));
        state.PauseTiming();
        if (scene->GetObjects().empty() || scene->IsForceXml() != (xmlOnly ? 1 : 0))
            state.SkipWithError("Back_2 did not read as asked");
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_ReadBack2FromTwin(benchmark::State& state)
{
    ReadBack2(state, false);
}
BENCHMARK(BM_ReadBack2FromTwin);

void BM_ReadBack2FromXml(benchmark::State& state)
{
    ReadBack2(state, true);
}
BENCHMARK(BM_ReadBack2FromXml);
} // namespace
