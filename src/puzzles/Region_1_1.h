#pragma once
// The first close-up teaches clicking, the diary, finding and using an item: while a message is up
// only its object answers (the diary's message waits for the diary button), and taking the found
// key onto the cursor ends the last step.

#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/TutorialHints.h"
#include "src/scenes/BaseRegion.h"

class CRegion_1_1 : public TScriptedScene<CBaseRegion>
{
public:
    CRegion_1_1();

    int OnAction(const wchar_t* name, int runType) override;
    int ShowHint(const wchar_t* messageName) override;
    void OnCursorItem(const wchar_t* itemName) override;

    const CTutorialHints& GetHints() const { return mHints; }

private:
    int Gate(const wchar_t* name, const wchar_t* message, const STutorialGate& gate);

    CTutorialHints mHints;
};
