// Damaged data files, one at a time: each load goes on with a logged complaint naming the file, never a
// crash and never a silent loss. Fixtures are written by the test from the committed good ones.
#include "engine/base/Log.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using merrow::test::ReadAll;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before anything loads it. An existing file is replaced.
void Write(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string Fixture(const char* name)
{
    return ReadAll(fs::path(MERROW_FIXTURES) / name);
}

// A valid container whose "extras" nest depth arrays.
std::string DeepGltf(int depth)
{
    // Depth counts only the brackets: DeepGltf(2) puts [[]] behind "extras", inside the two
    // enclosing objects.
    return R"({"asset": {"version": "2.0", "extras": )" + std::string(std::size_t(depth), '[') +
           std::string(std::size_t(depth), ']') + "}}";
}

// The same JSON as the chunk of a .glb.
std::string Glb(std::string json)
{
    // Chunks in a .glb are aligned to four bytes, and JSON is padded with blanks. This must come
    // first, because both lengths below include the padding.
    while (json.size() % 4 != 0)
        json += ' ';
    auto u32 = [](std::size_t v)
    {
        std::string s(4, '\0');
        // Lowest byte first: 12 becomes 0C 00 00 00.
        for (int i = 0; i < 4; ++i)
            s[std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The total covers a 12-byte file header, an 8-byte chunk header and the JSON, so 100 bytes of
    // JSON give 120.
    return "glTF" + u32(2) + u32(12 + 8 + json.size()) + u32(json.size()) + "JSON" + json;
}

// Keep is a fraction from 0 to 1: 0.6 of 1000 bytes leaves the first 600.
std::string Cut(std::string bytes, double keep)
{
    bytes.resize(std::size_t(double(bytes.size()) * keep));
    return bytes;
}

// The sound file cut keep bytes into its last Ogg page.
std::string CutOgg(std::size_t keep)
{
    const std::string whole = Fixture("sound/long8s.ogg");
    // Every Ogg page starts with "OggS", so the last match is the start of the last page. Keep 0
    // removes that page whole; 100 leaves its first 100 bytes.
    return whole.substr(0, whole.rfind("OggS") + keep);
}

enum class ELog
{
    Main,
    Sound
};

// One file to load and what must follow. A null complaint means that the load must add no
// complaint to the log at all.
struct SCase
{
    const char* what;
    const char* file; // written below the game root
    std::function<std::string()> bytes;
    bool loads; // what the load answers
    ELog log;
    const char* complaint; // in the log's row naming the file
};

// File names steer the test: the extension picks the loader, and "stream" in the name makes the
// sound a streamed one. The kept cases guard against checks that are too strict, such as 100
// nested arrays under the limit of 128. A sound that loses only its end still plays, whereas the
// one cut in half is refused.
const SCase kCases[] = {
    {"model nesting 5000 arrays", "deep.QELM", [] { return DeepGltf(5000); }, false, ELog::Main,
     "nests deeper than 128 levels"},
    {"binary model nesting 5000", "deep_bin.QELM", [] { return Glb(DeepGltf(5000)); }, false, ELog::Main,
     "nests deeper than 128 levels"},
    {"model nesting 100 (kept)", "fine.QELM", [] { return DeepGltf(100); }, true, ELog::Main, nullptr},
    {"font cut to 60%", "cut60.ttf", [] { return Cut(Fixture("font/MerrowPixel.ttf"), 0.6); }, false,
     ELog::Main, "is damaged"},
    {"font cut by 100 bytes", "cut100.ttf",
     []
     {
         std::string f = Fixture("font/MerrowPixel.ttf");
         return f.substr(0, f.size() - 100);
     },
     false, ELog::Main, "is damaged"},
    {"whole font (kept)", "whole.ttf", [] { return Fixture("font/MerrowPixel.ttf"); }, true, ELog::Main,
     nullptr},
    {"sound cut before its last page", "cut_page.ogg", [] { return CutOgg(0); }, true, ELog::Sound,
     "is cut short"},
    {"sound cut inside its last page", "cut_inside.ogg", [] { return CutOgg(100); }, true, ELog::Sound,
     "is cut short"},
    {"streamed sound cut inside its last page", "cut_stream.ogg", [] { return CutOgg(100); }, true,
     ELog::Sound, "is cut short"},
    {"sound cut in half", "cut_half.ogg", [] { return Cut(Fixture("sound/loop2s.ogg"), 0.5); }, false,
     ELog::Sound, "not an Ogg Vorbis stream"},
    {"whole sound (kept)", "whole.ogg", [] { return Fixture("sound/long8s.ogg"); }, true, ELog::Sound,
     nullptr},
};

// Loads the file the way the game does and answers whether it loaded.
bool Load(qelgame::CGameCore& core, const fs::path& root, const SCase& c)
{
    // Widens byte by byte, which is right only for the ASCII names used in the table.
    const std::wstring file(c.file, c.file + std::strlen(c.file));
    const std::string ext = fs::path(c.file).extension().string();
    // The comparison is case-sensitive, and any extension other than the two tested here goes to
    // the sound loader.
    if (ext == ".QELM")
        return core.GetRender()->GetModelFile(file.c_str()) != nullptr;
    if (ext == ".ttf")
    {
        // The font is registered together with a metrics file, so an intact one is supplied and
        // only the font itself can be at fault.
        Write(root / "Metrics.xml", Fixture("font/Sans24.xml"));
        return core.GetRender()->AddResourceFont(file.c_str(), file.c_str(), L"Metrics.xml", L"en") >= 0;
    }
    // The list is rewritten for each case and holds the single sound S, so the voice started below
    // can only come from the file under test.
    Write(root / "List.xml", std::string("<Sounds><Sound Name=\"S\" File=\"") + c.file + "\" Streamed=\"" +
                                 (std::strstr(c.file, "stream") ? "1" : "0") + "\"/></Sounds>");
    return core.GetSound()->LoadSoundList(L"List.xml") &&
           core.GetSound()->StartVoice(L"S", 0, 1, qelgame::CGameSoundSystem::ELoop::Never) != 0;
}
} // namespace

TEST(DamagedFiles, EachIsLoggedAndTheGameGoesOn)
{
    merrow::test::TempDir tmp;
    const fs::path root = tmp / "game";
    const std::wstring logs = tmp.Path().wstring();
    ASSERT_GE(qelcore::InitDebugSystem(logs.c_str(), L"log.html"), 0);
    ASSERT_GE(qelsound::InitDebugSystemSound(logs.c_str(), L"soundlog.html"), 0);
    {
        // The inner scope destroys the core before the log is shut down, so messages from its
        // teardown can still be logged.
        qelgame::CGameCore core(merrow::test::HeadlessCoreOptions());
        core.GetFileSystem()->SetRoot(root.string());
        core.GetSound()->Init(4);
        for (const SCase& c : kCases)
        {
            SCOPED_TRACE(c.what);
            Write(root / c.file, c.bytes());
            // Folder listings are kept between lookups; without this, a file written after the
            // first listing could be taken for absent.
            core.GetFileSystem()->InvalidateCache();
            const fs::path logFile = tmp / (c.log == ELog::Main ? "log.html" : "soundlog.html");
            // The log keeps growing, so its size is noted and only what this load adds is
            // examined.
            const std::size_t before = ReadAll(logFile).size();
            EXPECT_EQ(Load(core, root, c), c.loads);
            const std::string added = ReadAll(logFile).substr(before);
            if (c.complaint)
            {
                // On failure the added text is printed, which shows what was logged instead.
                EXPECT_NE(added.find(c.complaint), std::string::npos) << added;
                EXPECT_NE(added.find(c.file), std::string::npos) << added;
            }
            else
                EXPECT_TRUE(merrow::test::Complaints(added).empty()) << added;
        }
        core.GetSound()->Release();
    }
    qelcore::ShutdownDebugSystem();
}
