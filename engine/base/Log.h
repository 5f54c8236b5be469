#pragma once
// The engine's HTML logs: log.html (engine and game), soundlog.html and videolog.html.
// An entry is made in three calls: InitError sets a printf-style wide message (FormatWide), then
// ErrorAddFileAndLine attaches the source, then AddDebugInfo / AddDebugWarning / AddDebugError
// commits it. Entries are HTML-escaped and flushed at once. Before a log is opened entries go to
// stderr; a log that cannot be opened never stops the game. Thread-safe.

#include <string>

namespace qelcore
{
enum class ELogLevel
{
    Info,
    Warning,
    Error
};
enum class ELogChannel
{
    Main,
    Sound,
    Video
};

int InitDebugSystem(const wchar_t* folder, const wchar_t* file);
void ShutdownDebugSystem();

void InitError(const wchar_t* fmt, ...);
void ErrorAddFileAndLine(const wchar_t* file, int line);
void ErrorAddFileAndLine(const char* file, int line);
void AddDebugInfo();
void AddDebugWarning();
void AddDebugError();

// One-call entry for engine code: formats and commits at once on the given channel.
void LogMessage(ELogChannel channel, ELogLevel level, const char* file, int line, const wchar_t* fmt, ...);

// Test hook: the path of the log file of a channel ("" when not open).
std::string LogFilePath(ELogChannel channel);
} // namespace qelcore

namespace qelsound
{
int InitDebugSystemSound(const wchar_t* folder, const wchar_t* file);
}
namespace qelvideo
{
int InitDebugSystemVideo(const wchar_t* folder, const wchar_t* file);
}

#define QEL_LOG_INFO(...) ::qelcore::LogMessage(::qelcore::ELogChannel::Main, ::qelcore::ELogLevel::Info, __FILE__, __LINE__, __VA_ARGS__)
#define QEL_LOG_WARNING(...) ::qelcore::LogMessage(::qelcore::ELogChannel::Main, ::qelcore::ELogLevel::Warning, __FILE__, __LINE__, __VA_ARGS__)
#define QEL_LOG_ERROR(...) ::qelcore::LogMessage(::qelcore::ELogChannel::Main, ::qelcore::ELogLevel::Error, __FILE__, __LINE__, __VA_ARGS__)
#define QEL_SOUND_LOG(level, ...) ::qelcore::LogMessage(::qelcore::ELogChannel::Sound, ::qelcore::ELogLevel::level, __FILE__, __LINE__, __VA_ARGS__)
#define QEL_VIDEO_LOG(level, ...) ::qelcore::LogMessage(::qelcore::ELogChannel::Video, ::qelcore::ELogLevel::level, __FILE__, __LINE__, __VA_ARGS__)
