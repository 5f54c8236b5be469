// The scene base's answers to operations the level and the region give their own: nothing done,
// nothing found.

#include "engine/objects/BaseGeometryObject.h"
#include "src/playerdata/SaveInfoEntry.h"
#include "src/scenes/BaseBack.h"

#include <cstddef>

int CBaseBack::HasActions()
{
    return 0;
}

bool CBaseBack::DrawCursorItem()
{
    return false;
}

void CBaseBack::OnCursorItem(const wchar_t*) {}
