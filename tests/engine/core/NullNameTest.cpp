// Engine calls that take a name accept a null const wchar_t*, which the game's callers may pass: the
// call sees an empty name and the log says where it came from. Before, the null pointer went straight
// into a std::wstring_view and the process died in the conversion.
#include "engine/base/Log.h"
#include "engine/core/GameCore.h"
#include "engine/file/File.h"
#include "engine/file/FileSystem.h"
#include "engine/file/IniStore.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/platform/DesktopServices.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/font/Font.h"
#include "engine/sound/GManagerAmbientSound.h"
#include "engine/sound/GManagerSound.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/ClipDecoder.h"
#include "engine/xml/TiXmlDocument.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
// Has the type of a caller's pointer variable. A bare nullptr is of type std::nullptr_t and could
// select a different overload or conversion.
const wchar_t* const kNull = nullptr;

// One engine call made with a null name. The text identifies it in failure messages, and calls
// that need no core ignore the argument.
struct SCall
{
    const char* what;
    std::function<void(qelgame::CGameCore&)> call;
};

// Each entry must cause at least one log line, and where a result is checked it is the one for a
// name that isn't found: state 3, gain -1, voice 0 or a null pointer. A new call that takes a name
// belongs in this table. Temporaries such as the sound manager live only for their call.
const SCall kCalls[] = {
    {"sound Play", [](qelgame::CGameCore& c) { c.GetSound()->Play(kNull, 0, 1); }},
    {"sound PlayLoop", [](qelgame::CGameCore& c) { c.GetSound()->PlayLoop(kNull, 0, 0); }},
    {"sound Stop", [](qelgame::CGameCore& c) { c.GetSound()->Stop(kNull, 0); }},
    {"sound GetState", [](qelgame::CGameCore& c) { EXPECT_EQ(c.GetSound()->GetState(kNull), 3); }},
    {"sound IsStopped", [](qelgame::CGameCore& c) { EXPECT_TRUE(c.GetSound()->IsStopped(kNull)); }},
    {"sound SetVolume", [](qelgame::CGameCore& c) { c.GetSound()->SetVolume(kNull, 0.5f); }},
    {"sound Pause", [](qelgame::CGameCore& c) { c.GetSound()->Pause(kNull); }},
    {"sound Resume", [](qelgame::CGameCore& c) { c.GetSound()->Resume(kNull); }},
    {"sound StartVoice", [](qelgame::CGameCore& c)
     { EXPECT_EQ(c.GetSound()->StartVoice(kNull, 0, 1, qelgame::CGameSoundSystem::ELoop::Never), 0u); }},
    {"sound GetSourceGain", [](qelgame::CGameCore& c) { EXPECT_EQ(c.GetSound()->GetSourceGain(kNull), -1); }},
    {"sound LoadSoundList", [](qelgame::CGameCore& c) { EXPECT_FALSE(c.GetSound()->LoadSoundList(kNull)); }},
    {"manager Play", [](qelgame::CGameCore& c) { qelgame::CGManagerSound(&c).Play(kNull, 1, 0, 1); }},
    {"ambient Play",
     [](qelgame::CGameCore& c)
     {
         qelgame::CGManagerAmbientSound m(&c);
         m.Play(kNull, 1, 0, 0, 0, 0);
         // Updating after Play also covers a name that was stored and is used later, not just one
         // used at once.
         m.Update(0.1f);
     }},
    {"ambient Stop", [](qelgame::CGameCore& c) { qelgame::CGManagerAmbientSound(&c).Stop(kNull, 0); }},
    {"CFile::OpenFS", [](qelgame::CGameCore&) { EXPECT_FALSE(qelfile::CFile().OpenFS(kNull)); }},
    {"FileExist", [](qelgame::CGameCore& c) { EXPECT_FALSE(c.GetFileSystem()->FileExist(kNull)); }},
    {"Resolve", [](qelgame::CGameCore& c) { EXPECT_FALSE(c.GetFileSystem()->Resolve(kNull).has_value()); }},
    {"ReadFile", [](qelgame::CGameCore& c) { EXPECT_FALSE(c.GetFileSystem()->ReadFile(kNull).has_value()); }},
    {"InsertPack", [](qelgame::CGameCore& c) { EXPECT_LT(c.GetFileSystem()->InsertPack(kNull), 0); }},
    {"InsertPath", [](qelgame::CGameCore& c) { c.GetFileSystem()->InsertPath(kNull, 0, 2); }},
    {"CIniStore",
     [](qelgame::CGameCore&)
     {
         // The getters must return the default they were given, here 7 and 0.5, and a null default
         // string reads as empty. Some calls mix a real name with null ones, so a check on the
         // first argument alone isn't enough.
         qelfile::CIniStore ini("");
         EXPECT_EQ(ini.GetInt(kNull, kNull, 7), 7);
         EXPECT_EQ(ini.GetFloat(kNull, L"x", 0.5f), 0.5f);
         EXPECT_EQ(ini.GetString(L"s", kNull, kNull), L"");
         EXPECT_FALSE(ini.SetString(kNull, kNull, kNull));
         EXPECT_FALSE(ini.SetInt(kNull, kNull, 1));
         EXPECT_FALSE(ini.SetFloat(kNull, kNull, 1));
     }},
    {"TiXmlDocument",
     [](qelgame::CGameCore&)
     {
         // The name is tried in all three places that take one: the constructor, the file load and
         // the memory load.
         TiXmlDocument doc(kNull);
         EXPECT_FALSE(doc.LoadFile(kNull));
         EXPECT_FALSE(doc.LoadFromMemory("<a/>", 0, kNull));
     }},
    {"OpenUrl", [](qelgame::CGameCore&) { EXPECT_FALSE(qelcore::platform::OpenUrl(kNull)); }},
    {"FindRenderSetingID", [](qelgame::CGameCore& c)
     { EXPECT_EQ(c.GetRender()->GetRenderSetingsManager()->FindRenderSetingID(kNull), -1); }},
    {"CFont",
     [](qelgame::CGameCore&)
     {
         // Measured and laid out on a font that has nothing loaded, so the null text must be
         // handled without relying on glyph data.
         qelcore::CFont font;
         EXPECT_EQ(font.MeasureText(kNull, 0).x, 0);
         EXPECT_EQ(font.MeasureTextDesign(kNull, 0).x, 0);
         qelcore::SFontLayout layout;
         EXPECT_FALSE(font.LayoutText(kNull, {0, 0, 10, 10}, 0, 0, -1, 0, 0xFFFFFFFF, 0, layout));
     }},
    {"CClipDecoder",
     [](qelgame::CGameCore&)
     {
         // OpenBytes gets empty data as well as a null name, and must answer false for the pair.
         qelvideo::CClipDecoder clip;
         EXPECT_FALSE(clip.OpenFile(kNull));
         EXPECT_FALSE(clip.OpenBytes({}, kNull));
     }},
    {"emitter Find",
     [](qelgame::CGameCore& c) { EXPECT_EQ(c.GetParticleStateManager()->Find(kNull), nullptr); }},
};
} // namespace

