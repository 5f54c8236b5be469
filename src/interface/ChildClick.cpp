/*
 * Updates a single child and tests the click bit in its events.
 */
#include "src/interface/ChildClick.h"

#include "engine/gui/GUIBaseObject.h"

namespace
{
constexpr int kClicked = 0x10;
}

bool UpdateChildClicked(qelgame::CGUIBaseObject* child, float dt, qelgame::CMouseCursor* cursor)
{
    if (!child)
        return false;
    // Must precede GetEvent, so that the answer reflects this frame's cursor.
    child->Update(dt, cursor);
    return (child->GetEvent() & kClicked) != 0;
}
