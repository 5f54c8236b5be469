#pragma once
// CParticleEmiterStateManager: the emitter list, the named emitter templates that particle systems and
// effects refer to (the game loads "Data\Particles\Emiters.xml" at start-up). Names compare without
// regard to ASCII case.

#include "engine/base/NameArg.h"
#include "engine/particles/EmiterTemplate.h"

#include <string_view>
#include <vector>

namespace qelgame
{
class CParticleEmiterStateManager
{
public:
    // Reads the emitter list through the Xml category. On success the file's templates replace the
    // ones known before (an empty list is valid); a template that cannot be used (no name, no life) is
    // logged and left out, a repeated name replaces the earlier one. False (logged) when the file is
    // missing, malformed or not an Emiters list; the templates known before then stay.
    bool Load(const wchar_t* file);
    // The template of that name, or null. The pointer stays valid until the next successful Load or
    // Release.
    const SEmiterTemplate* Find(qelcore::NameArg name) const;
    int GetCount() const { return static_cast<int>(mTemplates.size()); }
    void Release() { mTemplates.clear(); }

private:
    std::vector<SEmiterTemplate> mTemplates;
};
} // namespace qelgame
