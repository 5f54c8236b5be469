/*
 * Maps command names to function pointers and calls the function a widget asks for by name. Both
 * AddCommand overloads wrap their pointer in one record and pass it to Add, so a stored record has
 * one pointer set and RunCommand tests which to call. Names looked up in vain are kept beside the
 * commands, in the same shared registry, so that a missing one is logged once.
 */
#include "engine/gui/ScriptFunctions.h"

#include "engine/base/Log.h"

#include <map>
#include <set>

namespace qelgame
{
namespace
{
struct SCommand
{
    ScriptCommand full = nullptr;
    ScriptCommandPlain plain = nullptr;
};

struct SRegistry
{
    std::map<std::wstring, SCommand> commands;
    std::set<std::wstring> warned;
};

SRegistry& Registry()
{
    // Built on first use, so registering from another file's static initialiser does not depend on
    // initialisation order.
    static SRegistry registry;
    return registry;
}

void Add(const wchar_t* name, const SCommand& cmd)
{
    if (!name || !*name || (!cmd.full && !cmd.plain))
    {
        QEL_LOG_WARNING(L"Script: a command without a name or function is not registered.");
        return;
    }
    auto& commands = Registry().commands;
    auto [it, added] = commands.insert_or_assign(name, cmd);
    if (!added)
        QEL_LOG_WARNING(L"Script: command \"%s\" registered again; the new one replaces it.", name);
    // Once registered, a name may be warned about afresh if its command is removed later.
    Registry().warned.erase(it->first);
}
} // namespace

void CScriptFunctions::AddCommand(const wchar_t* name, ScriptCommand fn)
{
    Add(name, SCommand{fn, nullptr});
}

void CScriptFunctions::AddCommand(const wchar_t* name, ScriptCommandPlain fn)
{
    Add(name, SCommand{nullptr, fn});
}

bool CScriptFunctions::RemoveCommand(const wchar_t* name)
{
    return name && Registry().commands.erase(name) > 0;
}

bool CScriptFunctions::HasCommand(const wchar_t* name) const
{
    return name && Registry().commands.count(name) > 0;
}

bool CScriptFunctions::RunCommand(const wchar_t* name, CGUIBaseObject* sender, int index) const
{
    if (!name || !*name)
        return false;
    SRegistry& r = Registry();
    auto it = r.commands.find(name);
    if (it == r.commands.end())
    {
        if (r.warned.insert(name).second)
            QEL_LOG_WARNING(L"Script: no command \"%s\".", name);
        return false;
    }
    // A copy: the command may register or remove commands while it runs.
    SCommand cmd = it->second;
    // Add refuses records with neither pointer, so the else branch can call plain untested.
    if (cmd.full)
        cmd.full(sender, index);
    else
        cmd.plain();
    return true;
}

void CScriptFunctions::Release()
{
    Registry().commands.clear();
    Registry().warned.clear();
}
} // namespace qelgame
