#pragma once
// A row of controls pressed in a fixed order. A press that follows the order is kept; a wrong press
// (and, while the gate is shut, every press: the order is not known yet) resets the row after the
// reset delay; the press that completes the order wins after the win delay. The win is reported once;
// nothing is taken from then on until Restart.

#include <vector>

class CPressCode
{
public:
    enum class EPress
    {
        Ignored,
        Right,
        Wrong,
        Complete,
    };
    enum class EEvent
    {
        None,
        ResetDone,
        Won,
    };

    // The order (control indexes) and the two delays in seconds; the gate starts shut.
    void Restart(std::vector<int> code, float resetDelay, float winDelay);
    void SetGate(bool open) { mGate = open; }
    bool IsGateOpen() const { return mGate; }

    // Ignored while a reset or a win is pending and after the win.
    EPress Press(int control);
    // Brings the row into its solved state at once; the win follows after the win delay.
    void Solve();
    EEvent Update(float dt);

    // The presses of the row now, the wrong one included until its reset ends.
    const std::vector<int>& Entered() const { return mEntered; }
    bool IsEntered(int control) const;
    bool IsResetting() const { return mResetting; }
    bool IsWinPending() const { return mWinPending; }
    bool IsWon() const { return mWon; }

private:
    std::vector<int> mCode;
    std::vector<int> mEntered;
    float mResetDelay = 0.5f;
    float mWinDelay = 0.5f;
    float mTimer = 0.0f;
    bool mGate = false;
    bool mResetting = false;
    bool mWinPending = false;
    bool mWon = false;
};
