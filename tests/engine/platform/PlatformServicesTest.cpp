/*
 * Runs the platform services against the real operating system: a signal between threads, a
 * per-folder lock whose holder can be asked to come forward, and links and wallpapers handed to
 * desktop programs. The desktop tests put shell scripts first on PATH and compare what these wrote
 * down with the expected arguments. Environment variables belong to the whole process, so helper
 * objects change them and put them back when their scope ends. OpenUrl does not wait for its
 * program, so its tests poll for the script's output with a deadline.
 */
#include "engine/base/Log.h"
#include "engine/platform/AutoResetEvent.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/SingleInstance.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace qelcore::platform;
using merrow::test::TempDir;
using Clock = std::chrono::steady_clock;

namespace
{
// Gives an empty string when the file can't be opened, which lets a test poll for a log that no
// script has written yet.
std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts stand-ins for the desktop's tools first on PATH: each appends its arguments, one per line and
// "--" after the last, to calls.log; `-l` answers listing (for the xfconf-query listing).
class FakeTools
{
public:
    FakeTools() : mOldPath(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        // The old PATH stays behind the scripts' folder, so other programs are still found.
        setenv("PATH", (mDir.Str() + ":" + mOldPath).c_str(), 1);
    }
    ~FakeTools() { setenv("PATH", mOldPath.c_str(), 1); }

    // All tools share one log, which records arguments but not the tool's name. The listing
    // becomes a printf format inside single quotes: a \n in it turns into a line break, and it
    // must hold no percent sign or single quote.
    void Add(const std::string& name, const std::string& listing = "")
    {
        const std::filesystem::path script = mDir / name;
        std::ofstream out(script);
        // The closing exit 0 matters: without it the script would return the status of its last
        // loop, a failure whenever the last argument is not -l.
        out << "#!/bin/sh\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << Log().string() << "'; done\n"
            << "printf -- '--\\n' >> '" << Log().string() << "'\n"
            << "for a in \"$@\"; do [ \"$a\" = -l ] && printf '" << listing << "'; done\n"
            << "exit 0\n";
        // Closed before use, since Linux refuses to run a file that is still open for writing.
        out.close();
        chmod(script.c_str(), 0755);
    }
    std::filesystem::path Log() const { return mDir / "calls.log"; }
    std::string Calls() const { return ReadText(Log()); }
    const TempDir& Dir() const { return mDir; }

private:
    TempDir mDir;
    std::string mOldPath;
};

// Sets a variable for one scope, or removes it when value is nullptr. mHad tells a variable that
// was empty from one that was absent, so the destructor restores either state.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
        {
            // Copied before setenv, which may overwrite the text getenv points to.
            mOld = old;
            mHad = true;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { mHad ? setenv(mName.c_str(), mOld.c_str(), 1) : unsetenv(mName.c_str()); }

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};
} // namespace

TEST(AutoResetEvent, SetsCoalesceAndWaitTimesOut)
{
    CAutoResetEvent event;
    event.Set();
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    const auto start = Clock::now();
    EXPECT_FALSE(event.Wait(30)) << "two Sets are one signal, and Wait took it down";
    // 25 rather than 30 leaves room for timer rounding.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(25));

    std::thread setter(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            event.Set();
        });
    // Passes whether the Set comes before or during the wait, because a Set stays up until a Wait
    // takes it.
    EXPECT_TRUE(event.Wait(5000)) << "a Set from another thread wakes the waiter";
    setter.join();
    EXPECT_FALSE(event.Wait(0));
}

