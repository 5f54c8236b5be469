// Numbers damaged one at a time in copies of the sample's files (and in small generated game.ini,
// profile and form files), each read by the game's own reader: the reader takes the default (or the
// nearest end of the range where the reader clamps), logs exactly one warning naming the file and the
// key, and nothing is lost.
#include "engine/base/ByteIO.h"
#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/GUIForm.h"
#include "engine/particles/EmiterTemplate.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundList.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppConfig.h"
#include "src/shell/Game.h"
#include "src/shell/IniFile.h"
#include "src/shell/ProgressTracker.h"
#include "src/shell/ShellGlobals.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kSample = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";

// The readers' world: one core on the null render device, its file system rooted at the case's folder.
struct SWorld
{
    // The render device is initialised once here, with a null window, before a case loads
    // settings, templates or forms through the core.
    SWorld() : core(merrow::test::HeadlessCoreOptions())
    {
        qelcore::SDevInitParams p{};
        p.first = 1;
        p.width = 1024;
        p.height = 768;
        p.format = 22;
        core.GetRender()->Init(nullptr, p);
    }
    qelgame::CGameCore core;
    // Set anew for each case; reader functions that need a real folder, not a path below the file
    // system's root, take it from here.
    fs::path root;
};

// A form with one flat image; the damage replaces one of its attributes.
const char* const kForm =
    R"(<Form Name="Damaged"><Image Name="I" Color="0xFF000000" Width="10" Height="10" X="5" Alpha="0.5"/></Form>)";
// The test recognises the form cases by comparing SCase::file with this pointer, so their rows
// must use this constant and not a literal with the same text.
const char* const kFormFile = "Data/Interface/Damaged.xml";

// game.ini with the three volumes.
const char* const kIni = "[Game]\nSoundVolume=0.5\nMusikVolume=0.5\nEffectVolume=0.5\n";

// Offsets of the profile fields the cases damage (docs/playerdata.md), in a profile with one saved
// object: scene "Back_1" (a 60-byte name), its own store with "door" (a 128-byte record) and no
// regions, 196 bytes that move everything after the scene list.
constexpr std::size_t kScene = 196;
// The sums come to 1244 for kDoorY, 1484 for kDifficulty, 1512 for kHintTimer and 1544 for
// kMusicFadeVolume. The last three carry kScene because their fields follow the scene list; the
// volumes lie before it and do not.
constexpr std::size_t kSoundVolume = 732, kEffectVolume = 736, kMusikVolume = 740,
                      kDoorY = 1056 + 4 + 60 + 4 + 120, kDifficulty = 1288 + kScene,
                      kHintTimer = 1316 + kScene, kMusicFadeVolume = 1348 + kScene;

// The bytes come from the game's own profile writer. Adding a scene or an object here moves the
// fields behind the scene list and calls for new offsets above.
std::vector<std::uint8_t> DefaultProfile()
{
    CUserProfile p;
    p.Name = L"Bob";
    // The kDoorY case spoils the 2.0; 1.0 and 3.0 have to survive, which gives that case its
    // expected sum of 4.
    p.SetObjectPosition(L"Back_1", L"door", nullptr, {1.0f, 2.0f, 3.0f});
    qelcore::ByteWriter w;
    CUserProfiles::WriteUser(p, w);
    return w.Bytes();
}

// Three floats make 12 bytes, so offset 4 in the load time case hits the middle value. The last
// one stays 2.0, and the file is therefore refused for the infinite time and not for its total.
std::vector<std::uint8_t> LoadTimes()
{
    qelcore::ByteWriter w;
    for (float t : {0.5f, 1.0f, 2.0f})
        w.WriteF32(t);
    return w.Bytes();
}

// One damaged number and what its reader should make of it. A null from selects the binary way,
// where bits overwrite 4 bytes at offset; otherwise the first occurrence of from becomes to, and
// offset and bits are ignored.
struct SCase
{
    const char* name;
    // Copied from the sample when it exists there; the form, game.ini, the profile and progressInfo are
    // written.
    const char* file;
    // The damage: text replaced in the file, or 4 bytes at an offset of a binary file.
    const char* from;
    const char* to;
    std::size_t offset;
    std::uint32_t bits;
    // Runs while the case's logs are open and answers the value read back. Readers that can lose
    // the whole object answer -100 for that; no row expects -100, so a lost object fails the value
    // check.
    std::function<double(SWorld&)> read;
    double expected;
    // Text the warning has to contain besides the file name.
    const char* key;
};

