#pragma once
// The wire joining puzzle of scene Back_47_MG_2: ten wires lie cut in two. A click on one half lights
// it; a click on the other half of the same wire fades both halves out and the whole wire in. A half
// of another wire, or a right click, drops the selection. Ten whole wires complete the scene. The
// visibility changes are saved object states, so a return finds the joined wires joined.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CPuzzleInput;

class CLevel_47_MG_2 : public TScriptedScene<CBaseLevel>
{
public:
    struct SHalf
    {
        CEntryRef trigger;
        int live = 0;
    };

    static constexpr int kWires = 10;

    CLevel_47_MG_2();

    // For the tests: wires from 1.
    int IsActive() const { return mActive; }
    int GetJoined() const { return mJoined; }
    int GetSelectedWire() const { return mSelectedWire; }
    int GetSelectedSide() const { return mSelectedSide; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void Skip();
    // The wire whose half was clicked this frame (-1 none): with no selection either half, else only
    // the halves of the other side.
    int ClickTest(const CPuzzleInput& input);
    void Select(int wire, int side);
    void DropSelection();
    void Join(int wire);

    std::array<SHalf, kWires> mFirst;
    std::array<SHalf, kWires> mSecond;
    int mActive = 0;
    int mSelectedSide = 0;
    int mClickedSide = 0;
    int mSelectedWire = -1;
    int mJoined = 0;
};
