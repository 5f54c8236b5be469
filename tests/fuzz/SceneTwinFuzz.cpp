// libFuzzer target: the binary twin of a scene description (".dat" beside a level's or a region's XML),
// read as the scene reads it: its 8-byte header, the entries, then the logic groups, a level's with
// its portal camera targets. The first byte picks a level or a region. Nothing may crash, leak or
// allocate by a corrupt count.
#include "engine/base/ByteIO.h"
#include "engine/core/GameCore.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "tests/fuzz/FuzzLog.h"
#include "tests/support/HeadlessCore.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
// Never destroyed: the engine's registries are statics that may go first at exit.
qelgame::CGameCore* gCore = nullptr;

template <class Scene> void Read(const std::uint8_t* data, std::size_t size)
{
    Scene scene(gCore);
    qelcore::ByteReader r(data, size);
    if (r.Skip(8) && scene.ReadObjectsDat(&r))
        scene.ReadLogicDat(&r);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    merrow::fuzz::OpenLogs();
    gCore = new qelgame::CGameCore(merrow::test::HeadlessCoreOptions());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    merrow::fuzz::KeepLogsSmall();
    if (size < 1)
        return 0;
    if (data[0] & 1)
        Read<CBaseRegion>(data + 1, size - 1);
    else
        Read<CBaseLevel>(data + 1, size - 1);
    return 0;
}
