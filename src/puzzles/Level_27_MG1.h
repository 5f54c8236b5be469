#pragma once
// The cross lock of Back_27_MG1: eight chips in four colour pairs on eight slots, three crosses with a
// gear at each centre. Cross k carries the slots 2k, 2k+1, 2k+2, 2k+3 (neighbouring crosses share two);
// releasing the button over its gear turns it a quarter and moves its four chips one place along its
// cycle. Open when every pair lies in its own two slots, in either order. The middle gear is missing
// until the lock part is placed; the skip gathers the chips in the centre and sorts them. The slots are
// a slot map (chip k starts in slot k); every start rebuilds and scrambles the lock.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlotMap.h"
#include "src/puzzles/kit/SteppedSetting.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <vector>

class CLevel_27_MG1 : public TScriptedScene<CBaseLevel>
{
public:
    using Point = qelmath::Vec3<float>;
    static constexpr int kChips = 8;
    static constexpr int kCrosses = 3;
    // The crosses turned backwards at every start, in this order.
    static constexpr int kScramble[6] = {0, 1, 2, 1, 0, 1};

    CLevel_27_MG1();

    int RenderObjectHook(SBackObject& entry) override;

    // The slot map cycle of a player's turn of cross k: the chip of 2k+1 goes to 2k, of 2k to 2k+2,
    // of 2k+2 to 2k+3, of 2k+3 to 2k+1.
    static std::vector<int> TurnCycle(int cross);
    // The pair of the chip (0..3).
    static int Group(int chip) { return chip / 2; }

    // For the tests.
    bool IsLive() const { return mLive; }
    bool IsWon() const { return mWon; }
    bool IsGathering() const { return mGathering; }
    int ActiveCross() const { return mActiveCross; }
    float Fade() const { return mFade; }
    int ChipIn(int slot) const { return mSlots.PieceIn(slot); }
    int CrossStep(int cross) const { return mCrosses[Index(cross, kCrosses)].step.Step(); }
    Point ChipPosition(int chip) const { return mChips[Index(chip, kChips)].at; }
    bool IsSolved() const;

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SFishka
    {
        CEntryRef effect;
        CEntryRef model;
        int group = -1;
        Point at{};
    };
    struct SKrest
    {
        CEntryRef cross;
        CEntryRef crossShadow;
        CEntryRef gear;
        CEntryRef gearShadow;
        CEntryRef centre;
        CEntryRef trigger;
        CSteppedSetting step;
    };

    static std::size_t Index(int i, int n) { return static_cast<std::size_t>(i < 0 || i >= n ? 0 : i); }
    void BackStart();
    void Skip();
    void Input(qelgame::CMouseCursor* cursor);
    void TurnStep(float dt);
    void GatherStep(float dt);
    void Win();
    void StartGathering();
    void PlaceChip(int chip, const Point& p);
    void PlaceChipsOnSlots();
    void TurnCross(int cross);
    Point Centre() const;

    std::array<SFishka, kChips> mChips;
    std::array<SKrest, kCrosses> mCrosses;
    CSlotMap mSlots;
    int mActiveCross = -1;
    bool mLive = false;
    float mFade = -1.0f;
    bool mSkipPending = false;
    bool mGathering = false;
    bool mWon = false;
    std::array<Point, kChips> mGatherPos{};
    float mGatherTimer = 0.0f;
    float mGatherAngle = 0.0f;
    int mGatherPhase = 0;
};
