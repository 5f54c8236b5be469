// The whole loading sequence on data/sample, headless on the null render device, beside what the
// libraries alone take for the sample's files of the same kinds: pugixml parsing every XML file,
// stb_image decoding every image, tinygltf parsing every model container, libvorbisfile decoding
// every Ogg file. The ratio (load / libraries) is the engine's and the game's own overhead; the goal
// is at most 1.5. The library side covers every file of those kinds in the sample, a little more
// than one load reads, so the ratio errs on the low side.

#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/render/GltfConfig.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/Game.h"
#include "src/shell/GameState.h"
#include "src/shell/ShellGlobals.h"
#include "tests/support/ShellStartUp.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each pass times one full load of the sample, then the four libraries decoding the sample's files
// from memory, and the totals become counters averaged per pass. The library side works on bytes
// read once and kept, while the load side goes through the engine with its own files and teardown.
// The load works through the global mGame, so two loads cannot overlap.
const fs::path kSample = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";

std::vector<std::uint8_t> ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string LowerExtension(const fs::path& p)
{
    std::string e = p.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e;
}

// The sample's files of one kind, read into memory once.
struct SFiles
{
    std::vector<std::vector<std::uint8_t>> xml, images, models, oggs;
};

const SFiles& SampleFiles()
{
    // Filled on the first call and kept until the program ends; later calls return the same bytes.
    static const SFiles files = []
    {
        SFiles f;
        for (const auto& e : fs::recursive_directory_iterator(kSample))
        {
            if (!e.is_regular_file())
                continue;
            const std::string ext = LowerExtension(e.path());
            if (ext == ".xml")
                f.xml.push_back(ReadBytes(e.path()));
            else if (ext == ".png" || ext == ".tga" || ext == ".jpg" || ext == ".bmp")
                f.images.push_back(ReadBytes(e.path()));
            else if (ext == ".qelm" || ext == ".qelt" || ext == ".qelp")
                f.models.push_back(ReadBytes(e.path()));
            else if (ext == ".ogg")
                f.oggs.push_back(ReadBytes(e.path()));
        }
        return f;
    }();
    return files;
}

