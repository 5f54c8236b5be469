#pragma once
// A core with a null render system (draws recorded, nothing drawn) over the object fixtures, as the
// object tests share it.

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <string>

namespace merrow::test
{
inline std::string ObjectFixtures()
{
    return std::string(MERROW_FIXTURES) + "/objects";
}

inline qelgame::SCoreOptions NullCoreOptions()
{
    qelgame::SCoreOptions o;
    o.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    o.nullRenderDevice = true;
    o.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    return o;
}

// By default the fixtures' 256 x 192 area on a back buffer of the same size, one world unit per
// pixel.
struct SNullScene
{
    explicit SNullScene(std::string root = ObjectFixtures(), int width = 256, int height = 192,
                        float width2D = 256, float height2D = 192)
        : files(std::move(root))
    {
        rs.Init(nullptr, Params(width, height));
        rs.Set2DSizeInfo(width2D, height2D);
        rs.Set2DOrthoInfo(width2D, height2D);
        rs.UpdateWideKoef();
        rs.Begin();
        core.JoinRender(&rs);
    }
    ~SNullScene() { core.JoinRender(nullptr); }

    // The draws of the current frame since the last call.
    std::vector<qelcore::SDrawRecord> TakeDraws()
    {
        std::vector<qelcore::SDrawRecord> d = rs.GetDrawRecords();
        rs.Begin();
        return d;
    }

    CLogCapture log;
    qelfile::CFileSystem files;
    qelcore::CRenderSystem rs{qelcore::ERenderDevice::Null};
    qelgame::CGameCore core{NullCoreOptions()};
};
} // namespace merrow::test
