/*
 * Walks the registered slots in order and runs the typed helpers stored with each, so objects are
 * looked up when needed, not when registered.
 */
#include "src/shell/MemControl.h"

#include "engine/base/Log.h"

CMemControl::~CMemControl()
{
    ReleaseAll();
}

bool CMemControl::LoadAll(int flags)
{
    bool allLoaded = true;
    for (const SSlot& s : mSlots)
    {
        qelgame::CBaseObject* object = s.get(s.slot);
        if (!object)
            continue;
        if (object->Load(flags) < 0)
        {
            qelcore::InitError(L"failed texture load");
            qelcore::ErrorAddFileAndLine(__FILE__, __LINE__);
            qelcore::AddDebugError();
            allLoaded = false;
        }
    }
    return allLoaded;
}

void CMemControl::ReleaseAll()
{
    // Each destroy nulls the owner's pointer, so releasing again, as the destructor does, deletes
    // nothing twice. The pointers must outlive this object.
    for (const SSlot& s : mSlots)
        s.destroy(s.slot);
}
