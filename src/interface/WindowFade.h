#pragma once
// The one-second fade the diary and the scroll collection open and close with: state 1 fades in,
// a negative state fades out, any other state holds.

#include <algorithm>

// One step; answers 1 when the fading in has ended (state 0, value 1), -1 when the fading out has
// ended (value 0), else 0.
inline int StepWindowFade(float& value, int& state, float dt)
{
    if (state == 1)
    {
        value += dt;
        if (value < 1.0f)
            return 0;
        value = 1.0f;
        state = 0;
        return 1;
    }
    if (state < 0)
    {
        value -= dt;
        if (value > 0.0f)
            return 0;
        value = 0.0f;
        return -1;
    }
    return 0;
}

// The alpha of the window's parts: they come in over the first half of the fading in and go over the
// second half of the fading out.
inline float WindowFadeAlpha(float value, int state)
{
    float c = value;
    if (state == 1)
        c = 2.0f * value;
    else if (state < 0)
        c = 2.0f * (value - 0.5f);
    return std::clamp(c, 0.0f, 1.0f);
}
