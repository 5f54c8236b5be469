#pragma once
// The saved state of one scene object: which values play has changed, each with its own set bit, so that
// a reloaded scene reapplies exactly those and leaves the rest as its file defines them.

#include "engine/math/Vec.h"

#include <cstdint>
#include <string>

// The values an entry holds, named as the store's operations name them, with their C++ type. Every
// per-value operation of the stores and of the profile is generated from this list.
#define MERROW_SAVE_INFO_VALUES(X)                                                                           \
    X(Visible, int)                                                                                          \
    X(PickState, int)                                                                                        \
    X(TriVisible, int)                                                                                       \
    X(Update, int)                                                                                           \
    X(Render2D, int)                                                                                         \
    X(TopRender, int)                                                                                        \
    X(AlwaysPick, int)                                                                                       \
    X(Int, int)                                                                                              \
    X(Float, float)                                                                                          \
    X(Position, qelmath::Vec3<float>)

// A value is named by its set-mask bit; the flags live in other bits of Bits (see FlagBit).
enum class ESaveValue : std::uint32_t
{
    Visible = 0x1,
    TriVisible = 0x2,
    Position = 0x4,
    Update = 0x8,
    Int = 0x10,
    PickState = 0x20,
    Float = 0x40,
    Render2D = 0x80,
    TopRender = 0x100,
    AlwaysPick = 0x200
};

template <ESaveValue V> struct SSaveValueType
{
    using type = int;
};
template <> struct SSaveValueType<ESaveValue::Float>
{
    using type = float;
};
template <> struct SSaveValueType<ESaveValue::Position>
{
    using type = qelmath::Vec3<float>;
};
template <ESaveValue V> using SaveValueType = typename SSaveValueType<V>::type;

struct SSaveInfoEntry
{
    std::wstring Name;
    std::uint32_t SetMask = 0;
    // Six flags in bits 0 to 5, the pick state in bits 28 to 31.
    std::uint32_t Bits = 0;
    std::int32_t Int = 0;
    float Float = 0.0f;
    qelmath::Vec3<float> Position{};

    static constexpr std::uint32_t kPickStateShift = 28;
    static constexpr std::uint32_t kPickStateBits = 0xFu << kPickStateShift;

    // The storage bit of a flag value (Update is mask 0x8 but bit 0x4); 0 for the other values.
    static constexpr std::uint32_t FlagBit(ESaveValue v)
    {
        switch (v)
        {
        case ESaveValue::Visible:
            return 0x1;
        case ESaveValue::TriVisible:
            return 0x2;
        case ESaveValue::Update:
            return 0x4;
        case ESaveValue::Render2D:
            return 0x8;
        case ESaveValue::TopRender:
            return 0x10;
        case ESaveValue::AlwaysPick:
            return 0x20;
        default:
            return 0;
        }
    }

    bool IsSet(ESaveValue v) const { return (SetMask & static_cast<std::uint32_t>(v)) != 0; }

    // Marks the value stored. A flag stores 1 for any non-zero value; the pick state keeps its low 4 bits
    // (a wider value must not spill into the flags or past bit 31).
    template <ESaveValue V> void Set(SaveValueType<V> value)
    {
        SetMask |= static_cast<std::uint32_t>(V);
        if constexpr (V == ESaveValue::PickState)
            Bits = (Bits & ~kPickStateBits) | ((static_cast<std::uint32_t>(value) & 0xFu) << kPickStateShift);
        else if constexpr (V == ESaveValue::Int)
            Int = value;
        else if constexpr (V == ESaveValue::Float)
            Float = value;
        else if constexpr (V == ESaveValue::Position)
            Position = value;
        else
            Bits = value ? (Bits | FlagBit(V)) : (Bits & ~FlagBit(V));
    }

    // False and out untouched when the value is not stored.
    template <ESaveValue V> bool Get(SaveValueType<V>& out) const
    {
        if (!IsSet(V))
            return false;
        if constexpr (V == ESaveValue::PickState)
            out = static_cast<int>(Bits >> kPickStateShift);
        else if constexpr (V == ESaveValue::Int)
            out = Int;
        else if constexpr (V == ESaveValue::Float)
            out = Float;
        else if constexpr (V == ESaveValue::Position)
            out = Position;
        else
            out = (Bits & FlagBit(V)) ? 1 : 0;
        return true;
    }

    // Forgets the value and clears what it stored.
    template <ESaveValue V> void Unset()
    {
        SetMask &= ~static_cast<std::uint32_t>(V);
        if constexpr (V == ESaveValue::PickState)
            Bits &= ~kPickStateBits;
        else if constexpr (V == ESaveValue::Int)
            Int = 0;
        else if constexpr (V == ESaveValue::Float)
            Float = 0.0f;
        else if constexpr (V == ESaveValue::Position)
            Position = {};
        else
            Bits &= ~FlagBit(V);
    }
};
