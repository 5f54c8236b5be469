#pragma once
// The name (or text) argument of an engine call. It is a std::wstring_view, so the call's body reads
// it as one, but built from a null const wchar_t* it is the empty name and the call is logged with the
// caller's place: a null pointer turned directly into a std::wstring_view would crash the process
// before the call began.

#include <string>
#include <string_view>

namespace qelcore
{
class NameArg : public std::wstring_view
{
public:
    NameArg() = default;
    NameArg(std::wstring_view s) noexcept : std::wstring_view(s) {}
    NameArg(const std::wstring& s) noexcept : std::wstring_view(s) {}
    // The builtins (not std::source_location, which every compiler in use does not have) give the
    // caller's place: default arguments are evaluated where the call is.
    NameArg(const wchar_t* s, const char* file = __builtin_FILE(), int line = __builtin_LINE(),
            const char* function = __builtin_FUNCTION())
        : std::wstring_view(s ? std::wstring_view(s) : std::wstring_view())
    {
        if (!s)
            LogNull(file, line, function);
    }

private:
    static void LogNull(const char* file, int line, const char* function);
};
} // namespace qelcore
