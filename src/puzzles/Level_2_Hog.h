#pragma once
// The first hidden-object scene teaches the word list, the red words that need a step first, and
// the item found in the scene and used in it. The red words' message ignores clicks for its first
// second, so a click meant for the scene does not close it unread.

#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/TutorialHints.h"
#include "src/scenes/BaseLevel.h"

class CLevel_2_Hog : public TScriptedScene<CBaseLevel>
{
public:
    CLevel_2_Hog();

    int OnAction(const wchar_t* name, int runType) override;
    int ShowHint(const wchar_t* messageName) override;
    void OnCursorItem(const wchar_t* itemName) override;
    int RenderObjectHook(SBackObject& entry) override;

    const CTutorialHints& GetHints() const { return mHints; }
    float GetRedTimer() const { return mRedTimer; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    int Gate(const wchar_t* name, const wchar_t* message, const STutorialGate& gate, const wchar_t* next);

    // Seconds the red words' message has been up.
    float mRedTimer = 0.0f;
    CTutorialHints mHints;
};
