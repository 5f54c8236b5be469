#pragma once
// Figures on the places of a graph with free places among them: a figure next to a free place slides
// into it (the first free neighbour in its place's link order), gliding over the move's duration.
// Only a neighbour of a free place moves, and one move runs at a time. Figure k's home is place k
// unless set; solved when every figure stands on its home. The arrangement is integer; positions
// only glide between the places' kept positions.

#include "engine/math/Vec.h"
#include "src/puzzles/kit/Tween.h"

#include <vector>

class CSlideGraph
{
public:
    using Point = qelmath::Vec3<float>;
    static constexpr int kFree = -1;

    // links[p]: the neighbours of place p, in the order they are tried (links out of range are
    // left out); the places' positions. Every place starts free.
    void Setup(std::vector<std::vector<int>> links, std::vector<Point> positions);
    // figures[p]: the figure on place p or kFree; each figure once, numbered from 0. The homes become
    // homes[k] for figure k when given (else place k). False (nothing changes) otherwise or while a
    // move runs.
    bool SetArrangement(const std::vector<int>& figures, const std::vector<int>& homes = {});

    // The first free neighbour of a place, -1 none.
    int FreeNeighbour(int place) const;
    // Starts the slide of the figure on the place; answers the figure, or -1 (nothing moves) for a
    // place out of range or free, a place with no free neighbour, or while a move runs.
    int Slide(int place, float duration, CTween::EEase ease = CTween::EEase::Linear);
    // The same at once (scrambles).
    int SlideNow(int place);
    // Advances the move; answers the figure that arrived in this frame, -1 none.
    int Update(float dt);
    // Ends a running move at once; answers the figure that arrived, -1 none.
    int Finish();

    bool IsMoving() const { return mMoving >= 0; }
    int MovingFigure() const { return mMoving; }
    int Count() const { return static_cast<int>(mFigures.size()); }
    int FigureAt(int place) const;
    int PlaceOf(int figure) const;
    int HomeOf(int figure) const;
    bool IsHome(int figure) const { return PlaceOf(figure) >= 0 && PlaceOf(figure) == HomeOf(figure); }
    bool IsSolved() const;
    const std::vector<int>& Arrangement() const { return mFigures; }
    Point Position(int figure) const;

private:
    void Arrive();

    std::vector<std::vector<int>> mLinks;
    std::vector<Point> mPositions;
    std::vector<int> mFigures;
    std::vector<int> mHomes;
    int mMoving = -1;
    int mFrom = -1;
    int mTo = -1;
    CTween mTween;
};
