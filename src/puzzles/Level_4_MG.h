#pragma once
// The emblem rings of Back_4_MG: eight parts in two rings of four slots. A click on a part swaps the
// two slots of its pair (outer slot k and inner slot k + 4); the centre button turns the outer ring
// by a quarter. Solved when every part stands where the scene file puts its model. The slots are a
// slot map (piece k belongs in slot k; part p's piece is its home slot); swaps and turns take a
// second each and take no other click meanwhile.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlotMap.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_4_MG : public TScriptedScene<CBaseLevel>
{
public:
    using Point = qelmath::Vec3<float>;
    static constexpr int kParts = 8;

    enum class EPhase
    {
        Swapping = 0,
        Turning = 2,
        Idle = 3,
        SkipFade = 4,
    };

    CLevel_4_MG();

    int InitEpisod(CBaseEpisod* episode, CBaseBack* parent) override;
    int UpdateSceneObjects(float dt) override;
    int RenderObjectHook(SBackObject& entry) override;

    // The home slot of a part (index 0..7, part numbers 1..8).
    static int HomeOf(int part) { return part < 4 ? part + 4 : part - 4; }

    // For the tests.
    int IsRunning() const { return mRunning; }
    EPhase Phase() const { return mPhase; }
    // The part (index) in a slot.
    int PartIn(int slot) const;
    Point SlotPosition(int slot) const { return mSlots.SlotPosition(slot); }
    bool IsCentrePressed() const { return mCentre.pressed != 0; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    // The centre button: one press a second.
    struct SCentre
    {
        CEntryRef model;
        CEntryRef hit;
        int clicked = 0;
        int pressed = 0;
        float timer = 0.0f;
    };

    void BackStart();
    void Skip();
    void PlaceAll();
    void PlacePart(int part, const Point& p);
    void UpdateCentre(float dt, qelgame::CMouseCursor* cursor);
    void SwapStep(float dt);
    void TurnStep(float dt);
    void SkipFade(float dt);
    void Landed(int slot);
    void WinTest();

    std::array<CEntryRef, kParts> mModels;
    std::array<CEntryRef, kParts> mHits;
    SCentre mCentre;
    CSlotMap mSlots;
    int mRunning = 0;
    EPhase mPhase = EPhase::Idle;
    int mSelected = -1;
    float mT = 0.0f;
    int mPartChanged = 0;
};
