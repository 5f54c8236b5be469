/*
 * Reads the emitter list into a local vector and moves it over the current templates only once the
 * whole file has been read, so each early return leaves the old set in use. Find then scans that
 * vector and answers a pointer into it.
 */
#include "engine/particles/ParticleEmiterStateManager.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/xml/TiXmlDocument.h"

namespace qelgame
{
bool CParticleEmiterStateManager::Load(const wchar_t* file)
{
    std::wstring name = file ? file : L"";
    TiXmlDocument doc;
    if (name.empty() || !doc.LoadFile(std::wstring_view(name)))
    {
        QEL_LOG_ERROR(L"Emitter list %s did not load.", name.c_str());
        return false;
    }
    TiXmlElement* root = doc.RootElement();
    if (!root || qelcore::StrICmpAscii(root->Value(), "Emiters") != 0)
    {
        QEL_LOG_ERROR(L"Emitter list %s: the root element is not Emiters.", name.c_str());
        return false;
    }
    std::vector<SEmiterTemplate> loaded;
    for (const TiXmlElement* e = root->IterateChildrenElementUpper("Emiter", nullptr); e;
         e = root->IterateChildrenElementUpper("Emiter", e))
    {
        SEmiterTemplate t;
        // A rejected element costs only itself; the rest of the list still loads.
        if (!SEmiterTemplate::FromElement(*e, name, t))
            continue;
        bool replaced = false;
        for (SEmiterTemplate& old : loaded)
            if (qelcore::StrICmpAscii(old.name, t.name) == 0)
            {
                QEL_LOG_WARNING(L"Emitter list %s: emitter %s is defined again; the later one counts.",
                                name.c_str(), t.name.c_str());
                // Overwriting in place keeps one entry per name, in the position of the first
                // definition: elements A, B, a leave two entries, with the third definition first.
                old = t;
                replaced = true;
                break;
            }
        if (!replaced)
            loaded.push_back(std::move(t));
    }
    mTemplates = std::move(loaded);
    return true;
}

const SEmiterTemplate* CParticleEmiterStateManager::Find(qelcore::NameArg name) const
{
    for (const SEmiterTemplate& t : mTemplates)
        if (qelcore::StrICmpAscii(t.name, name) == 0)
            return &t;
    return nullptr;
}
} // namespace qelgame
