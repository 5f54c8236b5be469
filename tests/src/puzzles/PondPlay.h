#pragma once
// Playing a pond by mouse, for the tests on the sample's own scenes: the things lying over a coin are
// flicked toward the middle of the pond until none covers it, then the coin is carried into a place.

#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/Pond.h"

#include <functional>

namespace merrow::test
{
// Whether a floating thing covers the coin (its centre or a point 15 units to a side).
inline bool IsCoinCovered(CPond& pond, qelmath::Vec3<float> at)
{
    for (int k = 0; k < pond.ItemCount(); ++k)
        if (qelgame::CTriangleObject3D* trigger = pond.Item(k).trigger.Trigger(pond))
            for (const auto& [dx, dz] :
                 {std::pair{0.0f, 0.0f}, {15.0f, 0.0f}, {-15.0f, 0.0f}, {0.0f, 15.0f}, {0.0f, -15.0f}})
            {
                float depth = 0.0f;
                if (trigger->PickOrthoPointY({at.x + dx, 0.0f, at.z + dz}, depth))
                    return true;
            }
    return false;
}

// Flicks (a grab at a point and a motion by dx, dz) until the coin lies free; whether it does.
inline bool UncoverCoin(CPond& pond, const qelmath::Vec3<float>& coin,
                        const std::function<void(float x, float z, float dx, float dz)>& flick,
                        const std::function<void()>& settle, int tries = 40)
{
    for (int i = 0; i < tries && IsCoinCovered(pond, coin); ++i)
    {
        // The first thing over the coin's centre or sides, grabbed at its own centre.
        for (int k = 0; k < pond.ItemCount(); ++k)
        {
            qelgame::CTriangleObject3D* trigger = pond.Item(k).trigger.Trigger(pond);
            if (!trigger)
                continue;
            const qelmath::Vec3<float> at = trigger->GetPosition3D();
            float depth = 0.0f;
            bool over = false;
            for (const auto& [dx, dz] :
                 {std::pair{0.0f, 0.0f}, {15.0f, 0.0f}, {-15.0f, 0.0f}, {0.0f, 15.0f}, {0.0f, -15.0f}})
                over = over || trigger->PickOrthoPointY({coin.x + dx, 0.0f, coin.z + dz}, depth);
            if (!over)
                continue;
            // Toward the middle row of the pond, a little away from the coin sideways.
            flick(at.x, at.z, at.x < coin.x ? -8.0f : 8.0f, coin.z > 0.0f ? -30.0f : 30.0f);
            break;
        }
        settle();
    }
    return !IsCoinCovered(pond, coin);
}
} // namespace merrow::test
