#pragma once
// The name (or text) argument of an engine call. It is a std::wstring_view, so the call's body reads
// it as one, but built from a null const wchar_t* it is the empty name and the call is logged with the
// caller's place: a null pointer turned directly into a std::wstring_view would crash the process
// before the call began.

#include <source_location>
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
    NameArg(const wchar_t* s, std::source_location where = std::source_location::current())
        : std::wstring_view(s ? std::wstring_view(s) : std::wstring_view())
    {
        if (!s)
            LogNull(where);
    }

private:
    static void LogNull(const std::source_location& where);
};
} // namespace qelcore
