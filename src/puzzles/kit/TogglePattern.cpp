/*
 * Holds cells as 0 or 1, flips those linked to a pressed control and compares them with a target.
 */
#include "src/puzzles/kit/TogglePattern.h"

void CTogglePattern::Setup(int cells, std::vector<std::vector<int>> links, std::vector<int> target)
{
    mCells.assign(static_cast<std::size_t>(cells > 0 ? cells : 0), 0);
    mLinks = std::move(links);
    mTarget = std::move(target);
    // A short target is filled up with off cells and a long one cut, so IsSolved can index both
    // lists together.
    mTarget.resize(mCells.size(), 0);
}

void CTogglePattern::SetCells(std::vector<int> cells)
{
    cells.resize(mCells.size(), 0);
    // Press flips only the lowest bit, so a cell kept as 2 would become 3 and still count as on.
    for (int& c : cells)
        c = c ? 1 : 0;
    mCells = std::move(cells);
}

bool CTogglePattern::Press(int control)
{
    if (control < 0 || static_cast<std::size_t>(control) >= mLinks.size())
        return false;
    for (int cell : mLinks[static_cast<std::size_t>(control)])
    {
        if (cell >= 0 && static_cast<std::size_t>(cell) < mCells.size())
            mCells[static_cast<std::size_t>(cell)] ^= 1;
    }
    return true;
}

bool CTogglePattern::IsSolved() const
{
    for (std::size_t i = 0; i < mCells.size(); ++i)
    {
        if ((mCells[i] != 0) != (mTarget[i] != 0))
            return false;
    }
    return true;
}

int CTogglePattern::Cell(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mCells.size())
        return 0;
    return mCells[static_cast<std::size_t>(index)];
}
