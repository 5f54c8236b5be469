#pragma once
// Hidden-object scene Back_37_Hog: while the player carries the lit match, a candle flame burns at
// its head; it is drawn just after the entry of the drifting fluff. No puzzle.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

class CLevel_37_Hog : public TScriptedScene<CBaseLevel>
{
public:
    CLevel_37_Hog();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsCarried() const { return mCarried; }
    bool HasFlame() const { return mFlame.IsBound(); }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void HideFlame();

    CEntryRef mMatch;
    CEntryRef mFlame;
    int mCarried = 0;
};
