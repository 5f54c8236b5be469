/*
 * Holds the traced path as a stack of nodes with a parallel stack of the edges taken, plus a used
 * flag per edge and a visit count per node. Step pushes onto both stacks and Undo pops them,
 * keeping flags and counts in agreement. IsComplete reads only the flags or the counts, depending
 * on the goal. Setup must come first, since it sizes these tables.
 */
#include "src/puzzles/kit/PathTrace.h"

#include <algorithm>

void CPathTrace::Setup(int nodes, std::vector<std::pair<int, int>> edges, EGoal goal, bool stepBackUndoes)
{
    mEdges = std::move(edges);
    mEdgeValid.assign(mEdges.size(), 0);
    // Invalid edges are flagged rather than erased, so an edge number still matches its position
    // in the caller's list.
    for (std::size_t e = 0; e < mEdges.size(); ++e)
    {
        const auto [a, b] = mEdges[e];
        mEdgeValid[e] = a >= 0 && b >= 0 && a < nodes && b < nodes && a != b;
    }
    mVisits.assign(static_cast<std::size_t>(std::max(nodes, 0)), 0);
    mGoal = goal;
    mStepBackUndoes = stepBackUndoes;
    // Setup forgets a fixed start, so SetStart has to follow it; Reset alone keeps the start.
    // Reset comes after mEdges is filled because it sizes mEdgeUsed from it.
    mStart = -1;
    Reset();
}

void CPathTrace::Reset()
{
    mEdgeUsed.assign(mEdges.size(), 0);
    std::fill(mVisits.begin(), mVisits.end(), 0);
    mPath.clear();
    mPathEdges.clear();
}

bool CPathTrace::Joins(int edge, int a, int b) const
{
    const auto [x, y] = mEdges[static_cast<std::size_t>(edge)];
    // Edges have no direction: an edge given as (1, 2) joins 2 to 1 as well.
    return mEdgeValid[static_cast<std::size_t>(edge)] && ((x == a && y == b) || (x == b && y == a));
}

int CPathTrace::FreeEdge(int a, int b) const
{
    for (int e = 0; e < static_cast<int>(mEdges.size()); ++e)
    {
        if (Joins(e, a, b) && !mEdgeUsed[static_cast<std::size_t>(e)])
            return e;
    }
    return -1;
}

int CPathTrace::EdgeBetween(int a, int b) const
{
    // Two nodes may be joined by several edges. The free one is preferred; a used one is given
    // only when none is left.
    const int free = FreeEdge(a, b);
    if (free >= 0)
        return free;
    for (int e = 0; e < static_cast<int>(mEdges.size()); ++e)
    {
        if (Joins(e, a, b))
            return e;
    }
    return -1;
}

bool CPathTrace::IsEdgeUsed(int edge) const
{
    return edge >= 0 && edge < static_cast<int>(mEdges.size()) && mEdgeUsed[static_cast<std::size_t>(edge)];
}

bool CPathTrace::IsVisited(int node) const
{
    return node >= 0 && node < static_cast<int>(mVisits.size()) &&
           mVisits[static_cast<std::size_t>(node)] > 0;
}

CPathTrace::EStep CPathTrace::Step(int node)
{
    // A complete path refuses even a step back; calling Undo directly still works.
    if (node < 0 || node >= static_cast<int>(mVisits.size()) || IsComplete())
        return EStep::Refused;
    if (mPath.empty())
    {
        if (mStart >= 0 && node != mStart)
            return EStep::Refused;
        mPath.push_back(node);
        ++mVisits[static_cast<std::size_t>(node)];
        return EStep::Started;
    }
    // Tested before looking for an edge, so going back wins over a second edge between the same
    // nodes. On path 3, 5, a step to 3 undoes the 5 and leaves path 3.
    if (mStepBackUndoes && mPath.size() >= 2 && node == mPath[mPath.size() - 2])
    {
        Undo();
        return EStep::Undone;
    }
    // Only an unused edge can extend the path. The visit test applies to the Nodes goal alone;
    // when covering edges a node may be passed again.
    const int edge = FreeEdge(mPath.back(), node);
    if (edge < 0 || (mGoal == EGoal::Nodes && IsVisited(node)))
        return EStep::Refused;
    mEdgeUsed[static_cast<std::size_t>(edge)] = 1;
    mPath.push_back(node);
    mPathEdges.push_back(edge);
    ++mVisits[static_cast<std::size_t>(node)];
    return EStep::Extended;
}

bool CPathTrace::Undo()
{
    if (mPath.empty())
        return false;
    // The count is lowered, not cleared: a node passed twice stays visited after one of the passes
    // is taken back.
    --mVisits[static_cast<std::size_t>(mPath.back())];
    mPath.pop_back();
    // The path has one node more than it has edges, so taking back the start finds no edge to
    // free.
    if (!mPathEdges.empty())
    {
        mEdgeUsed[static_cast<std::size_t>(mPathEdges.back())] = 0;
        mPathEdges.pop_back();
    }
    return true;
}

std::vector<int> CPathTrace::Open() const
{
    std::vector<int> open;
    if (mPath.empty())
        return open;
    const int last = mPath.back();
    for (int e = 0; e < static_cast<int>(mEdges.size()); ++e)
    {
        if (!mEdgeValid[static_cast<std::size_t>(e)] || mEdgeUsed[static_cast<std::size_t>(e)])
            continue;
        const auto [a, b] = mEdges[static_cast<std::size_t>(e)];
        // An edge that does not touch the last node gives -1. That can't be mistaken for a node,
        // since valid edges hold no negative numbers.
        const int other = a == last ? b : b == last ? a : -1;
        if (other < 0 || (mGoal == EGoal::Nodes && IsVisited(other)))
            continue;
        // Parallel edges lead to the same node, which is listed once.
        if (std::find(open.begin(), open.end(), other) == open.end())
            open.push_back(other);
    }
    return open;
}

bool CPathTrace::IsComplete() const
{
    if (mGoal == EGoal::Nodes)
        return !mVisits.empty() && std::all_of(mVisits.begin(), mVisits.end(), [](int v) { return v > 0; });
    // A graph without a valid edge is never complete, just as one without nodes is not under the
    // Nodes goal.
    bool any = false;
    for (std::size_t e = 0; e < mEdges.size(); ++e)
    {
        if (!mEdgeValid[e])
            continue;
        any = true;
        if (!mEdgeUsed[e])
            return false;
    }
    return any;
}
