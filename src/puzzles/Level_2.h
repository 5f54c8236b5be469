#pragma once
// The second level points at its hidden-object scene; while the message is up only that scene's
// entry answers, and entering it ends the step.

#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/TutorialHints.h"
#include "src/scenes/BaseLevel.h"

class CLevel_2 : public TScriptedScene<CBaseLevel>
{
public:
    CLevel_2();

    int OnAction(const wchar_t* name, int runType) override;
    int ShowHint(const wchar_t* messageName) override;

    const CTutorialHints& GetHints() const { return mHints; }

private:
    CTutorialHints mHints;
};
