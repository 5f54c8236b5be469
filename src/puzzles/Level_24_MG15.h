#pragma once
// The ring of ten skulls of Back_24_MG15: a click lifts a skull, which then hovers; a click on it
// puts it down again, a click on one of the two skulls four places away trades the two. Solved when
// every skull sits on its own place. The places are kept as integers in a slot map (skull k belongs
// on place k) and every move lands on a kept copy of a place's position, so a ring that looks solved
// is solved.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlotMap.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_24_MG15 : public TScriptedScene<CBaseLevel>
{
public:
    using Point = qelmath::Vec3<float>;
    static constexpr int kSkulls = 10;
    // A lifted skull trades only with the skulls this many places away on either side.
    static constexpr int kReach = 4;

    enum class EState
    {
        Resting = 0,
        Lifting = 1,
        Hovering = 3,
        Moving = 4,
    };

    CLevel_24_MG15();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsActive() const { return mActive; }
    // The place of the lifted skull, -1 none.
    int Selected() const { return mSelected; }
    int SkullOn(int place) const { return mRing.PieceIn(place); }
    EState StateOf(int skull) const { return mSkulls[Index(skull)].state; }
    Point PositionOf(int skull) const { return mSkulls[Index(skull)].at; }
    Point PlacePosition(int place) const { return mRing.SlotPosition(place); }
    bool IsSettling() const { return mSettle > 0.0f; }
    float Alpha(int skull) const { return mSkulls[Index(skull)].alpha; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SSkull
    {
        EState state = EState::Resting;
        CEntryRef glow;
        CEntryRef stone;
        CEntryRef hit;
        CEntryRef effect;
        Point at{};
        Point raised{};
        Point from{};
        Point to{};
        float t = 0.0f;
        float leg = 1.0f;
        float alpha = 1.0f;
        float targetAlpha = 1.0f;
        int hoverUp = 1;
    };

    static std::size_t Index(int skull)
    {
        return static_cast<std::size_t>(skull < 0 || skull >= kSkulls ? 0 : skull);
    }
    void BackStart();
    void Skip();
    void Place(SSkull& s, const Point& p);
    void Step(SSkull& s, float dt);
    void Lift(SSkull& s);
    void NextLeg(SSkull& s);
    void MoveTo(SSkull& s, const Point& p);
    bool Hit(const SSkull& s, const CPuzzleInput& input) const;
    void Input(float dt, CPuzzleInput& input);
    bool AnyInMotion() const;
    void Win();

    std::array<SSkull, kSkulls> mSkulls;
    CSlotMap mRing;
    int mActive = 0;
    int mSelected = -1;
    // 0 = not running.
    float mSettle = 0.0f;
    float mSettleTime = 0.0f;
};
