#pragma once
// The combination lock of region Back_55_reg_2: ten digit keys, an erase and an enter key over a
// six-place display. The keys live once the story activates them; enter compares the six digits
// with the lock's combination once the player has learned it, else it refuses and clears. A wrong
// combination blinks the display for a second (keys dead meanwhile) and clears it; the right one
// runs the completion action, which switches the keys off.

#include "src/puzzles/kit/PuzzleButton.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseRegion.h"

#include <array>

class CRegion_55_2 : public TScriptedScene<CBaseRegion>
{
public:
    // A key: only a normal look and a hit model, so a held key is not drawn.
    class CCustomButton : public CPuzzleButton
    {
    public:
        // Never set by this region.
        int overlayOnHover = 0;
        void RenderCustom(const CBaseBack& scene);
    };

    static constexpr int kPlaces = 6;
    // The combination, place by place.
    static constexpr std::array<int, kPlaces> kCombination = {4, 0, 7, 1, 9, 3};

    CRegion_55_2();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests and the skip: what the display holds (-1 empty).
    const std::array<int, kPlaces>& GetEntered() const { return mEntered; }
    int GetCount() const { return mCount; }
    int AreKeysActive() const { return mKeysActive; }
    int IsCodeKnown() const { return mCodeKnown; }
    float GetBlink() const { return mBlink; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void ClearEntry();
    void HandleKeys(float dt, qelgame::CMouseCursor* cursor);
    void Check();
    void RenderDigit(int place, int digit);

    std::array<CCustomButton, 10> mKeys;
    CCustomButton mEnterKey;
    CCustomButton mEraseKey;
    // [place][digit]
    std::array<std::array<CEntryRef, 10>, kPlaces> mDisplay;
    std::array<int, kPlaces> mEntered{};
    int mCount = 0;
    int mKeysActive = 0;
    int mCodeKnown = 0;
    float mBlink = 0.0f;
};
