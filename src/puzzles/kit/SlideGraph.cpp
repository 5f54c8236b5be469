/*
 * Moves figures over linked places, one at a time, each into a free neighbouring place. Slide only
 * records the move and starts the tween; the figure table changes in Arrive, reached from Update
 * when the tween ends or from Finish at once. Until then the figure still occupies its old place
 * and the target still reads as free. Setup gives the graph, then SetArrangement places the
 * figures and their homes.
 */
#include "src/puzzles/kit/SlideGraph.h"

#include <algorithm>

void CSlideGraph::Setup(std::vector<std::vector<int>> links, std::vector<Point> positions)
{
    const int n = static_cast<int>(links.size());
    mLinks = std::move(links);
    // Links out of range are dropped here, so FreeNeighbour can index mFigures with a link without
    // checking it.
    for (auto& l : mLinks)
        l.erase(std::remove_if(l.begin(), l.end(), [n](int p) { return p < 0 || p >= n; }), l.end());
    mPositions = std::move(positions);
    mPositions.resize(mLinks.size());
    mFigures.assign(mLinks.size(), kFree);
    mHomes.clear();
    mMoving = mFrom = mTo = -1;
    mTween.Set(0.0f);
}

bool CSlideGraph::SetArrangement(const std::vector<int>& figures, const std::vector<int>& homes)
{
    // All checks come before the first write to the members, so a refused arrangement leaves the
    // old one whole.
    if (IsMoving() || figures.size() != mLinks.size())
        return false;
    std::vector<int> seen;
    for (int f : figures)
    {
        if (f == kFree)
            continue;
        if (f < 0)
            return false;
        seen.push_back(f);
    }
    std::sort(seen.begin(), seen.end());
    // Figures must be numbered 0, 1, 2 without gaps or repeats, because mHomes is indexed by
    // figure. Two figures numbered 0 and 2 fail: the second sorted value is 2, not 1.
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        if (seen[i] != static_cast<int>(i))
            return false;
    }
    std::vector<int> h = homes;
    // Without given homes, figure k belongs on place k.
    if (h.empty())
    {
        for (std::size_t k = 0; k < seen.size(); ++k)
            h.push_back(static_cast<int>(k));
    }
    if (h.size() != seen.size())
        return false;
    for (int p : h)
    {
        // A count other than 1 means two figures share a home, which could never be solved.
        if (p < 0 || p >= Count() || std::count(h.begin(), h.end(), p) != 1)
            return false;
    }
    mFigures = figures;
    mHomes = std::move(h);
    return true;
}

int CSlideGraph::FigureAt(int place) const
{
    return place >= 0 && place < Count() ? mFigures[static_cast<std::size_t>(place)] : kFree;
}

int CSlideGraph::PlaceOf(int figure) const
{
    if (figure < 0)
        return -1;
    // A sliding figure is found on the place it is leaving, since the table is written on arrival.
    const auto it = std::find(mFigures.begin(), mFigures.end(), figure);
    return it == mFigures.end() ? -1 : static_cast<int>(it - mFigures.begin());
}

int CSlideGraph::HomeOf(int figure) const
{
    return figure >= 0 && figure < static_cast<int>(mHomes.size()) ? mHomes[static_cast<std::size_t>(figure)]
                                                                   : -1;
}

int CSlideGraph::FreeNeighbour(int place) const
{
    if (place < 0 || place >= Count())
        return -1;
    // With several free neighbours, the first in the place's link list is taken, so link order
    // decides. Only this place's own list is read: a link listed on one side works in that
    // direction only.
    for (int n : mLinks[static_cast<std::size_t>(place)])
    {
        if (mFigures[static_cast<std::size_t>(n)] == kFree)
            return n;
    }
    return -1;
}

int CSlideGraph::Slide(int place, float duration, CTween::EEase ease)
{
    const int figure = FigureAt(place);
    const int to = FreeNeighbour(place);
    // There is one set of move fields, so a second slide can't start before the first has arrived.
    // A place out of range reads as free and is refused here too.
    if (IsMoving() || figure == kFree || to < 0)
        return -1;
    mMoving = figure;
    mFrom = place;
    mTo = to;
    mTween.Start(0.0f, 1.0f, duration, ease);
    return figure;
}

int CSlideGraph::SlideNow(int place)
{
    // Goes through Slide for the same checks, then arrives without waiting for an update.
    if (Slide(place, 0.0f) < 0)
        return -1;
    return Finish();
}

void CSlideGraph::Arrive()
{
    // Both writes need mTo, mFrom and mMoving, so these are cleared only afterwards.
    mFigures[static_cast<std::size_t>(mTo)] = mMoving;
    mFigures[static_cast<std::size_t>(mFrom)] = kFree;
    mMoving = mFrom = mTo = -1;
    mTween.Set(0.0f);
}

int CSlideGraph::Update(float dt)
{
    if (!IsMoving())
        return -1;
    mTween.Advance(dt);
    if (!mTween.JustEnded())
        return -1;
    // Copied first, because Arrive sets mMoving back to -1.
    const int figure = mMoving;
    Arrive();
    return figure;
}

int CSlideGraph::Finish()
{
    if (!IsMoving())
        return -1;
    const int figure = mMoving;
    Arrive();
    return figure;
}

bool CSlideGraph::IsSolved() const
{
    // Without homes, as just after Setup, the loop has nothing to refuse and the answer is true.
    for (int k = 0; k < static_cast<int>(mHomes.size()); ++k)
    {
        if (!IsHome(k))
            return false;
    }
    return true;
}

CSlideGraph::Point CSlideGraph::Position(int figure) const
{
    // The sign test keeps a figure of -1 from matching mMoving, which is -1 at rest; mFrom would
    // then be -1 as an index.
    if (figure >= 0 && figure == mMoving)
    {
        const Point from = mPositions[static_cast<std::size_t>(mFrom)];
        return from + (mPositions[static_cast<std::size_t>(mTo)] - from) * mTween.Value();
    }
    const int place = PlaceOf(figure);
    return place < 0 ? Point{} : mPositions[static_cast<std::size_t>(place)];
}
