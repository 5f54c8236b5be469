#pragma once
// The frame of a per-scene class over a level or region base: the action hook answers through the
// class's action table (a query changes nothing), the per-frame puzzle step runs before the base's
// frame work (which must run every frame: particles, clip fade, sparkles), and a won mini-game is
// recorded once before its win action runs. Drawing of hooked entries stays RenderObjectHook.

#include "src/puzzles/kit/ActionTable.h"
#include "src/puzzles/kit/MiniGameKeys.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/EngineGlobals.h"

namespace qelgame
{
class CMouseCursor;
}

template <class Base> class TScriptedScene : public Base
{
public:
    // The scene base classes take the process-wide core.
    TScriptedScene() : Base(mGameCore) {}

    int OnAction(const wchar_t* name, int runType) override { return mActions.Dispatch(name, runType); }

    void UpdateScene(float dt, qelgame::CMouseCursor* cursor) override
    {
        UpdatePuzzle(dt, cursor);
        Base::UpdateScene(dt, cursor);
    }

protected:
    // The puzzle's own frame; a null cursor is the reduced update (no input).
    virtual void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
    {
        (void)dt;
        (void)cursor;
    }

    int RunSceneAction(const wchar_t* name) { return this->RunAction(name, ACTION_RUN_NORMAL, nullptr, -1); }

    // The key (may be empty: no key) is recorded once, then the win action runs.
    void WinMiniGame(const wchar_t* key, const wchar_t* winAction)
    {
        if (key)
            RegisterCompletedMiniGame(key);
        if (winAction && *winAction)
            RunSceneAction(winAction);
    }

    CActionTable mActions;
};
