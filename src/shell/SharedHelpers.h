#pragma once
// Small helpers the whole game shares: its random number rule, rounding, path splitting, bounded
// formatting of object names, text splitting, and raising the game window.

#include "engine/platform/WinMessages.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The game's fixed name and path buffers hold this many wide characters.
inline constexpr std::size_t kGameTextBufferSize = 260;

// GameRand() / 32767: a value in 0..1, both ends possible.
float RandomFloat();

// The whole number nearest to x; an exact half goes toward zero (2.5 -> 2, -2.5 -> -2).
float RoundFloat(float x);

// Drive (always empty here), folder (with its trailing separator), file name and extension (with its
// dot) of a path with \ or / separators. Any output may be null; each part is cut to 260 characters.
void SplitPath(std::wstring_view path, std::wstring* drive, std::wstring* folder, std::wstring* name,
               std::wstring* extension);
// Appends drive and folder of the path to folder and name and extension to file; each output may be null
// and is cut to 260 characters.
void SplitModulePath(std::wstring_view path, std::wstring* folder, std::wstring* file);

// printf-style formatting (the wide convention: %s wide, %S narrow) into a caller's buffer of 260 wide
// characters: longer output is cut, the text is always terminated. Answers the characters written, -1
// for a null buffer or format.
int FormatString(wchar_t* buffer, const wchar_t* format, ...);

// Clears out, then splits text at runs of any of the delimiter characters: leading delimiters give no
// item, trailing delimiters one empty last item, a text of delimiters only one empty item, an empty
// text none.
void SplitString(std::wstring_view text, std::wstring_view delimiters, std::vector<std::wstring>& out);
// The same; a null text or delimiter set counts as empty.
void SplitString(const wchar_t* text, const wchar_t* delimiters, std::vector<std::wstring>& out);

// Brings the game window to the front: a minimised window is restored only with restore (without,
// the answer is true and nothing changes); true when it has the input focus afterwards. No window:
// false.
bool BringWindowToFront(HWND window, bool restore);
