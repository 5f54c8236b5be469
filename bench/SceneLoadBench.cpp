// What reading a scene description costs: from its binary twin against from its XML. The sample's
// Back_2 and its heaviest scene Back_25 (the most entries) as they ship, and generated scenes of growing size
// (the fixed cost of finding and opening a file is the same for both forms; the decoding is what the twin
// saves).

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/AppConfig.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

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

// One scene object reads the description again and again: a read replaces the tables of the last one.
void ReadScene(benchmark::State& state, qelgame::CGameCore& core, const wchar_t* scene, bool xmlOnly)
{
    CSceneReader reader(&core, xmlOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.ReadSceneLists(scene));
    if (reader.GetObjects().empty() || reader.IsForceXml() != (xmlOnly ? 1 : 0))
        state.SkipWithError("the scene did not read as asked");
}

void ReadSample(benchmark::State& state, const wchar_t* scene, bool xmlOnly)
{
    qelgame::CGameCore core(Headless());
    core.GetFileSystem()->SetRoot(MERROW_SAMPLE);
    CAppConfig config;
    config.Load(L"DataLoc\\config.xml");
    config.InitFileSystem(core.GetFileSystem(), L"en");
    ReadScene(state, core, scene, xmlOnly);
}

void BM_ReadBack2FromTwin(benchmark::State& state)
{
    ReadSample(state, L"Data\\Level\\Back_2.xml", false);
}
BENCHMARK(BM_ReadBack2FromTwin);

void BM_ReadBack2FromXml(benchmark::State& state)
{
    ReadSample(state, L"Data\\Level\\Back_2.xml", true);
}
BENCHMARK(BM_ReadBack2FromXml);

void BM_ReadBack25FromTwin(benchmark::State& state)
{
    ReadSample(state, L"Data\\Level\\Back_25.xml", false);
}
BENCHMARK(BM_ReadBack25FromTwin);

void BM_ReadBack25FromXml(benchmark::State& state)
{
    ReadSample(state, L"Data\\Level\\Back_25.xml", true);
}
BENCHMARK(BM_ReadBack25FromXml);

// The floor under both forms: finding the twin and reading its bytes, with nothing decoded.
void BM_ReadBack2TwinBytesOnly(benchmark::State& state)
{
    qelgame::CGameCore core(Headless());
    core.GetFileSystem()->SetRoot(MERROW_SAMPLE);
    CAppConfig config;
    config.Load(L"DataLoc\\config.xml");
    config.InitFileSystem(core.GetFileSystem(), L"en");
    qelfile::CFileSystem& files = *core.GetFileSystem();
    for (auto _ : state)
    {
        const auto file = files.Resolve(L"Data\\Level\\Back_2.dat", qelfile::CATEGORY_ALL, false);
        if (!file)
        {
            state.SkipWithError("no twin");
            return;
        }
        benchmark::DoNotOptimize(files.ReadResolved(*file));
    }
}
BENCHMARK(BM_ReadBack2TwinBytesOnly);

// A scene of n entries, half of them "find" objects and a tenth of them three-piece "hog" objects,
// with its twin made by the tools' writer.
fs::path MakeScene(int n)
{
    const fs::path root = fs::temp_directory_path() / ("merrow-bench-scene-" + std::to_string(n));
    fs::create_directories(root / "Data" / "Level");
    const fs::path xml = root / "Data" / "Level" / "Back_90.xml";
    std::ofstream out(xml);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Level FileRender=\"Back_90.QELM\" "
           "FileTriangle=\"Back_90.QELT\">\n  <RenderObject>\n";
    for (int i = 0; i < n; ++i)
        out << "    <Object NameModel=\"S_B90_object_" << i << "\" TriangleModel=\"T_B90_object_" << i
            << "\"/>\n";
    out << "  </RenderObject>\n  <Info>\n    <find>\n";
    for (int i = 0; i < n / 2; ++i)
        out << "      <Object Name=\"Thing_" << i << "\" ind=\"" << i << "\"/>\n";
    out << "    </find>\n    <hog>\n";
    for (int i = 0; i + 3 <= n / 10 * 3; i += 3)
        out << "      <Object Name=\"Set_" << i << "\"><Kusok num=\"1\" ind=\"" << i
            << "\"/><Kusok num=\"2\" ind=\"" << i + 1 << "\"/><Kusok num=\"3\" ind=\"" << i + 2
            << "\"/></Object>\n";
    out << "    </hog>\n  </Info>\n</Level>\n";
    out.close();
    const std::string cmd =
        "python3 \"" MERROW_SOURCE_DIR "/tools/make_scene_twin.py\" \"" + xml.string() + "\"";
    return std::system(cmd.c_str()) == 0 ? root : fs::path();
}

void ReadGenerated(benchmark::State& state, bool xmlOnly)
{
    const fs::path root = MakeScene(static_cast<int>(state.range(0)));
    if (root.empty())
    {
        state.SkipWithError("python3 tools/make_scene_twin.py did not run");
        return;
    }
    qelgame::CGameCore core(Headless());
    core.GetFileSystem()->SetRoot(root.string());
    ReadScene(state, core, L"Data\\Level\\Back_90.xml", xmlOnly);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadSceneFromTwin(benchmark::State& state)
{
    ReadGenerated(state, false);
}
BENCHMARK(BM_ReadSceneFromTwin)->Arg(100)->Arg(1000);

void BM_ReadSceneFromXml(benchmark::State& state)
{
    ReadGenerated(state, true);
}
BENCHMARK(BM_ReadSceneFromXml)->Arg(100)->Arg(1000);
} // namespace
