// One full frame of a level on the null device: the level's fixed update and both drawing passes,
// with the scene loaded and started as an episode would. The sample levels when they are present,
// and a generated level of many entries.

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/scenes/BaseLevel.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{
void RunLevelFrames(benchmark::State& state, const std::string& root, const wchar_t* scenePath,
                    const wchar_t* sceneName)
{
    qelgame::SCoreOptions options;
    options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    options.nullRenderDevice = true;
    qelgame::CGameCore core(options);
    core.GetFileSystem()->SetRoot(root);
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
        state.SkipWithError("the level does not load");
        return;
    }
    level.StartBack(1);
    // Every fourth entry in the top pass, so both passes draw.
    for (std::size_t i = 0; i < level.GetObjects().size(); i += 4)
        level.TopRenderObj(level.GetObjects()[i].NameModel.c_str(), 1);
    for (auto _ : state)
    {
        rs.Clear();
        rs.Begin();
        level.Update(1.0f / 60.0f, nullptr);
        level.Render();
        rs.End();
    }
    state.counters["entries"] = static_cast<double>(level.GetObjects().size());
    state.counters["draws"] = static_cast<double>(rs.GetDrawRecords().size());
}

void BM_SampleLevelFrame(benchmark::State& state, const wchar_t* scenePath, const wchar_t* sceneName)
{
    RunLevelFrames(state, std::string(MERROW_FIXTURES) + "/../../data/sample", scenePath, sceneName);
}
BENCHMARK_CAPTURE(BM_SampleLevelFrame, Back_2, L"Data\\Level\\Back_2.xml", L"Back_2");
BENCHMARK_CAPTURE(BM_SampleLevelFrame, Back_1, L"Data\\Level\\Back_1.xml", L"Back_1");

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
    RunLevelFrames(state, root.string(), L"Data\\Level\\Back_G.xml", L"Back_G");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_GeneratedLevelFrame)->Arg(100)->Arg(500);
} // namespace
