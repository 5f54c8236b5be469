// libFuzzer target: the binary episode records, through the action-map reader that reads all of them. A
// map that reads must write (its texts fit a record line) and read back to the same bytes.
#include "engine/base/ByteIO.h"
#include "src/playerdata/ActionMap.h"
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
    SActionMap map;
    if (!map.ReadDat(r))
        return 0;
    qelcore::ByteWriter once;
    if (!map.WriteDat(once))
        __builtin_trap();

    SActionMap again;
    qelcore::ByteReader r2(once.Bytes());
    qelcore::ByteWriter twice;
    if (!again.ReadDat(r2) || !again.WriteDat(twice) || twice.Bytes() != once.Bytes())
        __builtin_trap();
    return 0;
}
