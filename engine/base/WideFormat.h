#pragma once
// printf-style formatting of wide text with the Windows wide convention the game's formats use:
// %s takes a wide string, %S a narrow (UTF-8) one, %ls / %hs force wide / narrow, %c / %C likewise.
// Numbers always use the C locale. Output is cut to the capacity and always terminated; nothing aborts.

#include <cstdarg>
#include <cstddef>
#include <string>

namespace qelcore
{
// Writes at most cap-1 units and a terminating zero; answers the number of units written (without the
// zero). A cap of 0 writes nothing.
int FormatWide(wchar_t* buf, std::size_t cap, const wchar_t* fmt, ...);
int VFormatWide(wchar_t* buf, std::size_t cap, const wchar_t* fmt, va_list args);

// Unbounded forms.
std::wstring FormatWideStr(const wchar_t* fmt, ...);
std::wstring VFormatWideStr(const wchar_t* fmt, va_list args);
} // namespace qelcore
