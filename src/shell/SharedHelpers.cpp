/*
 * Gives the shell small shared routines for random and rounded floats, path and text splitting,
 * formatting and raising a window. The path functions cut what they hand back to
 * kGameTextBufferSize characters, and SplitModulePath builds its two results on SplitPath. The
 * pointer form of SplitString turns nulls into empty text and leaves the work to the view form.
 */
#include "src/shell/SharedHelpers.h"

#include "engine/base/GameRand.h"
#include "engine/base/StringUtil.h"
#include "engine/base/WideFormat.h"
#include "engine/platform/WindowSystem.h"

#include <cmath>
#include <cstdarg>

float RandomFloat()
{
    return static_cast<float>(qelcore::GameRand()) / 32767.0f;
}

float RoundFloat(float x)
{
    if (!std::isfinite(x))
        return x;
    float below = std::floor(x);
    float fraction = x - below;
    if (fraction > 0.5f)
        return below + 1.0f;
    if (fraction < 0.5f)
        return below;
    // Just an exact half arrives here: 2.5 has below 2 and gives 2, -2.5 has below -3 and gives
    // -2.
    return x > 0.0f ? below : below + 1.0f;
}

namespace
{
void CutToBuffer(std::wstring& s)
{
    if (s.size() > kGameTextBufferSize)
        s.resize(kGameTextBufferSize);
}
} // namespace

void SplitPath(std::wstring_view path, std::wstring* drive, std::wstring* folder, std::wstring* name,
               std::wstring* extension)
{
    qelcore::SplitPathW(path, drive, folder, name, extension);
    for (std::wstring* part : {drive, folder, name, extension})
        if (part)
            CutToBuffer(*part);
}

void SplitModulePath(std::wstring_view path, std::wstring* folder, std::wstring* file)
{
    std::wstring drive, dir, name, ext;
    SplitPath(path, &drive, &dir, &name, &ext);
    if (folder)
    {
        *folder += drive;
        *folder += dir;
        // Cut again after appending: two parts that fit singly can exceed the limit together, and
        // text the caller already had in front counts too.
        CutToBuffer(*folder);
    }
    if (file)
    {
        *file += name;
        *file += ext;
        CutToBuffer(*file);
    }
}

int FormatString(wchar_t* buffer, const wchar_t* format, ...)
{
    if (!buffer || !format)
        return -1;
    va_list args;
    va_start(args, format);
    int written = qelcore::VFormatWide(buffer, kGameTextBufferSize, format, args);
    va_end(args);
    return written;
}

void SplitString(std::wstring_view text, std::wstring_view delimiters, std::vector<std::wstring>& out)
{
    out.clear();
    if (text.empty())
        return;
    std::size_t pos = 0;
    for (;;)
    {
        // With no further item pos moves to the end of the text, which yields the empty last item:
        // "a,b," gives a, b and an empty one.
        pos = text.find_first_not_of(delimiters, pos);
        if (pos == std::wstring_view::npos)
            pos = text.size();
        std::size_t end = text.find_first_of(delimiters, pos);
        if (end == std::wstring_view::npos)
            end = text.size();
        out.emplace_back(text.substr(pos, end - pos));
        if (end == text.size())
            return;
        pos = end;
    }
}

void SplitString(const wchar_t* text, const wchar_t* delimiters, std::vector<std::wstring>& out)
{
    SplitString(std::wstring_view(text ? text : L""), std::wstring_view(delimiters ? delimiters : L""), out);
}

bool BringWindowToFront(HWND window, bool restore)
{
    qelcore::CWindowSystem* ws = qelcore::CWindowSystem::FromHandle(window);
    if (!ws)
        return false;
    if (ws->IsMinimized() && !restore)
        return true;
    if (ws->IsActive() && !ws->IsMinimized())
        return true;
    return ws->BringToFront();
}
