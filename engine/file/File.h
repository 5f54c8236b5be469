#pragma once
// One open file: a data file found through the current file system (a real file or a pack entry),
// or a real file of the user data folder. Reads are byte-exact; records are decoded by the caller
// (ByteReader over ReadAll's bytes). Closed on destruction. OpenFS goes through the file system and so
// belongs to the main thread; an open file may then be read on any one thread.

#include "engine/base/NameArg.h"
#include "engine/file/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qelfile
{
class CFile
{
public:
    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a data file for reading (mode 1, the only mode) through CFileSystem::GetCurrent().
    // outPath as in CFileSystem::FileExist. False when not found, unreadable or another mode is asked.
    bool OpenFS(qelcore::NameArg name, int mode = 1, wchar_t* outPath = nullptr, int usePacks = 1,
                std::uint32_t categoryMask = CATEGORY_ALL);
    // Opens a real file (UTF-8 path, '\' also separates) with a C mode ("rb", "wb"). Player files are
    // written with WriteFileAtomic instead. False (logged) when it cannot be opened.
    bool OpenReal(const std::string& path, const char* mode);

    // Bytes actually read or written; short at the end of the file or on failure.
    std::uint32_t Read(void* buf, std::uint32_t bytes);
    std::uint32_t Write(const void* buf, std::uint32_t bytes);
    std::uint64_t GetSize() const;
    // Absolute position; false beyond the end of a read-only file or when nothing is open.
    bool Seek(std::uint64_t pos);
    std::uint64_t Tell() const;
    // The whole file from its start, leaving the position at the end. False when nothing is open or
    // the read fails.
    bool ReadAll(std::vector<std::uint8_t>& out);

    bool IsOpen() const { return mFile != nullptr || mInMemory; }
    void Close();

private:
    std::FILE* mFile = nullptr;
    std::string mRealPath;
    bool mWritable = false;
    bool mInMemory = false;
    std::vector<std::uint8_t> mData;
    std::uint64_t mPos = 0;
};
} // namespace qelfile
