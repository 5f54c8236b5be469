/*
 * Builds the list of screen sizes the game may choose from. FindMode collects the raw modes and
 * the desktop mode from SDL, and BuildModeList, which needs no SDL, filters them, merges equal
 * sizes through AddSize and sorts the result.
 */
#include "engine/platform/DisplayModes.h"

#include "engine/base/Log.h"
#include "engine/platform/SdlVideo.h"

#include <SDL.h>
#include <algorithm>

namespace qelcore::platform
{
namespace
{
// Displays that do not tell their refresh rate are taken as the common 60 Hz, so that every size
// has a rate the game can choose.
constexpr int kUnknownRefresh = 60;

int KnownRefresh(int hz)
{
    return hz > 0 ? hz : kUnknownRefresh;
}

// Keeps one entry per size and one copy of each rate: 1920x1080 at 60, 144 and 60 again ends as a
// single entry with 60 and 144. The list is still unsorted here, hence the linear search.
void AddSize(DisplayModeList& list, int width, int height, int refresh)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const SDisplayMode& m) { return m.width == width && m.height == height; });
    if (it == list.end())
    {
        list.push_back(SDisplayMode{width, height, {}});
        // push_back may move the storage, which invalidates the old iterator.
        it = list.end() - 1;
    }
    if (std::find(it->refreshRates.begin(), it->refreshRates.end(), refresh) == it->refreshRates.end())
    {
        it->refreshRates.push_back(refresh);
    }
}
} // namespace

DisplayModeList BuildModeList(const std::vector<SRawMode>& modes, const SFindModeParams& params,
                              const SRawMode& desktop)
{
    DisplayModeList list;
    for (const SRawMode& m : modes)
    {
        // Formats with an unused fourth byte count as 24 bits in SDL, so a limit of 32 would drop
        // them.
        if (m.bitsPerPixel >= 24 && m.width >= params.minWidth && m.height >= params.minHeight)
        {
            AddSize(list, m.width, m.height, KnownRefresh(m.refreshRate));
        }
    }
    // The desktop size skips the minimum and depth tests, so a 640x480 desktop is listed even when
    // 800x600 is asked for. Zero sizes mean the desktop query failed and add nothing.
    if (desktop.width > 0 && desktop.height > 0)
    {
        AddSize(list, desktop.width, desktop.height, KnownRefresh(desktop.refreshRate));
    }
    std::sort(list.begin(), list.end(),
              [](const SDisplayMode& a, const SDisplayMode& b)
              { return a.width != b.width ? a.width < b.width : a.height < b.height; });
    for (SDisplayMode& m : list)
    {
        std::sort(m.refreshRates.begin(), m.refreshRates.end());
    }
    return list;
}

DisplayModeList FindMode(const SFindModeParams& params)
{
    if (!EnsureVideo())
    {
        return {};
    }
    const int display = GetCurrentDisplayIndex();
    std::vector<SRawMode> raw;
    const int count = SDL_GetNumDisplayModes(display);
    // SDL answers a negative count on failure; the loop then does not run and the desktop mode
    // alone can fill the list.
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(display, i, &m) == 0)
        {
            raw.push_back(SRawMode{m.w, m.h, m.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(m.format))});
        }
    }
    SRawMode desktop;
    SDL_DisplayMode d{};
    if (SDL_GetDesktopDisplayMode(display, &d) == 0)
    {
        desktop = SRawMode{d.w, d.h, d.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(d.format))};
    }
    else
    {
        QEL_LOG_WARNING(L"FindMode: no desktop mode for display %d: %S", display, SDL_GetError());
    }
    DisplayModeList list = BuildModeList(raw, params, desktop);
    if (list.empty())
    {
        QEL_LOG_ERROR(L"FindMode: display %d offers no mode of at least %dx%d", display, params.minWidth,
                      params.minHeight);
    }
    return list;
}

void ReleaseMode(DisplayModeList& modes)
{
    modes.clear();
    // clear alone keeps the capacity; this asks the vector to give the memory back.
    modes.shrink_to_fit();
}
} // namespace qelcore::platform
