#pragma once
// A multi-channel keyframe player: a list of keys, each lasting a generated time and ending at a
// generated value, played on any number of channels with their own clocks, repeated a number of
// times or for ever. A step of time longer than a key carries its rest into the next keys.

#include <cstddef>
#include <vector>

namespace qelgame
{
template <class G, class T> class CPPMoveSystemTimeOld
{
public:
    struct SKey
    {
        G time;
        G value;
        int interpolate = 1;
    };
    struct SChannel
    {
        float time = 0.0f;
        float keyStart = 0.0f;
        float keyEnd = 0.0f;
        float pending = 0.0f;
        float target = 0.0f;
        T from{};
        T to{};
        // -1 before the first key: the first pass is no repeat.
        int keyIndex = -1;
        int repeatsLeft = 0;
    };

    CPPMoveSystemTimeOld() { channels.reserve(10); }
    virtual ~CPPMoveSystemTimeOld() = default;

    void AddKey(const SKey& key) { keys.push_back(key); }

    void AddChannel()
    {
        SChannel c;
        c.repeatsLeft = repeats;
        channels.push_back(c);
        for (SKey& k : keys)
        {
            k.time.AddChannel();
            k.value.AddChannel();
        }
    }

    bool IsPastEnd(int channel) const
    {
        return Valid(channel) &&
               channels[static_cast<std::size_t>(channel)].keyIndex >= static_cast<int>(keys.size());
    }

    virtual T GetValue(int channel) const
    {
        if (keys.empty() || !Valid(channel))
            return T{};
        const SChannel& c = channels[static_cast<std::size_t>(channel)];
        if (c.keyIndex >= static_cast<int>(keys.size()))
            return c.to;
        if (c.keyIndex < 0 || !keys[static_cast<std::size_t>(c.keyIndex)].interpolate)
            return c.from;
        const float length = c.keyEnd - c.keyStart;
        float b = 1.0f;
        if (length > 0.0f)
        {
            b = (c.time - c.keyStart) / length;
            b = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b);
        }
        return c.from * static_cast<T>(1.0f - b) + c.to * static_cast<T>(b);
    }

    // -1 ended (or nothing to play), -2 already past the end, 0 no new key, 1 a new key entered.
    int Step(int channel)
    {
        if (keys.empty() || !Valid(channel))
            return -1;
        SChannel& c = channels[static_cast<std::size_t>(channel)];
        const int count = static_cast<int>(keys.size());
        if (c.keyIndex >= count)
            return -2;
        if (c.pending <= 0.0f)
            return 0;
        int entered = 0;
        int wraps = 0;
        while (c.pending > 0.0f)
        {
            if (c.time + c.pending < c.keyEnd)
            {
                c.time += c.pending;
                c.pending = 0.0f;
                break;
            }
            c.keyIndex += 1;
            c.pending = c.time + c.pending - c.keyEnd;
            c.time = c.keyEnd;
            if (c.keyIndex >= count)
            {
                if (c.repeatsLeft == 0)
                    return -1;
                c.keyIndex = 0;
                if (c.repeatsLeft > 0)
                    --c.repeatsLeft;
                // Keys of no length would wrap for ever.
                if (++wraps > 10)
                    c.pending = 0.0f;
            }
            SKey& k = keys[static_cast<std::size_t>(c.keyIndex)];
            k.time.Reset(channel);
            k.time.Next(channel);
            c.keyStart = c.keyEnd;
            c.keyEnd += static_cast<float>(k.time.Get(channel));
            c.from = c.to;
            k.value.Reset(channel);
            k.value.Next(channel);
            c.to = k.value.Get(channel);
            entered = 1;
        }
        return entered;
    }

    // Hands a frame's time to a channel (the next Step consumes it).
    void AddTime(int channel, float dt)
    {
        if (!Valid(channel))
            return;
        SChannel& c = channels[static_cast<std::size_t>(channel)];
        c.pending = dt;
        c.target = c.time + dt;
    }

    std::vector<SKey> keys;
    std::vector<SChannel> channels;
    int repeats = 0;

private:
    bool Valid(int channel) const
    {
        return channel >= 0 && static_cast<std::size_t>(channel) < channels.size();
    }
};
} // namespace qelgame
