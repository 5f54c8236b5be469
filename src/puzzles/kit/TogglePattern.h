#pragma once
// Cells that are on or off, and controls that each flip a fixed set of cells: pressing a control
// flips every cell it is linked to; the pattern is solved when the cells equal the target.

#include <vector>

class CTogglePattern
{
public:
    // links[c] lists the cells control c flips; cells outside 0..cells-1 are left out.
    void Setup(int cells, std::vector<std::vector<int>> links, std::vector<int> target);
    void SetCells(std::vector<int> cells);
    // False (and nothing flips) for a control outside the table.
    bool Press(int control);
    bool IsSolved() const;
    int Cell(int index) const;
    const std::vector<int>& Cells() const { return mCells; }

private:
    std::vector<int> mCells;
    std::vector<int> mTarget;
    std::vector<std::vector<int>> mLinks;
};
