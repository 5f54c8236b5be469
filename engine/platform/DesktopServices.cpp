/*
 * Opens web links and sets the wallpaper by running the desktop's command-line tools through
 * ChildProcess. A link is checked by IsOpenableUrl and then handed over without waiting, so only
 * the start can be reported. A wallpaper path is made absolute, the desktop is detected from the
 * environment, and one setter per desktop family translates the style number and waits for its
 * tools. FileUri supplies the escaped form that the GNOME and KDE setters need, while XFCE takes
 * the plain path.
 */
#include "engine/platform/DesktopServices.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/platform/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace qelcore::platform
{
namespace
{
enum class EDesktop
{
    Unknown,
    Gnome,
    Kde,
    Xfce
};

struct SDesktopName
{
    const char* name;
    EDesktop desktop;
};

// Names as XDG_CURRENT_DESKTOP lists them, compared without regard to case.
constexpr SDesktopName kDesktopNames[] = {
    {"gnome", EDesktop::Gnome},
    {"gnome-classic", EDesktop::Gnome},
    {"gnome-flashback", EDesktop::Gnome},
    {"ubuntu", EDesktop::Gnome},
    {"unity", EDesktop::Gnome},
    {"budgie", EDesktop::Gnome},
    {"budgie-desktop", EDesktop::Gnome},
    {"pantheon", EDesktop::Gnome},
    {"kde", EDesktop::Kde},
    {"plasma", EDesktop::Kde},
    {"xfce", EDesktop::Xfce},
    {"xfce4", EDesktop::Xfce},
};

// The first recognised entry of the colon-separated list decides and unknown ones are skipped:
// "Foo:GNOME" gives Gnome. A null list, as getenv returns for an unset variable, is Unknown.
EDesktop DesktopFromList(const char* list)
{
    if (list == nullptr)
    {
        return EDesktop::Unknown;
    }
    std::stringstream names(list);
    std::string name;
    while (std::getline(names, name, ':'))
    {
        for (const SDesktopName& d : kDesktopNames)
        {
            if (StrICmpAscii(name, d.name) == 0)
            {
                return d.desktop;
            }
        }
    }
    return EDesktop::Unknown;
}

EDesktop DetectDesktop()
{
    const EDesktop d = DesktopFromList(std::getenv("XDG_CURRENT_DESKTOP"));
    // DESKTOP_SESSION is consulted also when the first variable is set but names no desktop from
    // the table.
    return d != EDesktop::Unknown ? d : DesktopFromList(std::getenv("DESKTOP_SESSION"));
}

bool SetGnome(const std::string& path, int style)
{
    const char* options = style == 1 ? "wallpaper" : style == 2 ? "centered" : "stretched";
    const std::string uri = FileUri(path);
    const std::string schema = "org.gnome.desktop.background";
    const bool picture = RunAndWait({"gsettings", "set", schema, "picture-uri", uri}) == 0;
    // Older releases have no dark variant; its failure changes nothing.
    RunAndWait({"gsettings", "set", schema, "picture-uri-dark", uri});
    // The fit is set even if the picture failed, but success needs both commands to exit with 0.
    const bool fit = RunAndWait({"gsettings", "set", schema, "picture-options", options}) == 0;
    return picture && fit;
}

bool SetKde(const std::string& path, int style)
{
    // The image plugin's fill modes: 0 stretch, 3 tile, 6 centre. The URI is percent-encoded, so it
    // holds no quote or backslash that could end the script's string.
    const int fill = style == 1 ? 3 : style == 2 ? 6 : 0;
    const std::string script = "var all = desktops(); for (var i = 0; i < all.length; i++) { var d = all[i]; "
                               "d.wallpaperPlugin = 'org.kde.image'; "
                               "d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General']; "
                               "d.writeConfig('Image', '" +
                               FileUri(path) + "'); d.writeConfig('FillMode', " + std::to_string(fill) +
                               "); }";
    return RunAndWait({"dbus-send", "--session", "--type=method_call", "--dest=org.kde.plasmashell",
                       "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", "string:" + script}) == 0;
}

bool SetXfce(const std::string& path, int style)
{
    // Every monitor and workspace has its own backdrop properties; set each "last-image" listed.
    const int imageStyle = style == 1 ? 2 : style == 2 ? 1 : 3;
    std::string listing;
    if (RunAndWait({"xfconf-query", "-c", "xfce4-desktop", "-l"}, &listing) != 0)
    {
        return false;
    }
    const std::string suffix = "/last-image";
    bool any = false;
    std::stringstream lines(listing);
    std::string prop;
    while (std::getline(lines, prop))
    {
        // The length test comes first because the sizes are unsigned: a name shorter than the
        // suffix would make the subtraction wrap round.
        if (prop.size() <= suffix.size() ||
            prop.compare(prop.size() - suffix.size(), suffix.size(), suffix) != 0)
        {
            continue;
        }
        if (RunAndWait({"xfconf-query", "-c", "xfce4-desktop", "-p", prop, "-s", path}) == 0)
        {
            any = true;
            // The style sits beside the image: ".../workspace0/last-image" becomes
            // ".../workspace0/image-style".
            const std::string styleProp = prop.substr(0, prop.size() - suffix.size()) + "/image-style";
            // The -n option creates the property where it does not exist yet, which is why its
            // type must be given. The result is not counted, as the image itself is already set.
            RunAndWait({"xfconf-query", "-c", "xfce4-desktop", "-p", styleProp, "-n", "-t", "int", "-s",
                        std::to_string(imageStyle)});
        }
    }
    // One backdrop changed is enough for success; a listing without a "last-image" entry answers
    // false.
    return any;
}
} // namespace

bool IsOpenableUrl(std::string_view url)
{
    std::size_t schemeLength = 0;
    if (url.size() > 7 && StrICmpAscii(url.substr(0, 7), "http://") == 0)
    {
        schemeLength = 7;
    }
    else if (url.size() > 8 && StrICmpAscii(url.substr(0, 8), "https://") == 0)
    {
        schemeLength = 8;
    }
    if (schemeLength == 0)
    {
        return false;
    }
    for (const char c : url)
    {
        // Where char is signed, bytes of 0x80 and above would be negative and count as control
        // characters; the cast lets UTF-8 text through.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
        {
            return false;
        }
    }
    return true;
}

bool OpenUrl(std::string_view utf8Url)
{
    // A string_view need not end in a null character, so a copy is made for the log calls and the
    // argument vector.
    const std::string url(utf8Url);
    if (!IsOpenableUrl(url))
    {
        QEL_LOG_WARNING(L"OpenUrl refused: %S", url.c_str());
        return false;
    }
    if (!SpawnDetached({"xdg-open", url}))
    {
        QEL_LOG_WARNING(L"OpenUrl: xdg-open could not be started for %S", url.c_str());
        return false;
    }
    return true;
}

bool OpenUrl(qelcore::NameArg url)
{
    return OpenUrl(WideToUtf8(url));
}

std::string FileUri(const std::string& absolutePath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : absolutePath)
    {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                           u == '-' || u == '.' || u == '_' || u == '~' || u == '/';
        if (plain)
        {
            uri += c;
        }
        else
        {
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 0xF];
        }
    }
    return uri;
}

