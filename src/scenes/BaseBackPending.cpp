// Bodies of the scene operations that later work fills. Each answers the neutral value (nothing
// done, nothing found) so a scene loads, starts and runs its frame before those parts exist.

#include "engine/objects/BaseGeometryObject.h"
#include "src/playerdata/SaveInfoEntry.h"
#include "src/scenes/BaseBack.h"

#include <cstddef>

// ---- Later parts of the scene ----

// Filled by the event queue, the action runner and the kind groups.
int CBaseBack::HasActions()
{
    return 0;
}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::DrawCursorItem()
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::OnCursorItem(const wchar_t*) {}
