/*
 * Checks the HTML logs by reading their files back while they are still open. An entry is either
 * prepared by InitError and ErrorAddFileAndLine and then committed by an AddDebug call, which sets
 * its severity, or written in one step by a macro. The main and sound channels are shown to keep
 * separate files, and a channel whose file cannot be opened reports to stderr.
 */
#include "engine/base/Log.h"

#include "engine/base/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qelcore;

namespace
{
std::string ReadText(const std::string& path)
{
    auto bytes = platform::ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class LogTest : public testing::Test
{
  protected:
    // Runs before mTmp is destroyed, so the log system shuts down while its folder still exists.
    void TearDown() override { ShutdownDebugSystem(); }
    merrow::test::TempDir mTmp;
};
} // namespace

TEST_F(LogTest, EntriesAreEscapedAndOnDiskRightAfterCommit)
{
    const std::wstring folder = mTmp.Path().wstring();
    ASSERT_GE(InitDebugSystem(folder.c_str(), L"log.html"), 0);
    const std::string path = LogFilePath(ELogChannel::Main);
    EXPECT_EQ(path, (mTmp / "log.html").string());

    // In this format %s takes a wide string and %S a narrow UTF-8 one; markup characters from the
    // format itself are escaped too.
    InitError(L"Missing <%s> & \"%S\" %d", L"Back_5", "caf\xC3\xA9", 7);
    ErrorAddFileAndLine(L"Source\\Levels\\BaseBack", 42);
    AddDebugError();
    std::string text = ReadText(path); // not closed: the entry must already be flushed
    EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(text.find("<td>Error</td><td>Missing &lt;Back_5&gt; &amp; &quot;caf\xC3\xA9&quot; 7</td>"
                        "<td>Source\\Levels\\BaseBack:42</td>"),
              std::string::npos)
        << text;

    // The pending entry is cleared by a commit: the next commit has no message.
    AddDebugWarning();
    QEL_LOG_INFO(L"engine %.1f", 0.5);
    text = ReadText(path);
    EXPECT_NE(text.find("<td>Warning</td><td>(no message)</td><td></td>"), std::string::npos) << text;
    EXPECT_NE(text.find("<td>Info</td><td>engine 0.5</td>"), std::string::npos) << text;

    // The sound channel writes its own file.
    ASSERT_GE(qelsound::InitDebugSystemSound(folder.c_str(), L"soundlog.html"), 0);
    QEL_SOUND_LOG(Warning, L"stream %s", L"music");
    EXPECT_NE(ReadText((mTmp / "soundlog.html").string()).find("stream music"), std::string::npos);
    EXPECT_EQ(ReadText(path).find("stream music"), std::string::npos);
}

TEST_F(LogTest, AnUnopenableLogFallsBackWithoutFailingTheCaller)
{
    const std::filesystem::path locked = mTmp / "locked";
    std::filesystem::create_directories(locked);
    // Without the write bit an ordinary user cannot create log.html in the folder.
    chmod(locked.c_str(), 0500);
    const bool writable = access(locked.c_str(), W_OK) == 0; // root writes anyway
    const std::wstring folder = locked.wstring();
    const int hr = InitDebugSystem(folder.c_str(), L"log.html");
    if (!writable)
    {
        EXPECT_LT(hr, 0);
        EXPECT_EQ(LogFilePath(ELogChannel::Main), "");
    }
    // A folder that does not exist fails for root too, so this half of the test needs no
    // condition.
    const std::wstring missing = (mTmp / "no" / "such").wstring();
    EXPECT_LT(qelvideo::InitDebugSystemVideo(missing.c_str(), L"videolog.html"), 0);
    EXPECT_EQ(LogFilePath(ELogChannel::Video), "");

    testing::internal::CaptureStderr();
    QEL_VIDEO_LOG(Error, L"decoder %d", 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: decoder 3"), std::string::npos);
    // Gives the write bit back, since an ordinary user cannot delete entries from a folder without
    // it.
    chmod(locked.c_str(), 0700);
}
