/*
 * Refuses an empty path or an unforced call in full screen, and otherwise hands the platform an
 * absolute path.
 */
#include "src/interface/DesktopWallpaper.h"

#include "engine/file/UserFolders.h"
#include "engine/platform/DesktopServices.h"
#include "src/shell/AppSetting.h"

#include <filesystem>

bool SetDesktopWallpaper(const std::wstring& path, int style, int force)
{
    if (path.empty() || (!force && mDevInitParams.fullScreen))
        return false;
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(qelcore::platform::ToRealPath(path), ec).string();
    // If no absolute path can be formed, the converted path is passed as it is.
    return qelcore::platform::SetWallpaper(ec ? qelcore::platform::ToRealPath(path) : absolute, style);
}