// A read position over bytes owned elsewhere, which have to outlive it.
struct SMemory
{
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// Stands in for fread over memory. With 100 bytes left, a request for 4096 items of size 1 copies
// 100 and returns 100, and the next returns 0, the end. The position cannot pass the size, so the
// subtraction does not wrap.
std::size_t MemRead(void* dst, std::size_t size, std::size_t count, void* source)
{
    auto* m = static_cast<SMemory*>(source);
    const std::size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(dst, m->bytes->data() + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

// Reports success without decoding, so the model part is free of image work and parsing goes on.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                 void*)
{
    return true;
}

// Seconds the libraries take for every file of the sample of their kind.
double LibrarySeconds(double parts[4])
{
    const SFiles& f = SampleFiles();
    auto time = [](auto&& work)
    {
        const auto t0 = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    // The order of the parts is XML, images, models, Ogg; the counters at the end of the benchmark
    // rely on it.
    parts[0] = time(
        [&]
        {
            for (const auto& b : f.xml)
            {
                pugi::xml_document doc;
                benchmark::DoNotOptimize(doc.load_buffer(b.data(), b.size()));
            }
        });
    parts[1] = time(
        [&]
        {
            for (const auto& b : f.images)
            {
                int w = 0, h = 0, n = 0;
                // Asks for four channels whatever the file holds. A failed decode gives null,
                // which the free below accepts.
                stbi_uc* px = stbi_load_from_memory(b.data(), int(b.size()), &w, &h, &n, 4);
                benchmark::DoNotOptimize(px);
                stbi_image_free(px);
            }
        });
    parts[2] = time(
        [&]
        {
            for (const auto& b : f.models)
            {
                tinygltf::TinyGLTF loader;
                loader.SetImageLoader(&IgnoreImage, nullptr);
                tinygltf::Model model;
                std::string err, warn;
                // A binary container starts with the four bytes "glTF"; anything else is taken as
                // JSON text.
                if (b.size() >= 4 && std::memcmp(b.data(), "glTF", 4) == 0)
                    loader.LoadBinaryFromMemory(&model, &err, &warn, b.data(), unsigned(b.size()));
                else
                    loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(b.data()),
                                               unsigned(b.size()), "");
                benchmark::DoNotOptimize(model);
            }
        });
    parts[3] = time(
        [&]
        {
            // With no seek function the stream is decoded straight through from the start, and
            // with no close function the memory stays with its owner.
            const ov_callbacks callbacks{&MemRead, nullptr, nullptr, nullptr};
            std::vector<char> pcm(64 * 1024);
            for (const auto& b : f.oggs)
            {
                SMemory m{&b};
                OggVorbis_File vf;
                // A failed open leaves nothing to clear, so the file is passed over.
                if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) < 0)
                    continue;
                int section = 0;
                // Decodes to 16-bit signed little-endian samples, each read overwriting the last.
                // Zero is the end and a negative value an error; both stop the loop.
                while (ov_read(&vf, pcm.data(), int(pcm.size()), 0, 2, 1, &section) > 0)
                {
                }
                ov_clear(&vf);
            }
        });
    return parts[0] + parts[1] + parts[2] + parts[3];
}

// One start as the application makes it (files, texts, renderer, fonts, sound), then CGame's
// loading sequence; seconds.
double LoadSeconds(const fs::path& user)
{
    // Taken before the core is built and read again after it is gone, so the figure includes
    // teardown.
    const auto t0 = Clock::now();
    qelgame::SCoreOptions options;
    options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    options.nullRenderDevice = true;
    {
        qelgame::CGameCore core(options);
        merrow::test::StartShellOn(core, kSample, user);

        mGame = new CGame();
        // Start runs only if Init succeeded. A failure prints a message, and the time is still
        // returned and counted.
        if (!mGame->Init(&core) || !mGame->Start())
            std::fprintf(stderr, "the sample did not load\n");
        // The game is released and deleted, and the shell ended, while the core still exists; the
        // core goes at the closing brace.
        mGame->Release();
        delete mGame;
        mGame = nullptr;
        merrow::test::EndShellStartUp();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_SampleLoadVersusLibraries(benchmark::State& state)
{
    const fs::path user = fs::temp_directory_path() / ("merrow-bench-" + std::to_string(::getpid()));
    fs::create_directories(user);
    qelcore::InitDebugSystem(user.wstring().c_str(), L"log.html"); // the load's log lines go there
    // Reads the files now, so that the first timed pass does not pay for the disk.
    SampleFiles();
    double load = 0, libraries = 0, parts[4] = {}, sum[4] = {};
    // Load and libraries alternate within a pass, so a slow spell of the machine tends to touch
    // both sides.
    for (auto _ : state)
    {
        load += LoadSeconds(user);
        libraries += LibrarySeconds(parts);
        for (int i = 0; i < 4; ++i)
            sum[i] += parts[i];
    }
    qelcore::ShutdownDebugSystem();
    // After the log is shut down, as its file lies in this folder.
    fs::remove_all(user);
    // Over 5 passes, 1.5 s of loading and 1.0 s of libraries give 300 ms, 200 ms and a ratio of
    // 1.5.
    const double n = double(state.iterations());
    state.counters["load_ms"] = 1000 * load / n;
    state.counters["libs_ms"] = 1000 * libraries / n;
    state.counters["xml_ms"] = 1000 * sum[0] / n;
    state.counters["image_ms"] = 1000 * sum[1] / n;
    state.counters["gltf_ms"] = 1000 * sum[2] / n;
    state.counters["ogg_ms"] = 1000 * sum[3] / n;
    state.counters["ratio"] = libraries > 0 ? load / libraries : 0;
}
// The benchmark's own time covers both sides together; the load alone is in load_ms.
BENCHMARK(BM_SampleLoadVersusLibraries)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
