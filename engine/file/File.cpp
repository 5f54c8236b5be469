/*
 * Offers one reading interface over two sources: a stdio stream for a real file, or a byte vector
 * that holds a whole pack entry. OpenFS and OpenReal both begin with Close, so at most one source
 * is active, and mInMemory tells the other methods which position applies: mPos for the vector,
 * the stream's own offset otherwise. OpenFS resolves the name, then hands a real file to OpenReal
 * or keeps the bytes ReadResolved returns. Writing works on a stream only.
 */
#include "engine/file/File.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace qelfile
{
namespace
{
// The size is not passed in, so a caller's outPath buffer must have room for this many units.
constexpr std::size_t kOutPathCap = 260;
}

CFile::~CFile()
{
    Close();
}

void CFile::Close()
{
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
    mWritable = false;
    mInMemory = false;
    mData.clear();
    mData.shrink_to_fit();
    mPos = 0;
    mRealPath.clear();
}

bool CFile::OpenFS(qelcore::NameArg name, int mode, wchar_t* outPath, int usePacks,
                   std::uint32_t categoryMask)
{
    Close();
    // Checked after Close, so a refused mode still leaves the object closed instead of holding the
    // previous file.
    if (mode != 1)
    {
        QEL_LOG_ERROR(L"File %s: open mode %d is not supported, only reading (1)", std::wstring(name).c_str(),
                      mode);
        return false;
    }
    CFileSystem& fs = CFileSystem::GetCurrent();
    std::optional<SResolvedFile> r = fs.Resolve(name, categoryMask, usePacks != 0);
    if (!r)
        return false;
    if (outPath)
        qelcore::CopyTruncate(outPath, kOutPathCap,
                              qelcore::Utf8ToWide(r->InPack() ? r->entryName : r->realPath));
    if (!r->InPack())
        return OpenReal(r->realPath, "rb");
    // Pack entries are read whole at once: the archive handle is never shared with a later reader.
    std::optional<std::vector<std::uint8_t>> bytes = fs.ReadResolved(*r);
    if (!bytes)
        return false;
    mData = std::move(*bytes);
    // This flag, not the vector's size, marks the object as open, so an empty entry is open with
    // size 0.
    mInMemory = true;
    return true;
}

bool CFile::OpenReal(const std::string& path, const char* mode)
{
    Close();
    std::string real = path;
    std::replace(real.begin(), real.end(), '\\', '/');
    qelcore::platform::EOpenFailure why = qelcore::platform::EOpenFailure::None;
    mFile = qelcore::platform::OpenRegularStream(real, mode ? mode : "rb", &why);
    if (!mFile)
    {
        QEL_LOG_ERROR(L"Cannot open file %S (%S): %S", real.c_str(), mode ? mode : "rb",
                      qelcore::platform::OpenFailureText(why));
        return false;
    }
    mRealPath = std::move(real);
    // "rb" gives false, "wb" and "r+b" give true; Seek reads this to decide whether positions past
    // the end are allowed.
    mWritable = std::strpbrk(mode ? mode : "rb", "wa+") != nullptr;
    return true;
}

std::uint32_t CFile::Read(void* buf, std::uint32_t bytes)
{
    if (!buf || bytes == 0)
        return 0;
    if (mFile)
        return std::uint32_t(std::fread(buf, 1, bytes, mFile));
    if (!mInMemory || mPos >= mData.size())
        return 0;
    // With 10 bytes held, mPos 8 and 5 asked, n is 2. The check above keeps the subtraction from
    // wrapping.
    const std::uint64_t n = std::min<std::uint64_t>(bytes, mData.size() - mPos);
    std::memcpy(buf, mData.data() + mPos, std::size_t(n));
    mPos += n;
    return std::uint32_t(n);
}

std::uint32_t CFile::Write(const void* buf, std::uint32_t bytes)
{
    if (!mFile || !buf || bytes == 0)
        return 0;
    return std::uint32_t(std::fwrite(buf, 1, bytes, mFile));
}

std::uint64_t CFile::GetSize() const
{
    if (mInMemory)
        return mData.size();
    if (!mFile)
        return 0;
    // Bytes still in the stdio buffer are unknown to fstat until they are flushed.
    std::fflush(mFile);
    struct stat st;
    if (fstat(fileno(mFile), &st) != 0)
        return 0;
    return std::uint64_t(st.st_size);
}

bool CFile::Seek(std::uint64_t pos)
{
    if (mInMemory)
    {
        if (pos > mData.size())
            return false;
        mPos = pos;
        return true;
    }
    if (!mFile || (!mWritable && pos > GetSize()))
        return false;
    return fseeko(mFile, off_t(pos), SEEK_SET) == 0;
}

std::uint64_t CFile::Tell() const
{
    if (mInMemory)
        return mPos;
    if (!mFile)
        return 0;
    const off_t at = ftello(mFile);
    return at < 0 ? 0 : std::uint64_t(at);
}

bool CFile::ReadAll(std::vector<std::uint8_t>& out)
{
    out.clear();
    if (mInMemory)
    {
        out = mData;
        mPos = mData.size();
        return true;
    }
    if (!mFile || !Seek(0))
        return false;
    std::uint8_t chunk[64 * 1024];
    for (;;)
    {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, mFile);
        out.insert(out.end(), chunk, chunk + n);
        // fread comes up short only at the end or on an error, and ferror below tells the two
        // apart. A file of exactly 64 KiB needs a second pass that reads 0 bytes.
        if (n < sizeof chunk)
            break;
    }
    if (std::ferror(mFile))
    {
        QEL_LOG_ERROR(L"Cannot read file %S", mRealPath.c_str());
        out.clear();
        return false;
    }
    return true;
}
} // namespace qelfile
