#pragma once
// The first level teaches the game: hint messages point at the man, the door, the close-up and the
// hint button, and while one is up only the pointed-at object answers. It also asks for the
// difficulty, once per visit, while the profile has none.

#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/TutorialHints.h"
#include "src/scenes/BaseLevel.h"

class CLevel_1 : public TScriptedScene<CBaseLevel>
{
public:
    CLevel_1();

    int OnAction(const wchar_t* name, int runType) override;
    int ShowHint(const wchar_t* messageName) override;

    float GetStartTimer() const { return mStartTimer; }
    const CTutorialHints& GetHints() const { return mHints; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    // Seconds since the last start of a visit, held at 10 once the difficulty was asked for.
    float mStartTimer = 0.0f;
    CTutorialHints mHints;
};
