// The map's route search: from the current scene's location through visited locations to the
// nearest one with something to do (work in the scenes that hang under a location counts).
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/Map.h"
#include "src/logic/BaseEpisod.h"
#include "src/scenes/BaseLevel.h"

#include <algorithm>

// Keeps the open list free of negative indices and duplicates and at most kMaxLocations (100)
// long; what does not fit is dropped without notice. Adding an index already in the list leaves
// its place as it is.
void CMap::AddOpenLocation(int index)
{
    if (index < 0 || mOpenList.size() >= static_cast<std::size_t>(kMaxLocations) ||
        std::find(mOpenList.begin(), mOpenList.end(), index) != mOpenList.end())
        return;
    mOpenList.push_back(index);
}

void CMap::AddClosedLocation(int index)
{
    // The closed list follows the same limits, so its membership test never walks more than 100
    // entries.
    if (index < 0 || mClosedList.size() >= static_cast<std::size_t>(kMaxLocations) || IsClosedLocation(index))
        return;
    mClosedList.push_back(index);
}

bool CMap::IsClosedLocation(int index) const
{
    return std::find(mClosedList.begin(), mClosedList.end(), index) != mClosedList.end();
}

// A linear scan by routeCost. The comparison is strict, so of equally cheap entries the first in
// the list wins. The list is not kept in order of arrival, as a removal moves its last entry.
int CMap::PopCheapestLocation()
{
    if (mOpenList.empty())
        return -1;
    std::size_t best = 0;
    for (std::size_t i = 1; i < mOpenList.size(); ++i)
        if (mLocations[static_cast<std::size_t>(mOpenList[i])].routeCost <
            mLocations[static_cast<std::size_t>(mOpenList[best])].routeCost)
            best = i;
    const int index = mOpenList[best];
    // The last entry takes the freed place.
    mOpenList[best] = mOpenList.back();
    mOpenList.pop_back();
    return index;
}

int CMap::IsLocationVisited(const std::wstring& name) const
{
    // Reads the first entry of the name, while the search itself walks through the last one; an
    // unknown name counts as not visited.
    const int index = FindLocation(name, false);
    return index < 0 ? 0 : mLocations[static_cast<std::size_t>(index)].visited;
}

int CMap::HasActionsByName(const std::wstring& name) const
{
    for (const SMapLocation& location : mLocations)
        if ((location.name == name || location.parentBack == name) && location.hasActions)
            return 1;
    return 0;
}

// A best-first search over the neighbour lists, then a walk back along the parents to find the
// first step. The start is closed at once, so work in the current location never makes it the
// goal.
std::wstring CMap::FindRouteToActions(CBaseEpisod* episode)
{
    // Visited and action flags must be current before the search reads them.
    ComputeLocationFlags(episode);
    mOpenList.clear();
    mClosedList.clear();
    // Reset first, so that a search without a start never leaves the previous target standing.
    mRouteSteps = 0;
    mRouteTargetIndex = -1;

    int start = -1;
    if (CBaseLevel* back = episode ? episode->GetCurrentBack() : nullptr)
    {
        // A scene without a name gives an empty string, which matches no location, since each
        // compared name ends in ".xml".
        const std::wstring scene = back->GetName() ? back->GetName() : L"";
        for (int i = 0; i < GetLocationCount(); ++i)
            if (mLocations[static_cast<std::size_t>(i)].name + L".xml" == scene)
                start = i;
    }
    if (start < 0)
        return {};
    SMapLocation& first = mLocations[static_cast<std::size_t>(start)];
    // The estimate is 1 everywhere, so the cost grows only with the number of links: 1 for the
    // start.
    first.routeLength = 0.0f;
    first.routeEstimate = 1.0f;
    first.routeParent = -1;
    first.routeCost = 1.0f;
    AddOpenLocation(start);

    int goal = -1;
    while (goal < 0 && !mOpenList.empty())
    {
        const int d = PopCheapestLocation();
        AddClosedLocation(d);
        // Copied: the entries below are changed while the list is walked.
        const std::vector<SMapNeighbour> neighbours = mLocations[static_cast<std::size_t>(d)].neighbours;
        for (const SMapNeighbour& n : neighbours)
        {
            if (goal >= 0)
                break;
            // An unvisited neighbour is skipped, so the way never leads through it or ends at it.
            if (!IsLocationVisited(n.name))
                continue;
            const int g = FindLocation(n.name, true);
            if (g < 0 || IsClosedLocation(g))
                continue;
            AddOpenLocation(g);
            SMapLocation& next = mLocations[static_cast<std::size_t>(g)];
            next.routeParent = d;
            // Each link adds 2 to the cost: from the start (1) a neighbour gets length 2 and cost
            // 3, and the one behind it length 4 and cost 5.
            next.routeLength = mLocations[static_cast<std::size_t>(d)].routeCost + 1.0f;
            next.routeEstimate = 1.0f;
            next.routeCost = next.routeLength + 1.0f;
            // Tested when a location is reached, not when it is taken from the list, so the search
            // stops at the first hit.
            if (HasActionsByName(n.name))
                goal = g;
        }
    }
    if (goal < 0)
        return {};

    mRouteTargetIndex = FindLocation(mLocations[static_cast<std::size_t>(goal)].name, true);
    int at = goal;
    // Bounded by the location count: the parents always lead back to the start, but never loop.
    for (int guard = 0; guard < GetLocationCount(); ++guard)
    {
        const int parent = mLocations[static_cast<std::size_t>(at)].routeParent;
        if (parent < 0 || parent == start)
            break;
        // For the way A, B, C with goal C, one move brings the walk to B, whose parent is the
        // start, and mRouteSteps ends at 1. A goal next to the start leaves it at 0.
        at = parent;
        ++mRouteSteps;
    }
    for (const SMapNeighbour& n : first.neighbours)
        if (n.name == mLocations[static_cast<std::size_t>(at)].name)
            return n.portal;
    return {};
}

// Restarts the hint from zero. Without a valid target or a hit model the position stays at the
// origin, though the state is still 1.
void CMap::SetHintTarget()
{
    mHintTargetState = 1;
    mHintTargetTimer = 0.0f;
    mHintTargetPos = {};
    if (mRouteTargetIndex >= 0 && mRouteTargetIndex < GetLocationCount())
        if (const auto* hit = mLocations[static_cast<std::size_t>(mRouteTargetIndex)].hitModel)
            mHintTargetPos = hit->GetPosition3D();
}
