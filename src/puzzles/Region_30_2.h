#pragma once
// The four-button press-code lock of region Back_30_reg_2. A pressed button stays down while the
// order is right; a wrong press (and every press before the note with the order is found, which runs
// the hint action) brings the row up again half a second later. The fourth right press wins half a
// second later; the skip presses the whole order itself. Whether the order is known, and whether the
// lock is already open, comes from two story tasks read at every start.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/PressCode.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseRegion.h"

#include <array>

class CRegion_30_2 : public TScriptedScene<CBaseRegion>
{
public:
    struct SKnopka
    {
        CEntryRef pushed;
        CEntryRef normal;
        CEntryRef highlight;
        CEntryRef trigger;
        int hover = 0;
    };

    static constexpr int kButtons = 4;
    // The order of the presses (button indexes); the sample's note tells it.
    static constexpr std::array<int, kButtons> kCode = {2, 0, 3, 1};

    CRegion_30_2();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    bool IsDown(int button) const;
    int IsPlaying() const { return mPlaying; }
    int IsCodeKnown() const { return mCodeKnown; }
    const CPressCode& Code() const { return mCode; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    bool IsComplete(const SKnopka& button) const;
    void RenderLook(const CEntryRef& look);

    std::array<SKnopka, kButtons> mButtons;
    CPressCode mCode;
    int mCodeKnown = 0;
    int mPlaying = 0;
    int mSkipping = 0;
};
