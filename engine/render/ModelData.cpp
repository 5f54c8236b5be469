/*
 * Looks up models and node transforms by exact name, where the first of several equal names wins.
 */
#include "engine/render/ModelData.h"

namespace qelcore
{
const SModelData* SModelFile::Find(const wchar_t* name) const
{
    if (models.empty())
        return nullptr;
    if (!name || !*name)
        return &models.front();
    for (const auto& m : models)
        if (m.name == name)
            return &m;
    return nullptr;
}

bool SModelFile::FindTransform(const wchar_t* name, qelmath::Mat4<float>& out) const
{
    if (const SModelData* m = Find(name))
    {
        out = m->transform;
        return true;
    }
    // A null name gets here only when there are no models; comparing a string with null below
    // would be undefined.
    if (!name)
        return false;
    for (const auto& n : nodes)
        if (n.name == name)
        {
            out = n.transform;
            return true;
        }
    return false;
}
} // namespace qelcore
