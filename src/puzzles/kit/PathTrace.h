#pragma once
// A path traced over a graph of nodes and edges: the first step chooses the start (any node, or the
// one fixed start), every further step goes to a node joined to the last one. Covering the edges, an
// edge may be used once; covering the nodes, a node may be visited once. Stepping back onto the node
// before the last undoes the last step (where the puzzle allows it); complete when every edge (or
// node) is covered.

#include <utility>
#include <vector>

class CPathTrace
{
public:
    enum class EGoal
    {
        Edges,
        Nodes,
    };
    enum class EStep
    {
        Refused,
        Started,
        Extended,
        Undone,
    };

    // Edges joining nodes out of range, or a node to itself, are left out (their numbers kept).
    void Setup(int nodes, std::vector<std::pair<int, int>> edges, EGoal goal, bool stepBackUndoes = true);
    // The node every path must start on, -1 any.
    void SetStart(int node) { mStart = node; }
    // Refused (nothing changes): a node out of range, not the fixed start, not joined to the last
    // node, an edge or node already covered, and every step once complete.
    EStep Step(int node);
    // Takes the last step back (the start itself as well); false on an empty path.
    bool Undo();
    void Reset();

    const std::vector<int>& Path() const { return mPath; }
    int Last() const { return mPath.empty() ? -1 : mPath.back(); }
    // The edge joining two nodes that is still free (else the first joining them); -1 none.
    int EdgeBetween(int a, int b) const;
    bool IsEdgeUsed(int edge) const;
    bool IsVisited(int node) const;
    // The nodes the next step may go to (in edge order, each once); empty before the start.
    std::vector<int> Open() const;
    bool IsComplete() const;

private:
    bool Joins(int edge, int a, int b) const;
    int FreeEdge(int a, int b) const;

    std::vector<std::pair<int, int>> mEdges;
    std::vector<char> mEdgeValid;
    std::vector<char> mEdgeUsed;
    std::vector<int> mVisits;
    std::vector<int> mPath;
    std::vector<int> mPathEdges;
    EGoal mGoal = EGoal::Edges;
    int mStart = -1;
    bool mStepBackUndoes = true;
};