// Copies the bit pattern, so NaN and infinity reach the file as they are; a numeric conversion to
// an integer could not carry them.
std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

// The member pointer lets one reader serve both logo times, and a new CAppConfig per call keeps
// values of an earlier case out.
double ReadConfig(SWorld&, float CAppConfig::*field)
{
    CAppConfig config;
    config.Load(L"DataLoc\\config.xml");
    return config.*field;
}

// The folder and name of the ini file are globals and are set before the CIniFile is made. The
// name is emptied after the read so that it does not stay behind for later cases.
double ReadIni(SWorld& w, const wchar_t* key)
{
    mUserDataFolder = qelcore::Utf8ToWide(w.root.string());
    mAppConfig.IniFileName = L"game.ini";
    CIniFile ini;
    const float v = CGame::ReadVolume(ini, key);
    mAppConfig.IniFileName.clear();
    return v;
}

// One profile was written, so another count means the list dropped or doubled it. A single bad
// field must not cost the whole profile.
double ReadProfile(SWorld& w, float CUserProfile::*field)
{
    CUserProfiles list(w.root.string());
    list.Init();
    CUserProfile p;
    if (list.GetCount() != 1 || !list.GetUser(0, p))
        return -100.0; // the profile was lost
    return p.*field;
}

// The whole emitter file is loaded and candle_flame looked up in it, so a damaged number that made
// the reader reject the file or the template shows as -100.
double ReadTemplate(SWorld& w, const std::function<double(const qelgame::SEmiterTemplate&)>& field)
{
    qelgame::CParticleEmiterStateManager* states = w.core.GetParticleStateManager();
    if (!states->Load(L"Data\\Particles\\Emiters.xml"))
        return -100.0;
    const qelgame::SEmiterTemplate* t = states->Find(L"candle_flame");
    return t ? field(*t) : -100.0;
}

