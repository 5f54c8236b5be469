#pragma once
// A core with a null render system (draws recorded, nothing drawn) over the object fixtures, as the
// object tests share it.

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <string>

namespace merrow::test
{
inline std::string ObjectFixtures()
{
    return std::string(MERROW_FIXTURES) + "/objects";
}

inline qelgame::SCoreOptions TestCoreOptions(bool nullRender)
{
    qelgame::SCoreOptions o;
    o.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    o.nullRenderDevice = nullRender;
    o.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    return o;
}

// By default the fixtures' 256 x 192 area on a back buffer of the same size, one world unit per
// pixel. The input system is detached from any window: tests feed it events.
struct SNullScene
{
    explicit SNullScene(const std::string& root = ObjectFixtures(), int width = 256, int height = 192,
                        float width2D = 256, float height2D = 192)
    {
        core.GetFileSystem()->SetRoot(root);
        rs.Init(nullptr, Params(width, height));
        rs.Set2DSizeInfo(width2D, height2D);
        rs.Set2DOrthoInfo(width2D, height2D);
        rs.UpdateWideKoef();
        rs.Begin();
        input.Init(nullptr);
    }

    // The draws of the current frame since the last call.
    std::vector<qelcore::SDrawRecord> TakeDraws()
    {
        std::vector<qelcore::SDrawRecord> d = rs.GetDrawRecords();
        rs.Begin();
        return d;
    }

    CLogCapture log;
    qelgame::CGameCore core{TestCoreOptions(true)};
    qelcore::CRenderSystem& rs = *core.GetRender();
    qelcore::CInputSystem& input = *core.GetInput();
};
} // namespace merrow::test
