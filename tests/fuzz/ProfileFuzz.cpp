// libFuzzer target: the profile file reader. Nothing may crash, leak or allocate by a corrupt count, and
// what the writer makes of a read profile must read back to the same bytes. (The first write may still
// merge keys that only differed beyond what their field holds: a field reads one unit more than it
// writes. From then on the bytes are stable.)
#include "engine/base/ByteIO.h"
#include "src/playerdata/UserProfiles.h"
#include "tests/fuzz/FuzzLog.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Reads bytes and writes the profile again; false when they do not read.
bool Rewrite(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& out)
{
    qelcore::ByteReader r(bytes);
    CUserProfile profile;
    if (!CUserProfiles::ReadUser(profile, r))
        return false;
    qelcore::ByteWriter w;
    CUserProfiles::WriteUser(profile, w);
    out = w.Bytes();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    merrow::fuzz::OpenLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    merrow::fuzz::KeepLogsSmall();
    std::vector<std::uint8_t> once, twice, thrice;
    if (!Rewrite(std::vector<std::uint8_t>(data, data + size), once) || once.empty())
        return 0; // unreadable, or a profile without a name (which writes nothing)
    if (!Rewrite(once, twice) || !Rewrite(twice, thrice) || thrice != twice)
        __builtin_trap();
    return 0;
}
