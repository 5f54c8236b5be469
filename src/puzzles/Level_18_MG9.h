#pragma once
// The rubies and chips of Back_18_MG9: seven chips in seven slots (a centre and six around it), six
// rubies between them. Releasing the button over a ruby turns the three chips of its triangle by one
// place; light rays run from each ruby to the slots of its triangle and light where the chip's colours
// match. Solved when every chip is back in its own slot. The slots are a slot map (chip k belongs in
// slot k); every start rebuilds the board and scrambles it with six ruby turns.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlotMap.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_18_MG9 : public TScriptedScene<CBaseLevel>
{
public:
    using Point = qelmath::Vec3<float>;
    static constexpr int kChips = 7;
    static constexpr int kRubies = 6;
    static constexpr int kRays = 18;
    // The slots each ruby turns, in the order of the turn and of its rays.
    static constexpr int kTriangles[kRubies][3] = {{2, 0, 1}, {2, 3, 0}, {3, 4, 0},
                                                   {0, 4, 5}, {0, 5, 6}, {1, 0, 6}};
    // The rubies turned (in the scramble's direction) at every start.
    static constexpr int kScramble[6] = {0, 2, 4, 1, 3, 5};

    CLevel_18_MG9();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsGameOn() const { return mGameOn; }
    int IsWon() const { return mWon; }
    int IsSkipping() const { return mSkipMode; }
    int RotatingRuby() const { return mRotating; }
    int ChipIn(int slot) const { return mSlots.PieceIn(slot); }
    Point ChipPosition(int chip) const { return mChips[Index(chip, kChips)].at; }
    bool IsRayLit(int ray) const { return mRays[Index(ray, kRays)].lit != 0; }
    bool IsRubyPressed(int ruby) const { return mRubies[Index(ruby, kRubies)].pressed != 0; }
    float RayFade() const { return mRayFade; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SChip
    {
        CEntryRef model;
        CEntryRef glow;
        int colour = 0;
        int lit = 0;
        float glowPhase = 0.7f;
        Point home{};
        Point at{};
        Point skipStart{};
    };
    struct SRuby
    {
        CEntryRef model;
        CEntryRef pressedModel;
        CEntryRef glow;
        CEntryRef hit;
        int colour = 0;
        int pressed = 0;
        int lit = 0;
        float glowPhase = 0.7f;
    };
    struct SRay
    {
        CEntryRef model;
        int lit = 0;
    };

    static std::size_t Index(int i, int n) { return static_cast<std::size_t>(i < 0 || i >= n ? 0 : i); }
    void BackStart();
    void Reset();
    void Skip();
    void Input(qelgame::CMouseCursor* cursor);
    void TurnStep(float dt);
    void SkipStep(float dt);
    void Rays();
    void Win();
    void PlaceChip(int chip, const Point& p);
    void PlaceChipsOnSlots();

    std::array<SChip, kChips> mChips;
    std::array<SRuby, kRubies> mRubies;
    std::array<SRay, kRays> mRays;
    CSlotMap mSlots;
    int mPressedRuby = -1;
    int mRotating = -1;
    float mRayFade = -1.0f;
    int mGameOn = 0;
    int mSkipPending = 0;
    int mSkipMode = 0;
    int mWon = 0;
    int mArmed = 0;
    float mSkipAngle = 0.0f;
    float mSkipHold = 0.0f;
    int mSkipPhase = 0;
};
