#pragma once
// The ventilator's close-up of Back_15_reg_4: two video loops show the lit room, two the dark one.
// When the story starts the dark sequence the dark loops fade in over two seconds, a script shows
// the still picture, they fade out within half a second and a second script opens the find task.
// Closing the close-up ends the sequence at once and, once the pig is taken, runs both scripts.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseRegion.h"

#include <array>

class CRegion_15_4 : public TScriptedScene<CBaseRegion>
{
public:
    // 0 fading in, 1 fading out, 2 done.
    enum EStage
    {
        kFadingIn = 0,
        kFadingOut = 1,
        kDone = 2
    };

    CRegion_15_4();

    int RenderObjectHook(SBackObject& entry) override;

    int IsDark() const { return mDark; }
    int GetStage() const { return mStage; }
    float GetDarkAlpha() const { return mDarkAlpha; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void CloseRegion();

    // Light, light ventilator, dark, dark ventilator.
    std::array<CEntryRef, 4> mVideos;
    int mDark = 0;
    int mStage = kFadingIn;
    float mDarkAlpha = 0.0f;
};
