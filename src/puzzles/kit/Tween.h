#pragma once
// A timed move of one value from a start to an end, linear or eased with the cosine ease: advanced
// by dt over its duration, it lands exactly on the end once t reaches 1 (no float left short).

// e(t) = (1 - cos(pi t)) / 2, t clamped to 0..1.
float CosineEase(float t);

// An angle in radians brought into 0..2 pi (2 pi itself becomes 0).
float WrapAngle(float a);

class CTween
{
public:
    enum class EEase
    {
        Linear,
        Cosine,
    };

    // A duration of 0 or below ends at once on the next Advance.
    void Start(float from, float to, float duration, EEase ease = EEase::Cosine);
    // Stands still at the value.
    void Set(float value);
    // Advances by dt and answers the value; the end value exactly from t >= 1 on.
    float Advance(float dt);

    float Value() const { return mValue; }
    float Progress() const { return mT; }
    bool IsRunning() const { return mRunning; }
    // True once, in the Advance that reached the end.
    bool JustEnded() const { return mJustEnded; }

private:
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mValue = 0.0f;
    float mDuration = 0.0f;
    float mT = 1.0f;
    EEase mEase = EEase::Cosine;
    bool mRunning = false;
    bool mJustEnded = false;
};
