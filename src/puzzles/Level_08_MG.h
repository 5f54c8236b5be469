#pragma once
// The twelve red and green stone buttons of level Back_08_MG: a click flips a stone between red and
// green (the colours are saved object states); when the stones show the class's pattern the scene
// runs its completion action. Until the story has told the pattern, every click runs the script that
// says so and the pattern is not tested. The story activates the stones; the skip only stops them.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/TogglePattern.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_08_MG : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kStones = 12;
    // 1 green, 0 red, stone by stone from "_01".
    static constexpr std::array<int, kStones> kPattern = {1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1};

    CLevel_08_MG();

    // The entry "Model_Name" is never drawn; every other hooked entry is drawn by the base.
    int RenderObjectHook(SBackObject& entry) override;

    int IsActive() const { return mActive; }
    int KnowsPattern() const { return mKnowsPattern; }
    int GetState(int stone) const { return mStones.Cell(stone); }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void Flip(int stone);

    std::array<CEntryRef, kStones> mTriggers;
    // The stones' states (the cells), each stone flipping its own.
    CTogglePattern mStones;
    int mActive = 0;
    int mKnowsPattern = 0;
};
