#pragma once
// A value generator for keyframe curves: one value per channel, either a constant, a random value
// in [min, max], a repeating sweep from min towards max, or a value that grows by a step at each use.

#include "src/shell/SharedHelpers.h"

#include <cstddef>
#include <vector>

namespace qelgame
{
template <class T> class CPPValue
{
public:
    CPPValue()
    {
        values.reserve(10);
        progress.reserve(10);
    }
    CPPValue(T lo, T hi, int isRandom, float sweepStep = 0.0f) : CPPValue()
    {
        min = lo;
        max = hi;
        random = isRandom;
        step = sweepStep;
    }

    bool IsConstant() const { return step == 0.0f && !random; }

    void Reset(int c)
    {
        if (!resettable || progress.empty())
            return;
        if (IsConstant())
            progress[0] = 0.0f;
        else if (c >= 0 && static_cast<std::size_t>(c) < progress.size())
            progress[static_cast<std::size_t>(c)] = 0.0f;
    }

    void Next(int c)
    {
        if (progress.empty())
            return;
        if (IsConstant())
            c = 0;
        if (c < 0 || static_cast<std::size_t>(c) >= progress.size() ||
            static_cast<std::size_t>(c) >= values.size())
            return;
        const auto i = static_cast<std::size_t>(c);
        if (step == 0.0f)
            values[i] = random ? min + (max - min) * static_cast<T>(RandomFloat()) : min;
        else if (random)
        {
            values[i] = min * static_cast<T>(1.0f - progress[i]) + static_cast<T>(progress[i]) * max;
            progress[i] += step;
            if (progress[i] > 1.0f)
                progress[i] = 0.0f;
        }
        else
        {
            values[i] = min + static_cast<T>(progress[i]);
            progress[i] += step;
        }
    }

    T Get(int c) const
    {
        if (IsConstant() || c < 0 || static_cast<std::size_t>(c) >= values.size())
            return min;
        return values[static_cast<std::size_t>(c)];
    }

    // Room for one more channel, for generators whose value differs by channel.
    void AddChannel()
    {
        if (!IsConstant() || values.empty())
        {
            values.push_back(min);
            progress.push_back(0.0f);
        }
    }

    std::vector<T> values;
    std::vector<float> progress;
    T min{};
    T max{};
    float step = 0.0f;
    int random = 0;
    int resettable = 1;
};
} // namespace qelgame
