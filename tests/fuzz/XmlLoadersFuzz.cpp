// libFuzzer target: every loader of the game's XML files, through one target. The first byte picks the
// loader, the rest is the file's text; it is written where that loader reads it, in a copy of the
// sample game the process set up once (so a loader that follows the file to others finds them), and
// the loader runs on it. Nothing may crash, hang or leak; a bad file is a logged error.
#include "engine/core/GameCore.h"
#include "engine/gui/DialogManager.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/MouseCursor.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/render/RenderSetingsManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/font/FontFiles.h"
#include "engine/sound/SoundList.h"
#include "engine/xml/TiXmlDocument.h"
#include "src/interface/DialogScript.h"
#include "src/interface/HintMenu.h"
#include "src/logic/Logic.h"
#include "src/objects/MaxAnimFile.h"
#include "src/playerdata/EpisodLogic.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/AppConfig.h"
#include "src/shell/LoadProgress.h"
#include "tests/fuzz/FuzzLog.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/ShellStartUp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Set once in LLVMFuzzerInitialize and fixed from then on. Under it, "game" is the copy the
// loaders read and "user" the folder for the player's data.
fs::path gRoot;
// Never destroyed: the engine's registries are statics that may go first at exit.
qelgame::CGameCore* gCore = nullptr;

// A level that reads its description from XML only, as after a failed twin.
class CXmlLevel : public CBaseLevel
{
public:
    explicit CXmlLevel(qelgame::CGameCore* core) : CBaseLevel(core) { mForceXml = 1; }
};

// One row per loader. run is called in both cases: a row with a file ignores the bytes and reads
// what was just written to disk, a row without one parses the bytes directly.
struct SLoader
{
    // Where the text goes, from the game root (empty: the loader takes the bytes themselves).
    const char* file;
    // A plain function pointer is enough because the lambdas capture nothing; their auto parameter
    // is deduced from this signature.
    void (*run)(const std::vector<std::uint8_t>& bytes);
};

// Asked for when a loader runs, not when the table is built, since gCore is still null at that
// point.
qelgame::CGameCore* Core()
{
    return gCore;
}

