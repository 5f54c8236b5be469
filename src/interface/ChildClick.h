#pragma once
// Windows that bind their buttons by the click bit update one child on its own and act when it reports
// a click, instead of running the form's update and its commands.

namespace qelgame
{
class CGUIBaseObject;
class CMouseCursor;
} // namespace qelgame

// Updates the child (a null child is absent: false) and answers whether it was clicked this frame.
bool UpdateChildClicked(qelgame::CGUIBaseObject* child, float dt, qelgame::CMouseCursor* cursor);
