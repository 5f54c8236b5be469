// libFuzzer target: the binary twin of an episode (".dat" beside its XML), read as the story logic reads
// it after its 8-byte header: name, end count, the action groups, then each scene's counters, actions
// and regions. Nothing may crash, leak or allocate by a corrupt count.
#include "engine/base/ByteIO.h"
#include "src/logic/Logic.h"
#include "src/playerdata/EpisodLogic.h"
#include "tests/fuzz/FuzzLog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    merrow::fuzz::OpenLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    merrow::fuzz::KeepLogsSmall();
    qelcore::ByteReader r(data, size);
    if (!r.Skip(8))
        return 0;
    CLogic logic;
    SEpisodLogic episode;
    logic.LoadEpisodFromDat(&r, &episode);
    return 0;
}
