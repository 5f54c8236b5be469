// libFuzzer target: the ".anim" keyframe file reader. Nothing may crash, leak or allocate by a corrupt
// count, and a table that reads must write and read back to the same bytes.
#include "src/objects/MaxAnimFile.h"
#include "tests/fuzz/FuzzLog.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    merrow::fuzz::OpenLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    merrow::fuzz::KeepLogsSmall();
    SMaxAnimTable table;
    if (!ReadMaxAnimBinary(std::vector<std::uint8_t>(data, data + size), table))
        return 0;
    const std::vector<std::uint8_t> once = WriteMaxAnimBinary(table);
    SMaxAnimTable again;
    if (!ReadMaxAnimBinary(once, again) || WriteMaxAnimBinary(again) != once)
        __builtin_trap();
    return 0;
}
