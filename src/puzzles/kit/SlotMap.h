#pragma once
// Pieces in slots, moved in cycles: a turn of the cycle (c0, c1, ..., ck) sends the piece of c0 to
// c1, of c1 to c2, ..., of ck to c0, gliding over the turn's duration. The arrangement is integer and
// changes when the turn ends; the drawn positions only glide between the slots' kept positions, so a
// piece at rest stands exactly on its slot. Piece k belongs in slot k. One turn at a time.

#include "engine/math/Vec.h"
#include "src/puzzles/kit/Tween.h"

#include <vector>

class CSlotMap
{
public:
    using Point = qelmath::Vec3<float>;

    // The slots' positions; the arrangement becomes the solved one.
    void Setup(std::vector<Point> slots);
    // pieces[s] is the piece in slot s; false (nothing changes) unless a permutation of the pieces,
    // or while a turn runs.
    bool SetArrangement(const std::vector<int>& pieces);

    // False (nothing moves) while a turn runs, for fewer than two slots, a slot out of range or a
    // slot named twice.
    bool Turn(const std::vector<int>& cycle, float duration, CTween::EEase ease = CTween::EEase::Cosine);
    // The same at once, without a glide (scrambles).
    bool TurnNow(const std::vector<int>& cycle);
    // Advances a running turn; true in the frame it ends (the arrangement then already follows).
    bool Update(float dt);
    // Ends a running turn at once, as if its time had run out (a skip during a turn).
    void Finish();

    bool IsTurning() const { return !mCycle.empty(); }
    // The eased progress 0..1 of the running turn (for puzzles that draw the way along an arc).
    float Progress() const { return mTween.Value(); }
    const std::vector<int>& TurningCycle() const { return mCycle; }
    // The pieces that came to their own slot in the turn that ended last.
    const std::vector<int>& LandedHome() const { return mLandedHome; }

    int Count() const { return static_cast<int>(mSlots.size()); }
    // -1 out of range.
    int PieceIn(int slot) const;
    int SlotOf(int piece) const;
    const std::vector<int>& Arrangement() const { return mPieces; }
    bool IsHome(int piece) const { return piece >= 0 && piece < Count() && SlotOf(piece) == piece; }
    bool IsSolved() const;
    // Where the piece is drawn: its slot, or on its way during a turn; the origin out of range.
    Point Position(int piece) const;
    Point SlotPosition(int slot) const;

private:
    bool ValidCycle(const std::vector<int>& cycle) const;
    void Apply(const std::vector<int>& cycle);

    std::vector<Point> mSlots;
    std::vector<int> mPieces;
    std::vector<int> mCycle;
    std::vector<int> mLandedHome;
    CTween mTween;
};
