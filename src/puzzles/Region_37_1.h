#pragma once
// The spine of region Back_37_reg_1: three vertebrae each swing left, centre, right, centre again. A
// click moves a vertebra one position on, and the one above it with it (the top one moves alone);
// the spine is straight when all three rest at the centre. Live once the story activates it; the
// skip brings every vertebra to the centre, which wins as soon as it is live.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/Tween.h"
#include "src/scenes/BaseRegion.h"

#include <array>

class CRegion_37_1 : public TScriptedScene<CBaseRegion>
{
public:
    using Point = qelmath::Vec3<float>;

    struct SPozvonok
    {
        CEntryRef model;
        CEntryRef glowPart;
        CEntryRef trigger;
        // Left, centre (where the scene puts it), right, centre again.
        std::array<Point, 4> positions{};
        Point glowOffset{0.0f, 0.0f, 0.0f};
        Point triggerOffset{0.0f, 0.0f, 0.0f};
        int index = 1;
        int fromIndex = 1;
        // The move from positions[fromIndex] to positions[index], one second eased.
        CTween move;
        float glow = 0.0f;
        // The vertebra that moves with this one, -1 none.
        int linked = -1;
    };

    static constexpr int kVertebrae = 3;
    // Where each vertebra stands at the start: right, left, right.
    static constexpr std::array<int, kVertebrae> kStart = {2, 0, 2};

    CRegion_37_1();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsActive() const { return mActive; }
    const SPozvonok& GetVertebra(int v) const { return mVertebrae[static_cast<std::size_t>(v)]; }
    bool IsMoving(int v) const { return GetVertebra(v).move.IsRunning(); }
    Point GetPosition(int v) const;

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void Activate();
    void Skip();
    void Step(SPozvonok& v, float dt, qelgame::CMouseCursor* cursor);
    void Advance(SPozvonok& v);
    void StartMove(SPozvonok& v, int to);
    void Put(SPozvonok& v, const Point& p);
    bool IsStraight() const;

    std::array<SPozvonok, kVertebrae> mVertebrae;
    int mActive = 0;
};
