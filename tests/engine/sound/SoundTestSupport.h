#pragma once
// A game root in a temporary folder with the fixture sounds under Sounds\, the sound log open in it,
// and helpers to write sound lists and wait on the real clock.

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"
#include "engine/file/FileSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace merrow::test
{
class SoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(mRoot / "Sounds");
        for (const char* name : {"tone.ogg", "loop2s.ogg", "stereo.ogg", "corrupt.ogg"})
            std::filesystem::copy_file(std::filesystem::path(MERROW_FIXTURES) / "sound" / name,
                                       mRoot / "Sounds" / name);
        const std::wstring folder = mRoot.Path().wstring();
        ASSERT_GE(qelsound::InitDebugSystemSound(folder.c_str(), L"soundlog.html"), 0);
        mFs.InsertPath(L"Sounds", 0, qelfile::CATEGORY_SOUNDS);
    }
    void TearDown() override { qelcore::ShutdownDebugSystem(); }

    // Writes a list whose body is the given <Sound .../> elements and answers its logical name.
    std::wstring WriteList(const std::string& name, const std::string& body)
    {
        std::ofstream(mRoot / name) << "<Sounds>\n" << body << "</Sounds>\n";
        mFs.InvalidateCache(); // the file system lists a folder once
        return qelcore::Utf8ToWide(name);
    }

    std::string SoundLog() const
    {
        auto bytes = qelcore::platform::ReadFileBytes((mRoot / "soundlog.html").string());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    static std::size_t Count(const std::string& text, const std::string& what)
    {
        std::size_t n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
            ++n;
        return n;
    }

    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // The usual sounds: a 0.15 s tone as one-shot and loop, decoded and streamed; a stereo loop; a 2 s sound.
    static constexpr const char* kBasicList =
        R"(<Sound Name="Tone" File="Sounds\tone.ogg" Channel="2" Volume="0.8"/>
           <Sound name="ToneLoop" file="TONE.OGG" channel="2" loop="1"/>
           <Sound Name="StreamTone" File="Sounds\tone.ogg" Channel="1"/>
           <Sound Name="StreamLoop" File="Sounds\tone.ogg" Channel="1" Loop="1"/>
           <Sound Name="Stereo" File="Sounds\stereo.ogg" Streamed="1" Loop="1"/>
           <Sound Name="Click" File="Sounds\tone.ogg"/>
           <Sound Name="Long" File="Sounds\loop2s.ogg"/>
           <Sound Name="LongStream" File="Sounds\loop2s.ogg" Streamed="1"/>)";

    void InitWithBasicList(qelgame::CGameSoundSystem& sound)
    {
        ASSERT_GE(sound.Init(4), 0);
        ASSERT_TRUE(sound.LoadSoundList(WriteList("Sounds.xml", kBasicList)));
    }

    TempDir mRoot;
    qelfile::CFileSystem mFs{mRoot.Str()};
};
} // namespace merrow::test