// Runs the whole table against one core and one log. Progress is judged by the number of null-name
// lines in the log, which must rise with each entry, so a call that merely survives without
// logging fails.
TEST(NullName, EveryNameTakingCallTakesNullAsEmptyAndLogsIt)
{
    merrow::test::TempDir tmp;
    // Opened before the core is built and before any call, because the test reads its evidence
    // from this file.
    ASSERT_GE(qelcore::InitDebugSystem(tmp.Path().wstring().c_str(), L"log.html"), 0);
    qelgame::CGameCore core(merrow::test::HeadlessCoreOptions());
    core.GetSound()->Init(4);
    std::size_t logged = 0;
    for (const SCall& c : kCalls)
    {
        SCOPED_TRACE(c.what);
        c.call(core);
        // The file is read while the log is still open, so the check relies on entries reaching
        // the disk without waiting for shutdown.
        const std::string log = merrow::test::ReadAll(tmp / "log.html");
        std::size_t count = 0;
        // Counts the matches by restarting the search one character after each hit, until none is
        // left.
        for (std::size_t at = log.find("A null name was passed"); at != std::string::npos;
             at = log.find("A null name was passed", at + 1))
            ++count;
        // Greater, not exactly one more, because an entry may pass several null names. If the
        // total was 5 and a call logs three lines, 8 passes; a next call that logs nothing stays
        // at 8 and fails.
        EXPECT_GT(count, logged) << "no log line for " << c.what;
        // The new total becomes the mark for the next entry.
        logged = count;
    }
    core.GetSound()->Release();
    qelcore::ShutdownDebugSystem();
    // The caller's place is named, not the conversion's.
    EXPECT_NE(merrow::test::ReadAll(tmp / "log.html").find("NullNameTest.cpp"), std::string::npos);
}
