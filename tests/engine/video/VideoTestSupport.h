#pragma once
// A game root in a temporary folder with the fixture clip under Videos\ and a fixture sound under
// Sounds\, the video log open in it, and the colours of the clip's test pattern.

#include "engine/base/Log.h"
#include "engine/file/FileSystem.h"
#include "tests/support/TempDir.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace merrow::test
{
class VideoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(mRoot / "Videos");
        std::filesystem::create_directories(mRoot / "Sounds");
        std::filesystem::copy_file(std::filesystem::path(MERROW_FIXTURES) / "video" / "clip.ogv",
                                   mRoot / "Videos" / "clip.ogv");
        std::filesystem::copy_file(std::filesystem::path(MERROW_FIXTURES) / "sound" / "loop2s.ogg",
                                   mRoot / "Sounds" / "loop2s.ogg");
        ASSERT_GE(qelvideo::InitDebugSystemVideo(mRoot.Path().wstring().c_str(), L"videolog.html"), 0);
        mFs.InsertPath(L"Videos", 0, qelfile::CATEGORY_VIDEOS);
        mFs.InsertPath(L"Sounds", 0, qelfile::CATEGORY_SOUNDS);
    }
    void TearDown() override { qelcore::ShutdownDebugSystem(); }

    std::vector<std::uint8_t> ClipBytes() const { return ReadBytes(mRoot / "Videos" / "clip.ogv"); }
    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(mRoot / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(mRoot / name) << text;
    }
    std::string VideoLog() const
    {
        std::vector<std::uint8_t> bytes = ReadBytes(mRoot / "videolog.html");
        return {bytes.begin(), bytes.end()};
    }
    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    TempDir mRoot;
    qelfile::CFileSystem mFs{mRoot.Str()};

private:
    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// The clip is 64x48 at 25 fps for 2 s. Below row 8 it shows four bars 16 pixels wide; bar i in
// half-second k has palette colour (i + k) mod 4.
struct SRgb
{
    int r, g, b;
};
inline constexpr std::array<SRgb, 4> kPalette{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
inline constexpr int kClipWidth = 64;
inline constexpr int kClipHeight = 48;

// True when the colour at px (B, G, R) is the palette colour within the codec's loss.
inline bool IsColour(const std::uint8_t* bgr, const SRgb& want, int tolerance = 24)
{
    return std::abs(bgr[2] - want.r) <= tolerance && std::abs(bgr[1] - want.g) <= tolerance &&
           std::abs(bgr[0] - want.b) <= tolerance;
}

// Probes the centre of each bar on row 24 of a BGRA picture of the clip: true when every bar has
// the colours of half-second k.
inline bool ShowsQuarter(const std::vector<std::uint8_t>& bgra, int k)
{
    if (bgra.size() != static_cast<std::size_t>(kClipWidth) * kClipHeight * 4)
        return false;
    for (int bar = 0; bar < 4; ++bar)
        if (!IsColour(&bgra[(static_cast<std::size_t>(24) * kClipWidth + bar * 16 + 8) * 4],
                      kPalette[(bar + k) % 4]))
            return false;
    return true;
}
} // namespace merrow::test
