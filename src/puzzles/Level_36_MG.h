#pragma once
// The ring picture of Back_36_MG: a round picture on a backing, cut into three rings of parts (8
// outer, 6 middle, 3 inner) whose parts have been exchanged within their ring. A part clicked, then
// another part of the same ring: the two turn about the centre into each other's places. A part that
// comes to rest on its own place locks and glows; all 17 in place wins. Each ring is an exchange
// lock: places are integers and the angle a part shows is derived from its place (the short way
// round, across the seam too), so a part comes home at exactly its own angle and a skip in mid-turn
// still ends every part at home.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ExchangeLock.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <utility>
#include <vector>

class CLevel_36_MG : public TScriptedScene<CBaseLevel>
{
public:
    // The rings in the order the parts are tested: outer, middle, inner.
    static constexpr int kRings = 3;
    static constexpr int kParts = 17;
    static constexpr int kCount[kRings] = {8, 6, 3};
    // The number of each ring's first part ("S_Pazl_11", "S_Pazl_05", "S_Pazl_02").
    static constexpr int kFirstNumber[kRings] = {11, 5, 2};
    // The ring's number in the selection (3 outer, 2 middle, 1 inner).
    static constexpr int kRingNumber[kRings] = {3, 2, 1};

    CLevel_36_MG();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests: ring 0 outer, 1 middle, 2 inner; part i of a ring is its i-th number.
    int IsPlaying() const { return mState; }
    int PartAt(int ring, int place) const { return Ring(ring).PieceAt(place); }
    int PlaceOf(int ring, int part) const { return Ring(ring).PlaceOf(part); }
    bool IsLocked(int ring, int part) const { return Ring(ring).IsLocked(part); }
    bool IsTurning(int ring, int part) const { return Ring(ring).IsMoving(part); }
    // The angle the part stands at now, in 0..2 pi (its home is part * 2 pi / count).
    float AngleOf(int ring, int part) const { return Ring(ring).Angle(part); }
    int SelectedRing() const { return mSelectedRing; }
    int SelectedIndex() const { return mSelectedIndex; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SPazl
    {
        CEntryRef model;
        CEntryRef highlight;
        CEntryRef trigger;
        // The directions (atan2 z, x) the three objects have in the scene file: the part at home.
        float modelYaw = 0.0f;
        float highlightYaw = 0.0f;
        float triggerYaw = 0.0f;
        int hover = 0;
        int selected = 0;
    };

    static int Clamp(int i, int n) { return i < 0 || i >= n ? 0 : i; }
    const CExchangeLock& Ring(int ring) const
    {
        return mRings[static_cast<std::size_t>(Clamp(ring, kRings))];
    }
    SPazl& Part(int ring, int i);
    void BackStart();
    void Skip();
    void ClearSelection();
    // The three objects turned to the part's angle now.
    void Pose(int ring, int i);
    void DrawPart(int ring, int i);

    std::array<std::vector<SPazl>, kRings> mParts;
    std::array<CExchangeLock, kRings> mRings;
    int mState = 0;
    int mSelectedIndex = -1;
    int mSelectedRing = -1;
};