TEST(SingleInstance, SecondHolderIsRefusedAndItsRaiseReachesTheFirst)
{
    TempDir tmp;
    // A folder too deep for a socket address works as well as a short one.
    const std::string deep = (tmp / std::string(120, 'd')).string();
    // The 120 letters alone exceed the 108 bytes Linux gives a Unix socket path.
    std::filesystem::create_directories(deep);
    for (const std::string& folder : {tmp.Str(), deep})
    {
        CSingleInstance first;
        ASSERT_TRUE(first.Acquire(folder)) << folder;
        EXPECT_EQ(first.ServeRequests(), 0);
        {
            // Refused although both holders live in one process. It is gone before the first one
            // counts, so requests must outlast whoever sent them.
            CSingleInstance second;
            EXPECT_FALSE(second.Acquire(folder));
            EXPECT_FALSE(second.IsHeld());
            EXPECT_TRUE(CSingleInstance::SendRaise(folder));
            EXPECT_TRUE(CSingleInstance::SendRaise(folder));
        }
        EXPECT_EQ(first.ServeRequests(), 2);
        EXPECT_EQ(first.ServeRequests(), 0) << "each request counts once";
        first.Release();
        EXPECT_FALSE(CSingleInstance::SendRaise(folder)) << "nobody listens any more";
        // Acquired while first still exists: Release frees the lock, not the destructor.
        CSingleInstance next;
        EXPECT_TRUE(next.Acquire(folder)) << "the lock is free again";
    }
}

TEST(SingleInstance, AnotherProcessIsRefusedAndRaisesTheRunningOne)
{
    TempDir tmp;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Forked before the parent takes the lock, so the child inherits nothing of it. The pipe then
    // holds the child back until the lock is taken.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The second copy of the game, started while the first runs.
        char c;
        // With its own copy of the write end closed, the child reads end of file if the parent
        // quits early, and leaves with 10 instead of hanging.
        close(ready[1]);
        if (read(ready[0], &c, 1) != 1)
        {
            _exit(10);
        }
        const bool locked = SingleInstanceLock(tmp.Str());
        const bool raised = !locked && RaiseOtherInstance();
        // _exit skips the cleanup and buffered output copied from the parent, and keeps the child
        // from running on into the other tests.
        _exit(locked ? 11 : raised ? 0 : 12);
    }
    close(ready[0]);
    ASSERT_TRUE(SingleInstanceLock(tmp.Str()));
    ASSERT_EQ(write(ready[1], "x", 1), 1);
    close(ready[1]);
    int status = 0;
    // Once the child has ended, its raise has been sent, so the count below needs no polling.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no start signal, 11: took the lock, 12: raise not delivered";
    EXPECT_EQ(ServeInstanceRequests(), 1);
}

