#pragma once
// Makes binary scene twins in tests with the one writer the sample data uses, tools/make_scene_twin.py
// (python3). Tests that need a twin call MakeSceneTwin and skip when HavePython() is false.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace testsupport
{
inline std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline bool HavePython()
{
    static const bool have = std::system("python3 --version > /dev/null 2>&1") == 0;
    return have;
}

// Runs the writer with the given (already quoted) arguments; its exit status, its messages in *said.
inline int RunSceneTwinTool(const std::string& args, const std::filesystem::path& logFile,
                            std::string* said = nullptr)
{
    const std::filesystem::path tool =
        std::filesystem::path(MERROW_SOURCE_DIR) / "tools" / "make_scene_twin.py";
    const std::string cmd =
        "python3 " + ShellQuote(tool.string()) + " " + args + " > " + ShellQuote(logFile.string()) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    if (said)
    {
        std::ifstream in(logFile);
        said->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Writes the twin of the description xml to dat; false (the writer's messages in *said) when it refuses.
inline bool MakeSceneTwin(const std::filesystem::path& xml, const std::filesystem::path& dat,
                          std::string* said = nullptr)
{
    std::filesystem::path log = dat;
    log += ".log";
    return RunSceneTwinTool("-o " + ShellQuote(dat.string()) + " " + ShellQuote(xml.string()), log, said) ==
           0;
}
} // namespace testsupport
