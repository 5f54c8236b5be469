/*
 * Looks a name up once in the scene's tables, keeps only the resulting index, and turns that index
 * back into an entry, hit model or drawn object on each call. The index belongs to the scene given
 * to Bind, so later calls need that same scene.
 */
#include "src/puzzles/kit/EntryRef.h"

#include "src/shell/GameLog.h"

void CEntryRef::Bind(const CBaseBack& scene, const wchar_t* name)
{
    mName = name ? name : L"";
    // The hit model names are searched only when no drawn model has the name, so a drawn match
    // wins.
    mIndex = scene.IndexByModelName(mName.c_str());
    if (mIndex < 0)
        mIndex = scene.IndexByTriangleName(mName.c_str());
}

const SBackObject* CEntryRef::Entry(const CBaseBack& scene) const
{
    const auto& entries = scene.GetObjects();
    // The sign test must come first: cast to size_t, -1 would become a huge number.
    if (mIndex < 0 || static_cast<std::size_t>(mIndex) >= entries.size())
        return nullptr;
    return &entries[static_cast<std::size_t>(mIndex)];
}

qelgame::CTriangleObject3D* CEntryRef::Trigger(const CBaseBack& scene) const
{
    const SBackObject* entry = Entry(scene);
    return entry ? entry->TriangleObject : nullptr;
}

qelgame::CBaseGeometryObject* CEntryRef::Object(const CBaseBack& scene) const
{
    const SBackObject* entry = Entry(scene);
    return entry ? entry->RenderObject : nullptr;
}

void CEntryRef::LogMismatch(const CBaseBack& scene) const
{
    GAME_LOG_ERROR(L"Invalid dynamic cast.!!! BackName = %s ObjectName = %s", scene.GetName(), mName.c_str());
}
