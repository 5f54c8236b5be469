#pragma once
// Opening a web link in the user's browser and setting the desktop wallpaper. Both run the desktop's
// own tools with an argument vector (never a shell) and are best effort: a refusal is logged and
// answered false; the game goes on.

#include "engine/base/NameArg.h"

#include <string>
#include <string_view>

namespace qelcore::platform
{
// An http:// or https:// URL (scheme in any letter case) with something after the scheme and no
// blank or control character.
bool IsOpenableUrl(std::string_view url);
// Hands an openable URL to xdg-open (not waited for; reaped in the background). Anything else is
// refused and logged. True when xdg-open was started.
bool OpenUrl(std::string_view utf8Url);
bool OpenUrl(qelcore::NameArg url);

// Sets the image at path (UTF-8, made absolute) as the wallpaper. style: 1 tile, 2 centre, any other
// value stretch. Recognises the desktop from XDG_CURRENT_DESKTOP (else DESKTOP_SESSION): the
// GNOME family (gsettings), KDE Plasma (its desktop script over D-Bus) and XFCE (xfconf-query).
// False and a log line when the file is missing, no desktop is recognised or its tool fails.
bool SetWallpaper(const std::string& path, int style);

// "file://" and the path with every byte outside the unreserved characters and '/' percent-encoded.
std::string FileUri(const std::string& absolutePath);
} // namespace qelcore::platform
