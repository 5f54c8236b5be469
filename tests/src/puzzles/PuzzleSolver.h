#pragma once
// A breadth-first search for the puzzle tests that start from a shuffled layout: from a start state,
// over the moves a function lists for each state, to the first state the goal accepts. Answers the
// shortest list of moves (empty when the start is the goal), or nothing when no goal is reachable
// within the state limit. States need operator< (vectors of ints, arrays, tuples have it).

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace merrow::test
{
// moves(state) -> std::vector<std::pair<Move, State>>: each move with the state it leads to.
template <typename State, typename IsGoal, typename Moves>
auto SolveBreadthFirst(const State& start, IsGoal isGoal, Moves moves, std::size_t maxStates = 2000000)
    -> std::optional<std::vector<typename decltype(moves(start))::value_type::first_type>>
{
    using Move = typename decltype(moves(start))::value_type::first_type;
    struct SNode
    {
        State state;
        std::size_t parent;
        Move move;
    };
    std::vector<SNode> nodes;
    std::map<State, std::size_t> seen;
    nodes.push_back({start, 0, Move{}});
    seen.emplace(start, 0);
    for (std::size_t at = 0; at < nodes.size(); ++at)
    {
        if (isGoal(nodes[at].state))
        {
            std::vector<Move> path;
            for (std::size_t n = at; n != 0; n = nodes[n].parent)
                path.push_back(nodes[n].move);
            return std::vector<Move>(path.rbegin(), path.rend());
        }
        for (auto& [move, next] : moves(nodes[at].state))
        {
            if (seen.size() >= maxStates)
                return std::nullopt;
            if (seen.emplace(next, nodes.size()).second)
                nodes.push_back({std::move(next), at, std::move(move)});
        }
    }
    return std::nullopt;
}
} // namespace merrow::test