// The row is the first byte modulo the number of rows: with 28 rows, byte 30 picks row 2, the
// particle emitters. Inserting, moving or removing a row therefore changes which loader a saved
// input reaches. The path in file and the one inside run must name the same file, or the loader
// reads something other than the input.
const SLoader kLoaders[] = {
    {"DataLoc/Sounds/Sounds.xml",
     [](const auto&)
     {
         std::vector<qelsound::SSoundListEntry> entries;
         qelsound::ReadSoundList(L"DataLoc\\Sounds\\Sounds.xml", entries);
     }},
    {"Data/Particles/Fuzz.xml",
     [](const auto&)
     {
         // The effect is named without the ".xml" that the written file has, unlike the full paths
         // in the neighbouring rows.
         ParticleEngine::CParticleEffect effect(Core());
         effect.LoadEffect(L"Data\\Particles\\Fuzz", 0, nullptr, 0);
     }},
    {"Data/Particles/Emiters.xml",
     [](const auto&)
     {
         qelgame::CParticleEmiterStateManager states;
         states.Load(L"Data\\Particles\\Emiters.xml");
     }},
    {"DataLoc/En/Texts/Fuzz.xml",
     [](const auto&)
     {
         qelgame::CTextManager texts;
         texts.Load(L"DataLoc\\En\\Texts\\Fuzz.xml");
     }},
    {"Data/Cursors/Fuzz.xml",
     [](const auto&)
     {
         qelgame::CMouseCursor cursor(Core());
         cursor.Load(L"Data\\Cursors\\Fuzz.xml");
     }},
    {"",
     [](const auto& bytes)
     {
         qelcore::SFontMetrics metrics;
         qelcore::ParseFontMetrics(bytes, L"fuzz", metrics);
     }},
    {"",
     [](const auto& bytes)
     {
         qelcore::SFontEffect effect;
         qelcore::ParseFontEffect(bytes, L"fuzz", effect);
     }},
    {"Data/Interface/Fuzz.xml",
     [](const auto&)
     {
         qelgame::CGUIForm form(Core(), nullptr);
         form.Load(L"Data\\Interface\\Fuzz.xml", 3, nullptr);
     }},
    {"Data/Interface/FuzzDialogs.xml",
     [](const auto&)
     {
         qelgame::CDialogManager dialogs(Core());
         dialogs.Load(L"Data\\Interface\\FuzzDialogs.xml", 3);
     }},
    {"Data/Level/Fuzz.xml",
     [](const auto&)
     {
         CXmlLevel level(Core());
         level.ReadSceneLists(L"Data\\Level\\Fuzz.xml");
     }},
    {"Data/Level/Fuzz_anim.xml",
     [](const auto&)
     {
         // Animated objects need a level whose lists are already read, so the sample's Back_1.xml
         // supplies them and only the animation file is fuzzed. No row writes to Back_1.xml, so
         // earlier inputs leave it as it was copied.
         CXmlLevel level(Core());
         if (level.ReadSceneLists(L"Data\\Level\\Back_1.xml"))
             level.LoadAnimObjects(L"Data\\Level\\Fuzz_anim.xml", level.GetFileRender().c_str());
     }},
    {"Data/Level/Fuzz_path.xml",
     [](const auto&)
     {
         CXmlLevel level(Core());
         level.LoadPathObjects(L"Data\\Level\\Fuzz_path.xml");
     }},
    {"",
     [](const auto& bytes)
     {
         TiXmlDocument doc;
         // The parser takes a zero-terminated string, which the raw bytes are not. A zero byte
         // inside the input ends the parsed text there.
         const std::string text(bytes.begin(), bytes.end());
         doc.Parse(text.c_str());
         SMaxAnimTable table;
         // Four fixed vertices, so the XML is the only thing that varies between inputs.
         const std::vector<qelmath::Vec3<float>> vertices(4, qelmath::Vec3<float>{1.0f, 2.0f, 3.0f});
         ParseMaxAnimXml(doc.RootElement(), L"Door", vertices, table);
     }},
    {"Data/Roliki/Fuzz.xml",
     [](const auto&)
     {
         // Only the bare file name is passed here, while the text was written to Data/Roliki.
         CBaseRolik clip(Core());
         clip.LoadFromXML(L"Fuzz.xml", 0);
     }},
    {"Data/Interface/FuzzHint.xml",
     [](const auto&)
     {
         CHintMenu hint(Core());
         hint.Load(L"Data\\Interface\\FuzzHint.xml");
     }},
    {"Data/Dialogs/Fuzz.xml",
     [](const auto&)
     {
         CDialogScript dialog(Core());
         dialog.Load(L"Data\\Dialogs\\Fuzz.xml");
     }},
    {"Data/Interface/LoadProgress.xml",
     [](const auto&)
     {
         // Init takes no path, so the input has to overwrite the fixed file in the sample copy.
         // The same goes for the level, region, minigame and clip lists below.
         CLoadProgress progress;
         progress.Init();
     }},
    {"Data/Logic/FuzzSteps.xml", [](const auto&) { CLogic().LoadSteps(L"Data\\Logic\\FuzzSteps.xml"); }},
    {"Data/Level/Levels.xml", [](const auto&) { CLogic().LoadLevels(); }},
    {"Data/Regions/Regions.xml", [](const auto&) { CLogic().LoadRegions(); }},
    {"Data/MiniGame/MiniGames.xml", [](const auto&) { CLogic().LoadMiniGames(); }},
    {"Data/Roliki/Roliki.xml", [](const auto&) { CLogic().LoadRoliki(); }},
    {"Data/Logic/FuzzPredmets.xml",
     [](const auto&) { CLogic().LoadPredmets(L"Data\\Logic\\FuzzPredmets.xml"); }},
    {"Data/Logic/FuzzHog.xml", [](const auto&) { CLogic().LoadHogPredmets(L"Data\\Logic\\FuzzHog.xml"); }},
    {"Data/Logic/FuzzLogic.xml", [](const auto&) { CLogic().LoadSadanies(L"Data\\Logic\\FuzzLogic.xml"); }},
    {"DataLoc/Episodes/Fuzz.xml",
     [](const auto&)
     {
         SEpisodLogic episode;
         CLogic().LoadEpisodFromXml(L"Fuzz.xml", &episode, true);
     }},
    {"Data/FuzzSetings.xml", [](const auto&)
     { Core()->GetRender()->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\FuzzSetings.xml", 1); }},
    {"DataLoc/FuzzConfig.xml",
     [](const auto&)
     {
         CAppConfig config;
         config.Load(L"DataLoc\\FuzzConfig.xml");
     }},
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Comes first so that its exit handler is registered first. Exit handlers run in reverse
    // order, so the tree below is removed before the logs are shut down.
    merrow::fuzz::OpenLogs();
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps parallel fuzzing processes from writing into each other's tree.
    gRoot = fs::path(tmp && *tmp ? tmp : "/tmp") / ("merrow-fuzz-xml-" + std::to_string(::getpid()));
    // A tree may be left from an earlier process that had the same id and did not exit normally.
    fs::remove_all(gRoot);
    // Also creates gRoot itself, which the copy needs: it makes the "game" folder but not the
    // parents above it.
    fs::create_directories(gRoot / "user");
    fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", gRoot / "game", fs::copy_options::recursive);
    gCore = new qelgame::CGameCore(merrow::test::HeadlessCoreOptions());
    merrow::test::StartShellOn(*gCore, gRoot / "game", gRoot / "user");
    std::atexit(
        []
        {
            // The overload with an error code does not throw on a file system error; an exception
            // leaving an exit handler would end the process through std::terminate.
            std::error_code ignored;
            fs::remove_all(gRoot, ignored);
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    merrow::fuzz::KeepLogsSmall();
    // The loader's byte must exist before it is read. An input of one byte goes on and tests an
    // empty file.
    if (size < 1)
        return 0;
    const SLoader& loader = kLoaders[data[0] % std::size(kLoaders)];
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (*loader.file)
    {
        // The written file stays after the input. A later input for another loader may read it if
        // its file refers to it, so a result can depend on the inputs that ran before.
        const fs::path path = gRoot / "game" / loader.file;
        // The sample need not have a folder for every row, and opening the stream would not create
        // it.
        fs::create_directories(path.parent_path());
        // Truncated, so that a short input does not keep the tail of a longer one before it. The
        // stream closes at the end of this block, which puts the bytes in the file before the
        // loader opens it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    loader.run(bytes);
    return 0;
}