TEST(DesktopServices, OnlyWebUrlsAreOpened)
{
    FakeTools tools;
    tools.Add("xdg-open");
    // Other schemes, addresses without a host, and blanks or line breaks at the start or inside.
    const char* refused[] = {"ftp://example.org/",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "",
                             "http://",
                             "https:",
                             " http://example.org",
                             "http://a b",
                             "http://a\nb",
                             "-http://example.org",
                             "mailto:a@b.c"};
    for (const char* url : refused)
    {
        EXPECT_FALSE(IsOpenableUrl(url)) << url;
        EXPECT_FALSE(OpenUrl(std::string_view(url))) << url;
    }
    EXPECT_TRUE(IsOpenableUrl("HTTPS://Example.org/x"));
    EXPECT_TRUE(IsOpenableUrl("http://example.org/caf\xC3\xA9"));

    // Reaches xdg-open as one argument, exactly as given: no shell word-splits or expands it.
    const std::string url = "https://example.org/a?b=1&c=$(touch%20x);d='e'";
    ASSERT_TRUE(OpenUrl(std::wstring(url.begin(), url.end())));
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // The script writes "--" last, so finding it means the arguments are complete.
    while (tools.Calls().find("--\n") == std::string::npos && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Full equality also shows that no refused address reached the log.
    EXPECT_EQ(tools.Calls(), url + "\n--\n");
}

TEST(DesktopServices, WallpaperUsesTheDesktopsTool)
{
    FakeTools tools;
    tools.Add("gsettings");
    tools.Add("dbus-send");
    tools.Add("xfconf-query",
              "/backdrop/screen0/monitor0/workspace0/last-image\\n/backdrop/screen0/monitor0/"
              "workspace0/image-style\\n/backdrop/screen0/monitorHDMI/workspace0/last-image\\n");
    // The blank in the name must become %20 in the URI, while XFCE below gets the plain path.
    const std::string image = (tools.Dir() / "my wall.png").string();
    std::ofstream(image) << "png";
    const std::string uri = FileUri(image);
    EXPECT_EQ(uri.find(' '), std::string::npos);
    EXPECT_NE(uri.find("my%20wall.png"), std::string::npos);
    EXPECT_EQ(uri.rfind("file:///", 0), 0u);

    // Removed for the whole test, so that XDG_CURRENT_DESKTOP alone names the desktop.
    ScopedEnv session("DESKTOP_SESSION", nullptr);
    {
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", nullptr);
        EXPECT_FALSE(SetWallpaper(image, 0)) << "no desktop recognised";
    }
    {
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        EXPECT_FALSE(SetWallpaper((tools.Dir() / "missing.png").string(), 2));
        EXPECT_TRUE(SetWallpaper(image, 2));
        const std::string schema = "set\norg.gnome.desktop.background\n";
        EXPECT_EQ(tools.Calls(), schema + "picture-uri\n" + uri + "\n--\n" + schema + "picture-uri-dark\n" +
                                     uri + "\n--\n" + schema + "picture-options\ncentered\n--\n");
        // Emptied between steps, so each check sees its own calls.
        std::filesystem::remove(tools.Log());
        EXPECT_TRUE(SetWallpaper(image, 1));
        EXPECT_NE(tools.Calls().find("picture-options\nwallpaper\n"), std::string::npos);
        std::filesystem::remove(tools.Log());
    }
    {
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
        EXPECT_TRUE(SetWallpaper(image, 2));
        const std::string calls = tools.Calls();
        EXPECT_NE(calls.find("org.kde.PlasmaShell.evaluateScript\nstring:"), std::string::npos);
        EXPECT_NE(calls.find("writeConfig('Image', '" + uri + "')"), std::string::npos);
        EXPECT_NE(calls.find("writeConfig('FillMode', 6)"), std::string::npos);
        std::filesystem::remove(tools.Log());
    }
    {
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
        EXPECT_TRUE(SetWallpaper(image, 0));
        const std::string set = "-c\nxfce4-desktop\n-p\n/backdrop/screen0/";
        // One listing call, then two calls for each last-image property. The image-style name is
        // derived from it: monitorHDMI lists none and still gets one, which is why -n (create) and
        // a type are passed.
        EXPECT_EQ(tools.Calls(), "-c\nxfce4-desktop\n-l\n--\n" + set +
                                     "monitor0/workspace0/last-image\n-s\n" + image + "\n--\n" + set +
                                     "monitor0/workspace0/image-style\n-n\n-t\nint\n-s\n3\n--\n" + set +
                                     "monitorHDMI/workspace0/last-image\n-s\n" + image + "\n--\n" + set +
                                     "monitorHDMI/workspace0/image-style\n-n\n-t\nint\n-s\n3\n--\n");
    }
}

// The browser started for a link gets no file of the game: not the log (before, it received log.html's
// descriptor), nor a descriptor some library left inheritable.
TEST(DesktopServices, StartedProgramsInheritNoFiles)
{
    TempDir dir;
    const std::filesystem::path fdList = dir / "fds.txt";
    {
        const std::filesystem::path script = dir / "xdg-open";
        std::ofstream out(script);
        // Written under another name and then moved, so fds.txt is complete as soon as it exists.
        out << "#!/bin/sh\nfor f in /proc/$$/fd/*; do readlink \"$f\"; done > '" << fdList.string()
            << ".part'\nmv '" << fdList.string() << ".part' '" << fdList.string() << "'\n";
        out.close();
        chmod(script.c_str(), 0755);
    }
    ScopedEnv path("PATH", (dir.Str() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "")).c_str());
    ASSERT_GE(qelcore::InitDebugSystem(dir.Path().wstring().c_str(), L"log.html"), 0);
    // Opened without O_CLOEXEC, so a started program would normally inherit it. It stays open,
    // like the log, until the script has reported.
    const int leaky = ::open((dir / "leaky.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(leaky, 0);
    ASSERT_TRUE(OpenUrl(std::string_view("https://example.org/")));
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(fdList) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(leaky);
    qelcore::ShutdownDebugSystem();
    const std::string fds = ReadText(fdList);
    // An empty list would let both checks below pass without proving anything.
    EXPECT_FALSE(fds.empty());
    EXPECT_EQ(fds.find(dir.Str() + "/log.html"), std::string::npos) << fds;
    EXPECT_EQ(fds.find(dir.Str() + "/leaky.txt"), std::string::npos) << fds;
}