bool SetWallpaper(const std::string& path, int style)
{
    // With an error code the filesystem calls report failure through ec instead of throwing, so a
    // bad path ends in the log line below.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec || !std::filesystem::is_regular_file(absolute, ec))
    {
        QEL_LOG_WARNING(L"SetWallpaper: no image file %S", path.c_str());
        return false;
    }
    // Removes "." and ".." by text alone; symbolic links stay as they are.
    const std::string file = absolute.lexically_normal().string();
    bool done = false;
    switch (DetectDesktop())
    {
    case EDesktop::Gnome:
        done = SetGnome(file, style);
        break;
    case EDesktop::Kde:
        done = SetKde(file, style);
        break;
    case EDesktop::Xfce:
        done = SetXfce(file, style);
        break;
    case EDesktop::Unknown:
        // The variable may be unset, and a null pointer must not reach the %S format.
        QEL_LOG_WARNING(L"SetWallpaper: no supported desktop recognised (XDG_CURRENT_DESKTOP \"%S\")",
                        std::getenv("XDG_CURRENT_DESKTOP") ? std::getenv("XDG_CURRENT_DESKTOP") : "");
        return false;
    }
    if (!done)
    {
        QEL_LOG_WARNING(L"SetWallpaper: the desktop's tool did not set %S", file.c_str());
    }
    return done;
}
} // namespace qelcore::platform
