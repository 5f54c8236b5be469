// What loading costs: a well-filled profile written and read back, and a model container parsed.

#include "engine/base/ByteIO.h"
#include "engine/base/WideFormat.h"
#include "engine/render/ModelData.h"
#include "engine/render/ModelFile.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>

namespace
{
// Measures two in-memory conversions: a profile of 200 items and 200 counters turned into bytes
// and back, and a model container parsed from bytes. The input of both is made before the timed
// loop, so neither building the profile nor reading the disk is counted.
CUserProfile FilledProfile()
{
    CUserProfile p;
    p.Name = L"Bench";
    for (int i = 0; i < 200; ++i)
        p.Predmets.push_back({qelcore::FormatWideStr(L"item_%d", i), i});
    for (int i = 0; i < 200; ++i)
        p.Counters.try_emplace(qelcore::FormatWideStr(L"counter_%d", i), i);
    return p;
}

void BM_ProfileWriteRead(benchmark::State& state)
{
    const CUserProfile profile = FilledProfile();
    for (auto _ : state)
    {
        // The writer and the target profile are new in each pass, so bytes do not pile up and
        // reading starts from an empty profile. The figure covers both directions together.
        qelcore::ByteWriter w;
        CUserProfiles::WriteUser(profile, w);
        qelcore::ByteReader r(w.Bytes());
        CUserProfile back;
        benchmark::DoNotOptimize(CUserProfiles::ReadUser(back, r));
    }
}
BENCHMARK(BM_ProfileWriteRead);

void BM_ParseModelContainer(benchmark::State& state)
{
    std::ifstream in(std::string(MERROW_FIXTURES) + "/objects/scene.QELM", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    for (auto _ : state)
    {
        qelcore::SModelFile model;
        std::string error;
        // Keeps the compiler from dropping a parse whose result is not used.
        benchmark::DoNotOptimize(qelcore::ParseModelFile(bytes, L"scene.QELM", model, error));
    }
}
BENCHMARK(BM_ParseModelContainer);
} // namespace
