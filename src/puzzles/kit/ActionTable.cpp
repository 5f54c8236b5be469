/*
 * Keeps named handlers in the order added and runs the first match. Add wraps a plain handler into
 * one that answers 1, so Dispatch deals with a single kind.
 */
#include "src/puzzles/kit/ActionTable.h"

#include "engine/base/StringUtil.h"
#include "src/scenes/BaseBack.h"

void CActionTable::AddGate(std::wstring name, Handler handler)
{
    mRows.push_back({std::move(name), std::move(handler)});
}

void CActionTable::Add(std::wstring name, std::function<void()> handler)
{
    AddGate(std::move(name), Handler(
                                 [h = std::move(handler)]
                                 {
                                     h();
                                     return 1;
                                 }));
}

int CActionTable::Dispatch(const wchar_t* name, int runType) const
{
    if (runType == ACTION_RUN_QUERY || !name)
        return 1;
    for (const SRow& row : mRows)
    {
        // An earlier row hides later ones of the same name; an empty handler lets the run go on.
        if (qelcore::StrICmpAscii(name, row.name) == 0)
            return row.handler ? row.handler() : 1;
    }
    return 1;
}
