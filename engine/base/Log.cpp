/*
 * Writes log entries as rows of an HTML table, one file per channel, or as plain lines on stderr
 * while the channel has no open file. Entries reach Write by two routes: the three-call route
 * gathers one in gPending and Commit sends it to the main channel, while LogMessage formats and
 * writes at once on a given channel. gMutex guards gLogs and gPending. It is not recursive, so
 * code that holds it must call Write directly and not the public functions.
 */
#include "engine/base/Log.h"

#include "engine/base/RegularFile.h"
#include "engine/base/Result.h"
#include "engine/base/TextCodec.h"
#include "engine/base/WideFormat.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace qelcore
{
namespace
{
// Time zero of the log is the moment this variable is initialised, not the opening of a log. The
// steady clock keeps the times rising when the system clock is changed.
const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();

struct LogFile
{
    std::FILE* file = nullptr;
    std::string path;
};

struct Pending
{
    bool hasMessage = false;
    std::wstring message;
    std::string source;
    int line = 0;
};

std::mutex gMutex;
// Indexed by the value of ELogChannel, so a new channel needs a larger array.
LogFile gLogs[3];
Pending gPending;

LogFile& LogOf(ELogChannel ch)
{
    return gLogs[static_cast<int>(ch)];
}

const char* LevelName(ELogLevel level)
{
    switch (level)
    {
    case ELogLevel::Warning:
        return "Warning";
    case ELogLevel::Error:
        return "Error";
    default:
        return "Info";
    }
}

const char* LevelClass(ELogLevel level)
{
    switch (level)
    {
    case ELogLevel::Warning:
        return "warning";
    case ELogLevel::Error:
        return "error";
    default:
        return "info";
    }
}

// Works byte by byte: the bytes of a multi-byte UTF-8 character match no case and pass unchanged.
// The result goes to a second string, so the ampersand of an inserted entity is not escaped again.
std::string Escape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
    {
        switch (c)
        {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

double SecondsSinceStart()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
}

std::string Seconds()
{
    return WideToUtf8(FormatWideStr(L"%.3f", SecondsSinceStart()));
}

// Caller holds gMutex.
void Write(ELogChannel ch, ELogLevel level, std::wstring_view message, std::string_view source, int line)
{
    const std::string text = WideToUtf8(message);
    // Gives for example "Game.cpp:42"; without a source the line number is dropped too.
    const std::string where =
        source.empty() ? std::string() : std::string(source) + ":" + std::to_string(line);
    const std::string time = Seconds();
    LogFile& log = LogOf(ch);
    if (!log.file)
    {
        const std::string suffix = where.empty() ? std::string() : " (" + where + ")";
        std::fprintf(stderr, "[%s] %s: %s%s\n", time.c_str(), LevelName(level), text.c_str(), suffix.c_str());
        std::fflush(stderr);
        return;
    }
    std::fprintf(log.file, "<tr class=\"%s\"><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>\n",
                 LevelClass(level), time.c_str(), LevelName(level), Escape(text).c_str(),
                 Escape(where).c_str());
    std::fflush(log.file);
}

void CloseLog(LogFile& log)
{
    // The closing tags are written only to a log that was open. The entry is reset in either case,
    // so later messages of the channel go to stderr and a second close does nothing.
    if (log.file)
    {
        std::fputs("</table>\n</body>\n</html>\n", log.file);
        std::fclose(log.file);
    }
    log.file = nullptr;
    log.path.clear();
}

int Open(ELogChannel ch, const wchar_t* folder, const wchar_t* file)
{
    // "logs" and "log.html" give "logs/log.html"; a null or empty folder leaves the name relative
    // to the current folder.
    std::string path = folder ? WideToUtf8(folder) : std::string();
    if (!path.empty() && path.back() != '/')
        path += '/';
    const std::string name = file ? WideToUtf8(file) : std::string();
    path += name;

    std::lock_guard<std::mutex> lock(gMutex);
    LogFile& log = LogOf(ch);
    // The old log is closed first, so opening the same path again does not truncate a file still
    // being written. If the new open fails, the channel stays closed.
    CloseLog(log);
    // A log named by a FIFO or device is refused like a missing folder: the open must never block.
    std::FILE* f = name.empty() ? nullptr : platform::OpenRegularStream(path, "wb");
    if (!f)
    {
        // Calls Write because gMutex is already held here and LogMessage would lock it again. The
        // channel has no file at this point, so the message goes to stderr.
        Write(ch, ELogLevel::Error, L"The log file could not be opened: " + Utf8ToWide(path), __FILE__,
              __LINE__);
        return E_FAIL;
    }
    log.file = f;
    log.path = path;
    std::fprintf(f,
                 "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%s</title>\n"
                 "<style>\nbody { font-family: monospace; }\ntd { padding: 0 8px; vertical-align: top; }\n"
                 "tr.warning { background: #fff3c0; }\ntr.error { background: #ffd0d0; }\n</style>\n"
                 "</head>\n<body>\n<table>\n"
                 "<tr><th>Time (s)</th><th>Level</th><th>Message</th><th>Source</th></tr>\n",
                 Escape(name).c_str());
    std::fflush(f);
    return S_OK;
}

void Commit(ELogLevel level)
{
    std::lock_guard<std::mutex> lock(gMutex);
    Write(ELogChannel::Main, level,
          gPending.hasMessage ? std::wstring_view(gPending.message) : L"(no message)", gPending.source,
          gPending.line);
    // Clearing the slot keeps a later commit without InitError from repeating this entry; it logs
    // "(no message)" instead.
    gPending = Pending{};
}
} // namespace

int InitDebugSystem(const wchar_t* folder, const wchar_t* file)
{
    return Open(ELogChannel::Main, folder, file);
}

void ShutdownDebugSystem()
{
    // Logging still works after this: the entries go to stderr until a log is opened again.
    std::lock_guard<std::mutex> lock(gMutex);
    for (LogFile& log : gLogs)
        CloseLog(log);
}

void InitError(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::wstring message = VFormatWideStr(fmt, ap);
    va_end(ap);
    // The message is formatted before the lock is taken, so other threads do not wait for the
    // formatting.
    std::lock_guard<std::mutex> lock(gMutex);
    // This also drops the source of an entry that was never committed, so ErrorAddFileAndLine has
    // to come after InitError.
    gPending = Pending{};
    gPending.hasMessage = true;
    gPending.message = std::move(message);
}

void ErrorAddFileAndLine(const wchar_t* file, int line)
{
    std::string source = file ? WideToUtf8(file) : std::string();
    std::lock_guard<std::mutex> lock(gMutex);
    gPending.source = std::move(source);
    gPending.line = line;
}

void ErrorAddFileAndLine(const char* file, int line)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gPending.source = file ? file : "";
    gPending.line = line;
}

void AddDebugInfo()
{
    Commit(ELogLevel::Info);
}
void AddDebugWarning()
{
    Commit(ELogLevel::Warning);
}
void AddDebugError()
{
    Commit(ELogLevel::Error);
}

void LogMessage(ELogChannel channel, ELogLevel level, const char* file, int line, const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::wstring message = VFormatWideStr(fmt, ap);
    va_end(ap);
    std::lock_guard<std::mutex> lock(gMutex);
    Write(channel, level, message, file ? file : "", line);
}

std::string LogFilePath(ELogChannel channel)
{
    std::lock_guard<std::mutex> lock(gMutex);
    // The path is copied while the lock is still held, so the caller's string does not change when
    // the log is closed.
    return LogOf(channel).path;
}
} // namespace qelcore

namespace qelsound
{
int InitDebugSystemSound(const wchar_t* folder, const wchar_t* file)
{
    // Open sits in an unnamed namespace inside qelcore, so the qualified name reaches it, but only
    // from this source file.
    return qelcore::Open(qelcore::ELogChannel::Sound, folder, file);
}
} // namespace qelsound

namespace qelvideo
{
int InitDebugSystemVideo(const wchar_t* folder, const wchar_t* file)
{
    return qelcore::Open(qelcore::ELogChannel::Video, folder, file);
}
} // namespace qelvideo
