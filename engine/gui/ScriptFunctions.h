#pragma once
// CScriptFunctions: the named commands forms bind to their widgets. The game registers each command
// once (usually from a window's constructor); a form names it in a child's Command, HoverCommand or
// DisabledCommand attribute, and the child runs it when it is clicked, hovered or clicked while
// disabled. The registry is process-wide: every instance (and every core) sees the same commands.
//
// A command gets the widget that sent it and an index: a list box passes the row (-1 for none), a
// property-viewer row passes itself as the sender and the view's index; other widgets pass their
// CommandIndex attribute (default -1). Functions without arguments register through the second
// AddCommand and simply ignore both.

#include <string>

namespace qelgame
{
class CGUIBaseObject;

using ScriptCommand = void (*)(CGUIBaseObject* sender, int index);
using ScriptCommandPlain = void (*)();

class CScriptFunctions
{
public:
    // Registers (or, with a warning, replaces) the command of that exact name. A null name or
    // function is refused with a warning.
    void AddCommand(const wchar_t* name, ScriptCommand fn);
    void AddCommand(const wchar_t* name, ScriptCommandPlain fn);
    // Forgets one command; false when there was none of that name.
    bool RemoveCommand(const wchar_t* name);
    bool HasCommand(const wchar_t* name) const;
    // Runs the command; false (with a warning once per name) when no command has that name. An empty
    // name runs nothing and answers false without a warning.
    bool RunCommand(const wchar_t* name, CGUIBaseObject* sender, int index) const;
    // Forgets every command (and the names already warned about).
    void Release();
};
} // namespace qelgame
