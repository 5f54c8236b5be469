#pragma once
// The chip rotation of region Back_35_reg_2: five chips of three kinds in a row of five slots; two
// push buttons each turn three neighbouring chips one place on (the left three, the right three,
// sharing the middle slot), in opposite senses along the row. Solved when every slot holds a chip
// of the kind it asks for. Live once the story starts it; the scene's own actions skip it.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/PuzzleButton.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlotMap.h"
#include "src/scenes/BaseRegion.h"

#include <array>
#include <vector>

class CRegion_35_2 : public TScriptedScene<CBaseRegion>
{
public:
    struct SFishka
    {
        CEntryRef object;
        int kind = 0;
    };

    static constexpr int kChips = 5;
    static constexpr int kButtons = 2;
    // The kind of each chip, and the kind each slot asks for.
    static constexpr std::array<int, kChips> kChipKinds = {2, 2, 1, 0, 0};
    static constexpr std::array<int, kChips> kSlotKinds = {2, 2, 1, 0, 0};
    // The slot cycles the buttons turn: the first slot's chip goes to the second, and so on.
    static const std::array<std::vector<int>, kButtons> kTurns;
    // The two exchanges of the start, which leave the row unsolved.
    static constexpr std::array<std::array<int, 2>, 2> kStartExchanges = {{{0, 3}, {1, 4}}};
    // A turn's glide.
    static constexpr float kTurnTime = 0.5f;

    CRegion_35_2();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsActive() const { return mActive; }
    const CSlotMap& Row() const { return mRow; }
    // The kind of the chip in each slot.
    std::vector<int> Kinds() const;

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void PlaceChips();
    bool IsSolved() const;

    std::array<SFishka, kChips> mChips;
    std::array<CPuzzleButton, kButtons> mButtons;
    CSlotMap mRow;
    int mActive = 0;
};
