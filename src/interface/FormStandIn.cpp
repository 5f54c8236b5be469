/*
 * A form that stays hidden from its construction and after each load until Show, and on Close
 * hands mStateAfterClose to the game as its next state.
 */
#include "src/interface/FormStandIn.h"

#include "engine/gui/ScriptFunctions.h"
#include "src/shell/GameState.h"

CFormStandIn::CFormStandIn(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : qelgame::CGUIForm(core, parent)
{
    SetVisible(0);
}

int CFormStandIn::Load(const wchar_t* path, int flags, void* data)
{
    const int result = qelgame::CGUIForm::Load(path, flags, data);
    mLoadFlags = flags;
    SetVisible(0);
    return result;
}

void CFormStandIn::Show()
{
    ClearState();
    SetVisible(1);
}

void CFormStandIn::Close()
{
    SetVisible(0);
    mNewGameState = mStateAfterClose;
}

void RegisterFormCommand(const wchar_t* name, void (*command)())
{
    // The registry is process-wide, so any instance of it serves.
    qelgame::CScriptFunctions script;
    // A name that is already registered keeps its first function; the second one is ignored.
    if (!script.HasCommand(name))
        script.AddCommand(name, command);
}
