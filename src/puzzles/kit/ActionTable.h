#pragma once
// The action hook of a per-scene class as a table: action names (compared ignoring case, in the
// order added) with what each does. A query run only asks whether the action would run: it answers
// 1 and changes nothing. A name the table does not know changes nothing and lets the run go on.

#include <functional>
#include <string>
#include <vector>

class CActionTable
{
public:
    // The handler answers 1 to let the run go on, 0 to refuse it.
    using Handler = std::function<int()>;

    // A handler that always lets the run go on.
    void Add(std::wstring name, std::function<void()> handler);
    // A handler that may refuse the run.
    void AddGate(std::wstring name, Handler handler);
    void Clear() { mRows.clear(); }

    // The answer of the per-scene hook (CBaseBack::OnAction) for this name and run type.
    int Dispatch(const wchar_t* name, int runType) const;

private:
    struct SRow
    {
        std::wstring name;
        Handler handler;
    };
    std::vector<SRow> mRows;
};
