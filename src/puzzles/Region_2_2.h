#pragma once
// The second level's close-up points at the panel's map button; nothing else answers until the
// map is opened.

#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/TutorialHints.h"
#include "src/scenes/BaseRegion.h"

class CRegion_2_2 : public TScriptedScene<CBaseRegion>
{
public:
    CRegion_2_2();

    int OnAction(const wchar_t* name, int runType) override;
    int ShowHint(const wchar_t* messageName) override;

    const CTutorialHints& GetHints() const { return mHints; }

private:
    CTutorialHints mHints;
};
