/*
 * Keeps which piece stands in which slot and moves pieces along cycles of distinct slots. A timed
 * turn only stores its cycle and starts the tween; the pieces still count as being in the slots
 * they leave until Update or Finish applies the cycle, and Position blends between the two slots
 * meanwhile. A non-empty mCycle is what marks a turn as running, so both ways of ending a turn
 * apply it before clearing it. Setup has to come first, as it fixes the slot count that
 * arrangements and cycles are checked against.
 */
#include "src/puzzles/kit/SlotMap.h"

#include <algorithm>

void CSlotMap::Setup(std::vector<Point> slots)
{
    mSlots = std::move(slots);
    mPieces.resize(mSlots.size());
    for (std::size_t i = 0; i < mPieces.size(); ++i)
        mPieces[i] = static_cast<int>(i);
    mCycle.clear();
    mLandedHome.clear();
    mTween.Set(0.0f);
}

bool CSlotMap::SetArrangement(const std::vector<int>& pieces)
{
    if (IsTurning() || pieces.size() != mSlots.size())
        return false;
    // Sorted, a permutation reads exactly 0, 1, 2 and so on. {2, 0, 2} becomes {0, 2, 2} and fails
    // at index 1, so repeated and out-of-range pieces are caught by the same comparison.
    std::vector<int> sorted = pieces;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        if (sorted[i] != static_cast<int>(i))
            return false;
    }
    mPieces = pieces;
    return true;
}

bool CSlotMap::ValidCycle(const std::vector<int>& cycle) const
{
    if (cycle.size() < 2)
        return false;
    for (std::size_t i = 0; i < cycle.size(); ++i)
    {
        if (cycle[i] < 0 || cycle[i] >= Count())
            return false;
        if (std::find(cycle.begin() + static_cast<std::ptrdiff_t>(i) + 1, cycle.end(), cycle[i]) !=
            cycle.end())
            return false;
    }
    return true;
}

void CSlotMap::Apply(const std::vector<int>& cycle)
{
    // Saved first because the backward walk overwrites this slot at once. With cycle {0, 1, 2},
    // pieces {0, 1, 2} become {2, 0, 1}.
    const int last = mPieces[static_cast<std::size_t>(cycle.back())];
    for (std::size_t i = cycle.size() - 1; i > 0; --i)
        mPieces[static_cast<std::size_t>(cycle[i])] = mPieces[static_cast<std::size_t>(cycle[i - 1])];
    mPieces[static_cast<std::size_t>(cycle.front())] = last;
    mLandedHome.clear();
    for (int slot : cycle)
    {
        if (mPieces[static_cast<std::size_t>(slot)] == slot)
            mLandedHome.push_back(slot);
    }
}

bool CSlotMap::Turn(const std::vector<int>& cycle, float duration, CTween::EEase ease)
{
    if (IsTurning() || !ValidCycle(cycle))
        return false;
    mCycle = cycle;
    mTween.Start(0.0f, 1.0f, duration, ease);
    return true;
}

bool CSlotMap::TurnNow(const std::vector<int>& cycle)
{
    if (IsTurning() || !ValidCycle(cycle))
        return false;
    Apply(cycle);
    return true;
}

bool CSlotMap::Update(float dt)
{
    if (!IsTurning())
        return false;
    mTween.Advance(dt);
    if (!mTween.JustEnded())
        return false;
    Apply(mCycle);
    mCycle.clear();
    return true;
}

void CSlotMap::Finish()
{
    if (!IsTurning())
        return;
    Apply(mCycle);
    mCycle.clear();
    mTween.Set(0.0f);
}

int CSlotMap::PieceIn(int slot) const
{
    return slot >= 0 && slot < Count() ? mPieces[static_cast<std::size_t>(slot)] : -1;
}

int CSlotMap::SlotOf(int piece) const
{
    const auto it = std::find(mPieces.begin(), mPieces.end(), piece);
    return it == mPieces.end() || piece < 0 ? -1 : static_cast<int>(it - mPieces.begin());
}

bool CSlotMap::IsSolved() const
{
    for (std::size_t i = 0; i < mPieces.size(); ++i)
    {
        if (mPieces[i] != static_cast<int>(i))
            return false;
    }
    return true;
}

CSlotMap::Point CSlotMap::SlotPosition(int slot) const
{
    return slot >= 0 && slot < Count() ? mSlots[static_cast<std::size_t>(slot)] : Point{};
}

CSlotMap::Point CSlotMap::Position(int piece) const
{
    const int slot = SlotOf(piece);
    if (slot < 0)
        return Point{};
    // At rest the cycle is empty, so the search finds nothing and the piece gets its slot's exact
    // position.
    const auto at = std::find(mCycle.begin(), mCycle.end(), slot);
    if (at == mCycle.end())
        return SlotPosition(slot);
    // The last slot of the cycle leads back to the first.
    const auto next = at + 1 == mCycle.end() ? mCycle.begin() : at + 1;
    const Point from = SlotPosition(slot);
    return from + (SlotPosition(*next) - from) * mTween.Value();
}
