// What a frame of static models costs the engine on the null device (all CPU work, no GPU).

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
// Times Clear, Begin, one Render per object and End for a scene built once before the loop, so
// device start-up and model loading stay out of the figure. The argument is the number of objects,
// 100 or 1000, and they all load the same model.
void BM_NullFrameOfStaticModels(benchmark::State& state)
{
    qelgame::SCoreOptions options;
    options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    options.nullRenderDevice = true;
    qelgame::CGameCore core(options);
    core.GetFileSystem()->SetRoot(std::string(MERROW_FIXTURES) + "/objects");
    qelcore::CRenderSystem& rs = *core.GetRender();
    qelcore::SDevInitParams params;
    params.first = 1;
    params.width = 1024;
    params.height = 768;
    params.format = 22;
    rs.Init(nullptr, params);
    rs.Set2DSizeInfo(1024, 768);
    rs.Set2DOrthoInfo(1024, 768);

    // Declared after the core, so the objects are destroyed before the core they were given.
    std::vector<std::unique_ptr<qelgame::CStaticObject3D>> objects;
    for (int i = 0; i < state.range(0); ++i)
    {
        auto o = std::make_unique<qelgame::CStaticObject3D>(&core);
        o->LoadModel(L"scene.QELM", L"Grey", 8, nullptr);
        // Positions repeat every 100 objects: object 250 stands at x = 50, with 50 and 150.
        o->SetPositionX3D(static_cast<float>(i % 100));
        objects.push_back(std::move(o));
    }
    for (auto _ : state)
    {
        rs.Clear();
        rs.Begin();
        for (auto& o : objects)
            o->Render();
        rs.End();
    }
    // Makes the reported rate objects per second, comparable between the two sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NullFrameOfStaticModels)->Arg(100)->Arg(1000);
} // namespace
