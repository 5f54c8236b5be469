#pragma once
// Shared by the video tests: the fixture clip reached through a file system, the video log in a
// temporary folder, and the colours of the clip's test pattern.

#include "engine/base/Log.h"
#include "engine/file/FileSystem.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace merrow::test
{
// The fixture folder is the game root; its video folder is the Videos category.
class VideoFixture
{
public:
    VideoFixture() : mFs(MERROW_FIXTURES)
    {
        mFs.InsertPath(L"video", 0, qelfile::CATEGORY_VIDEOS);
        qelvideo::InitDebugSystemVideo(mLogDir.Path().wstring().c_str(), L"videolog.html");
    }
    ~VideoFixture() { qelfile::CFileSystem::SetCurrent(nullptr); }

    static std::vector<std::uint8_t> ClipBytes()
    {
        std::ifstream in(std::string(MERROW_FIXTURES) + "/video/clip.ogv", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string VideoLog()
    {
        std::ifstream in(qelcore::LogFilePath(qelcore::ELogChannel::Video), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    qelfile::CFileSystem& Fs() { return mFs; }
    const TempDir& Dir() const { return mLogDir; }

private:
    TempDir mLogDir;
    qelfile::CFileSystem mFs;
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

// Probes the centre of each bar on row 24 of a BGRA picture; true when every bar has the colours of
// half-second k (within the codec's loss).
inline bool ShowsQuarter(const std::vector<std::uint8_t>& bgra, int width, int k)
{
    if (bgra.size() < static_cast<std::size_t>(width) * kClipHeight * 4)
        return false;
    for (int bar = 0; bar < 4; ++bar)
    {
        const std::uint8_t* px = &bgra[(static_cast<std::size_t>(24) * width + bar * 16 + 8) * 4];
        const SRgb& want = kPalette[(bar + k) % 4];
        if (std::abs(px[2] - want.r) > 24 || std::abs(px[1] - want.g) > 24 || std::abs(px[0] - want.b) > 24)
            return false;
    }
    return true;
}
} // namespace merrow::test
