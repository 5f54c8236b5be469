#pragma once
// The logs of a fuzz target: a file of the process in the temporary folder, started afresh every few
// thousand inputs, so that a long run neither floods the terminal (a device is refused as a log and
// its rows go to stderr) nor fills the disk.
#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace merrow::fuzz
{
inline std::filesystem::path LogPath(const char* suffix)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
           ("merrow-fuzz-" + std::to_string(::getpid()) + suffix + ".html");
}

inline void OpenLogs()
{
    static const bool cleanup = std::atexit(
                                    []
                                    {
                                        qelcore::ShutdownDebugSystem();
                                        std::error_code ignored;
                                        for (const char* s : {"", "-sound", "-video"})
                                            std::filesystem::remove(LogPath(s), ignored);
                                    }) == 0;
    (void)cleanup;
    const auto open = [](int (*init)(const wchar_t*, const wchar_t*), const char* suffix)
    {
        const std::filesystem::path path = LogPath(suffix);
        init(qelcore::Utf8ToWide(path.parent_path().string()).c_str(),
             qelcore::Utf8ToWide(path.filename().string()).c_str());
    };
    open(qelcore::InitDebugSystem, "");
    open(qelsound::InitDebugSystemSound, "-sound");
    open(qelvideo::InitDebugSystemVideo, "-video");
}

// Once per input.
inline void KeepLogsSmall()
{
    static unsigned inputs = 0;
    if (++inputs % 4096 == 0)
        OpenLogs();
}
} // namespace merrow::fuzz
