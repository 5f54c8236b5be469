#pragma once
// Reading what a started game left behind: whole files, and the complaints of its HTML logs.

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace merrow::test
{
inline std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The warning and error rows of an HTML log, as "level: message (source)".
inline std::vector<std::string> Complaints(const std::string& html)
{
    static const std::regex row(
        R"re(<tr class="(warning|error)"><td>[^<]*</td><td>[^<]*</td><td>([^<]*)</td><td>([^<]*)</td></tr>)re");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it)
        out.push_back(std::string((*it)[1]) + ": " + std::string((*it)[2]) + " (" + std::string((*it)[3]) +
                      ")");
    return out;
}
} // namespace merrow::test
