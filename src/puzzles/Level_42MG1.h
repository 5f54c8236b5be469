#pragma once
// The grape button pattern of scene Back_42MG1: ten grape buttons that each go down or up when
// clicked; the lock opens when they show the scene's pattern. Until the player has learned the
// pattern every click runs a hint action instead of the test. The story activates the buttons; the
// skip shows the pattern and switches them off.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/TogglePattern.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_42MG1 : public TScriptedScene<CBaseLevel>
{
public:
    enum EState
    {
        kUp = 1,
        kUpHovered = 2,
        kDown = 3,
    };

    struct SKnopka
    {
        // The up look serves as the hover look too.
        CEntryRef upPart;
        CEntryRef downPart;
        CEntryRef trigger;
        int state = kUp;
    };

    static constexpr int kButtons = 10;
    // 1: the button is down in the pattern; the sample's note tells it.
    static constexpr std::array<int, kButtons> kPattern = {1, 0, 1, 1, 0, 0, 1, 0, 1, 0};

    CLevel_42MG1();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int GetState(int button) const;
    int IsActive() const { return mActive; }
    int IsPatternKnown() const { return mPatternKnown; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void Toggle(SKnopka& button, int index);
    void ShowCells();
    bool MatchesPattern() const;

    std::array<SKnopka, kButtons> mButtons;
    // Each button flips its own cell (1 down).
    CTogglePattern mCells;
    int mActive = 0;
    int mPatternKnown = 0;
};