// The templates are loaded before the effect whose emitters name them. The answer is the emitter
// count and not the damaged number: 4 shows that no emitter was dropped.
double EffectEmitters(SWorld& w)
{
    if (!w.core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"))
        return -100.0;
    ParticleEngine::CParticleEffect effect(&w.core);
    if (!effect.LoadEffect(L"Data\\Particles\\V_MM_svechi", 0, nullptr, 11))
        return -100.0;
    return effect.GetCountEmiter();
}

// The image is fetched by the name "I" that kForm gives it; field then picks the number to check.
double ReadImage(SWorld& w, const std::function<double(const qelgame::CGUIBaseObject&)>& field)
{
    qelgame::CGUIForm form(&w.core, nullptr);
    if (form.Load(L"Data\\Interface\\Damaged.xml", 9, nullptr) < 0)
        return -100.0;
    const qelgame::CGUIBaseObject* image = form.GetChild(L"I");
    return image ? field(*image) : -100.0;
}

// Both alpha test rows rewrite MT_FIRE, so that setting is the one looked up; a negative id means
// the reader dropped it.
double AlphaTest(SWorld& w)
{
    qelcore::CRenderSetingsManager* settings = w.core.GetRender()->GetRenderSetingsManager();
    if (settings->LoadSetingsFromXml(L"Data\\BaseSetings.xml") < 0)
        return -100.0;
    const int id = settings->FindRenderSetingID(L"MT_FIRE");
    return id < 0 ? -100.0 : settings->GetSeting(id).alphaTest;
}

// The entry checked is the first of the list, so its name is compared too. If the reader left out
// the damaged entry, the volume of the next one could otherwise pass for the expected default.
double SoundVolume(SWorld&)
{
    std::vector<qelsound::SSoundListEntry> entries;
    if (!qelsound::ReadSoundList(L"DataLoc\\Sounds\\Sounds.xml", entries) || entries.empty() ||
        entries.front().name != L"I_Klik_po_iskomomu_obektu")
        return -100.0;
    return entries.front().volume;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Each case writes its damaged file into a new folder, reads it with new logs, then checks the
// value and the single warning. A failed EXPECT lets the later cases run, while a failed ASSERT
// ends the whole test.
TEST(DamagedNumbers, ReadersTakeTheDefaultAndWarnOnceNamingFileAndKey)
{
    using T = qelgame::SEmiterTemplate;
    using G = qelgame::CGUIBaseObject;
    // 1e309 exceeds the largest double (about 1.8e308), while 1e39 fits a double and exceeds the
    // largest float (about 3.4e38), so the rows cover both limits.
    const SCase cases[] = {
        // The logo times of the configuration: 1e309 kept the logo on screen for ever.
        {"logo time beyond a double", "DataLoc/config.xml", R"(TimeVisible="1.5")", R"(TimeVisible="1e309")",
         0, 0, [](SWorld& w) { return ReadConfig(w, &CAppConfig::TimeVisible); }, 2.0, "TimeVisible"},
        {"logo time of years", "DataLoc/config.xml", R"(TimeVisible="1.5")", R"(TimeVisible="1e30")", 0, 0,
         [](SWorld& w) { return ReadConfig(w, &CAppConfig::TimeVisible); }, 2.0, "TimeVisible"},
        {"negative logo time", "DataLoc/config.xml", R"(TimePlus="0.5")", R"(TimePlus="-3")", 0, 0,
         [](SWorld& w) { return ReadConfig(w, &CAppConfig::TimePlus); }, 0.5, "TimePlus"},
        // game.ini: 1e309 came back as "inf"; volumes are clamped where they are read.
        {"ini volume beyond a float", "game.ini", "SoundVolume=0.5", "SoundVolume=1e309", 0, 0,
         [](SWorld& w) { return ReadIni(w, L"SoundVolume"); }, 1.0, "SoundVolume"},
        {"ini volume above 1", "game.ini", "MusikVolume=0.5", "MusikVolume=7", 0, 0,
         [](SWorld& w) { return ReadIni(w, L"MusikVolume"); }, 1.0, "MusikVolume"},
        {"negative ini volume", "game.ini", "EffectVolume=0.5", "EffectVolume=-0.5", 0, 0,
         [](SWorld& w) { return ReadIni(w, L"EffectVolume"); }, 0.0, "EffectVolume"},
        // The profile keeps its other fields; only the bad one takes its default.
        {"NaN profile volume", "Users/Bob.dat", nullptr, nullptr, kSoundVolume, Bits(kNaN),
         [](SWorld& w) { return ReadProfile(w, &CUserProfile::SoundVolume); }, 1.0, "SoundVolume"},
        {"infinite profile volume", "Users/Bob.dat", nullptr, nullptr, kEffectVolume, Bits(kInf),
         [](SWorld& w) { return ReadProfile(w, &CUserProfile::EffectVolume); }, 1.0, "EffectVolume"},
        {"profile volume above 1", "Users/Bob.dat", nullptr, nullptr, kMusikVolume, Bits(5.0f),
         [](SWorld& w) { return ReadProfile(w, &CUserProfile::MusikVolume); }, 1.0, "MusikVolume"},
        {"profile music fade below 0", "Users/Bob.dat", nullptr, nullptr, kMusicFadeVolume, Bits(-2.0f),
         [](SWorld& w) { return ReadProfile(w, &CUserProfile::MusicFadeVolume); }, 0.0, "MusicFadeVolume"},
        {"infinite profile timer", "Users/Bob.dat", nullptr, nullptr, kHintTimer, Bits(-kInf),
         [](SWorld& w) { return ReadProfile(w, &CUserProfile::HintTimer); }, 0.0, "HintTimer"},
        {"NaN saved position", "Users/Bob.dat", nullptr, nullptr, kDoorY, Bits(kNaN),
         [](SWorld& w)
         {
             CUserProfiles list(w.root.string());
             list.Init();
             CUserProfile p;
             qelmath::Vec3<float> door{};
             if (list.GetCount() != 1 || !list.GetUser(0, p) ||
                 !p.GetObjectPosition(L"Back_1", L"door", nullptr, door))
                 return -100.0;
             // With y back at 0 this is 1 + 0 + 3 = 4; a NaN left in y would make the whole sum
             // NaN and fail.
             return double(door.x + door.y + door.z); // x and z are kept
         },
         4.0, "Position y"},
        {"difficulty 99", "Users/Bob.dat", nullptr, nullptr, kDifficulty, 99,
         [](SWorld& w)
         {
             CUserProfiles list(w.root.string());
             list.Init();
             CUserProfile p;
             // The row stores 99 as a plain integer, not through Bits, because Difficulty is
             // compared as a whole number.
             return list.GetCount() == 1 && list.GetUser(0, p) ? double(p.Difficulty) : -100.0;
         },
         0.0, "Difficulty"},
        // Render settings.
        {"alpha test beyond a float", "Data/BaseSetings.xml", R"(Name="MT_FIRE" SrcBlend)",
         R"(Name="MT_FIRE" AlphaTest="1e39" SrcBlend)", 0, 0, [](SWorld& w) { return AlphaTest(w); }, 0.0,
         "AlphaTest"},
        {"alpha test above 1", "Data/BaseSetings.xml", R"(Name="MT_FIRE" SrcBlend)",
         R"(Name="MT_FIRE" AlphaTest="4" SrcBlend)", 0, 0, [](SWorld& w) { return AlphaTest(w); }, 1.0,
         "AlphaTest"},
        // A sound list: the entry stays, at its default volume or clamped.
        {"sound volume beyond a double", "DataLoc/Sounds/Sounds.xml", R"(obektu.ogg" Channel="0")",
         R"(obektu.ogg" Channel="0" Volume="1e309")", 0, 0, SoundVolume, 1.0, "Volume"},
        {"sound volume above 1", "DataLoc/Sounds/Sounds.xml", R"(obektu.ogg" Channel="0")",
         R"(obektu.ogg" Channel="0" Volume="3")", 0, 0, SoundVolume, 1.0, "Volume"},
        // The load times of the loading screen: the file is not used, and the log says why.
        {"infinite load time", "progressInfo", nullptr, nullptr, 4, Bits(kInf),
         [](SWorld& w)
         {
             // Both folders point at the case's root. The user copy opens, so Open does not go on
             // to the game's copy and logs one warning.
             mUserDataFolder = mAppFolder = qelcore::Utf8ToWide(w.root.string());
             CProgressTracker tracker;
             tracker.Open();
             return tracker.HasFile() ? 1.0 : 0.0;
         },
         0.0, "load times"},
        // Emitter templates.
        {"negative rate", "Data/Particles/Emiters.xml", R"(Rate="14")", R"(Rate="-14")", 0, 0,
         [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.rate; }); }, 0.0, "Rate"},
        {"rate beyond a float", "Data/Particles/Emiters.xml", R"(Rate="14")", R"(Rate="1e39")", 0, 0,
         [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.rate; }); }, 0.0, "Rate"},
        {"life beyond a float", "Data/Particles/Emiters.xml", R"(Life="0.4 0.7" Speed="18 28")",
         R"(Life="0.4 1e39" Speed="18 28")", 0, 0,
         [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.life.max; }); }, 1.0, "Life"},
        {"negative area", "Data/Particles/Emiters.xml", R"(Area="3 0")", R"(Area="-3 0")", 0, 0,
         [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.areaWidth; }); }, 0.0, "Area"},
        {"negative cone", "Data/Particles/Emiters.xml", R"(Cone="6" Frames="4")", R"(Cone="-6" Frames="4")",
         0, 0, [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.cone; }); }, 0.0, "Cone"},
        {"zero direction", "Data/Particles/Emiters.xml", R"(Cone="6" Frames="4")",
         R"(Cone="6" Direction="0 0 0" Frames="4")", 0, 0,
         [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.direction.z; }); }, 1.0,
         "Direction"},
        {"huge frame count", "Data/Particles/Emiters.xml", R"(Frames="4")", R"(Frames="5000000")", 0, 0,
         [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.frames; }); }, 1024.0, "Frames"},
        {"negative size", "Data/Particles/Emiters.xml", R"(<Size Time="0" Value="14"/>)",
         R"(<Size Time="0" Value="-14"/>)", 0, 0,
         [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.size.front().value; }); }, 8.0,
         "Value"},
        {"huge duration", "Data/Particles/Emiters.xml", R"(Rate="14")", R"(Rate="14" Duration="1e30")", 0, 0,
         [](SWorld& w) { return ReadTemplate(w, [](const T& t) { return t.duration; }); }, 0.0, "Duration"},
        // An effect file: its emitters are all kept.
        {"negative effect rate", "Data/Particles/V_MM_svechi.xml", R"(Offset="-470 0 -302")",
         R"(Offset="-470 0 -302" Rate="-5")", 0, 0, EffectEmitters, 4.0, "Rate"},
        {"negative effect delay", "Data/Particles/V_MM_svechi.xml", R"(Delay="0.2")", R"(Delay="-5")", 0, 0,
         EffectEmitters, 4.0, "Delay"},
        {"offset beyond a float", "Data/Particles/V_MM_svechi.xml", R"(Offset="-470 0 -302")",
         R"(Offset="-470 0 -1e39")", 0, 0, EffectEmitters, 4.0, "Offset"},
        // A form.
        {"position beyond a float", kFormFile, R"(X="5")", R"(X="1e309")", 0, 0,
         [](SWorld& w) { return ReadImage(w, [](const G& g) { return g.GetPosition3D().x; }); }, 0.0, "X"},
        {"position far off screen", kFormFile, R"(X="5")", R"(X="-1e7")", 0, 0,
         [](SWorld& w) { return ReadImage(w, [](const G& g) { return g.GetPosition3D().x; }); }, 0.0, "X"},
        {"alpha above 1", kFormFile, R"(Alpha="0.5")", R"(Alpha="7")", 0, 0,
         [](SWorld& w) { return ReadImage(w, [](const G& g) { return g.GetAlpha(); }); }, 1.0, "Alpha"},
        {"negative alpha", kFormFile, R"(Alpha="0.5")", R"(Alpha="-1")", 0, 0,
         [](SWorld& w) { return ReadImage(w, [](const G& g) { return g.GetAlpha(); }); }, 0.0, "Alpha"},
    };

    SWorld world;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        merrow::test::TempDir dir;
        // The game's files go into this subfolder and the logs beside it, so the logs stay outside
        // the root that the file system is given below.
        world.root = dir.Path() / "root";
        const fs::path file = world.root / c.file;
        fs::create_directories(file.parent_path());
        world.core.GetFileSystem()->SetRoot(world.root.string());
        if (!c.from)
        {
            std::vector<std::uint8_t> bytes =
                std::string(c.file) == "progressInfo" ? LoadTimes() : DefaultProfile();
            // Stops before the copy below would write past the end, should the layout become
            // shorter than the offsets assume.
            ASSERT_LE(c.offset + 4, bytes.size());
            std::memcpy(bytes.data() + c.offset, &c.bits, 4);
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file before the reader opens it.
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        else
        {
            // The first comparison is of pointers, the second of text. A file that is neither
            // comes from the sample, so the rest of its content is what the game ships.
            std::string text = c.file == kFormFile                 ? std::string(kForm)
                               : std::string(c.file) == "game.ini" ? std::string(kIni)
                                                                   : merrow::test::ReadAll(kSample / c.file);
            // The effect cases damage this file alone, but EffectEmitters also loads the emitter
            // list, which therefore has to exist in the new root.
            if (std::string(c.file) == "Data/Particles/V_MM_svechi.xml")
                fs::copy_file(kSample / "Data/Particles/Emiters.xml",
                              world.root / "Data/Particles/Emiters.xml");
            // The first match is the one damaged. If an edit of the sample removes the text, the
            // assertion names it, where otherwise an undamaged file would be tested.
            const std::size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            text.replace(at, std::strlen(c.from), c.to);
            std::ofstream(file, std::ios::binary) << text;
        }

        // Both logs start after the files are written, so they cover the read alone; the shutdown
        // comes before they are read back.
        qelcore::InitDebugSystem(dir.Path().wstring().c_str(), L"log.html");
        qelsound::InitDebugSystemSound(dir.Path().wstring().c_str(), L"soundlog.html");
        const double value = c.read(world);
        qelcore::ShutdownDebugSystem();

        EXPECT_DOUBLE_EQ(value, c.expected);
        // Sound readers log to a file of their own. Joining both texts lets one count cover them,
        // so a second warning is caught in either log.
        const std::vector<std::string> complaints = merrow::test::Complaints(
            merrow::test::ReadAll(dir / "log.html") + merrow::test::ReadAll(dir / "soundlog.html"));
        EXPECT_EQ(complaints.size(), 1u) << (complaints.empty() ? "" : complaints[0]);
        // The checks below index complaints[0], which an empty list does not have.
        if (complaints.empty())
            continue;
        // Searching backwards from position 0 can match at the start alone, so the line has to
        // begin with the warning level.
        EXPECT_EQ(complaints[0].rfind("warning: ", 0), 0u) << complaints[0];
        EXPECT_NE(complaints[0].find(file.filename().string()), std::string::npos) << complaints[0];
        EXPECT_NE(complaints[0].find(c.key), std::string::npos) << complaints[0];
    }
}
} // namespace
