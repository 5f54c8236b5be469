#pragma once
// The bonus chapter's hidden-object scene teaches an item taken from the panel and used in the
// scene: while the panel's message is up the close-up does not open; while the use's message is up
// only the item's place answers.

#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/TutorialHints.h"
#include "src/scenes/BaseLevel.h"

class CLevel_10_Hog : public TScriptedScene<CBaseLevel>
{
public:
    CLevel_10_Hog();

    int OnAction(const wchar_t* name, int runType) override;
    int ShowHint(const wchar_t* messageName) override;
    void OnCursorItem(const wchar_t* itemName) override;
    int RenderObjectHook(SBackObject& entry) override;

    const CTutorialHints& GetHints() const { return mHints; }

private:
    CTutorialHints mHints;
};
