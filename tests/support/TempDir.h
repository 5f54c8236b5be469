/*
 * Ties a randomly named folder to an object's lifetime, so paths taken from it go stale with that
 * object.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <filesystem>
#include <random>
#include <string>

namespace merrow::test
{
class TempDir
{
public:
    TempDir()
    {
        std::random_device rd;
        mPath = std::filesystem::temp_directory_path() / ("merrow-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(mPath);
    }
    ~TempDir()
    {
        // Without ec, a failed removal would throw from the destructor and terminate the run.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    // A copy would delete the folder under the original.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string Str() const { return mPath.string(); }
    // An absolute s replaces mPath entirely.
    std::filesystem::path operator/(const std::string& s) const { return mPath / s; }

private:
    std::filesystem::path mPath;
};
} // namespace merrow::test
