#pragma once
// qelcore::CRenderSetingsManager: the registry of named render settings. Id 0 is the built-in
// alpha-blending setting; it has no name and answers every unknown name and invalid id, so a game
// that asks for a setting nobody defined still draws, alpha-blended. Names compare ASCII
// case-insensitively. Files are XML of our own (docs/render.md); a later file overrides the
// settings of the names it repeats, keeping their ids.

#include "engine/base/NameArg.h"
#include "engine/render/RenderSeting.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qelcore
{
class CRenderSetingsManager
{
public:
    CRenderSetingsManager();

    // Reads the settings file through the Xml category. Negative (logged) when the file is
    // missing or not well-formed; the settings known before stay. flag is accepted.
    int LoadSetingsFromXml(const wchar_t* file, int flag = 1);
    // The same from text already in memory; source names it in log lines.
    int LoadSetingsFromText(std::string_view xml, const std::wstring& source);

    // The id of a named setting; an unknown name logs one warning per name and gives 0.
    int GetRenderSetingID(const wchar_t* name);
    // The id, or -1 when the name is unknown (no log).
    int FindRenderSetingID(qelcore::NameArg name) const;
    // The setting of an id; an invalid id gives the built-in one.
    const SRenderSeting& GetSeting(int id) const;
    // Adds or replaces a setting by its name; answers its id.
    int SetSeting(const SRenderSeting& seting);
    int GetCount() const { return static_cast<int>(mSetings.size()); }

private:
    std::vector<SRenderSeting> mSetings;
    std::unordered_set<std::wstring> mWarned;
};
} // namespace qelcore
