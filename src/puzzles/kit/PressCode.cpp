/*
 * Collects presses, compares each with the code at the same position, and lets one timer run
 * either the reset or the win delay. Press and Solve only set the pending state; Update must be
 * called with the frame time to end it and report the event. Restart shuts the gate, so
 * SetGate(true) has to come after it.
 */
#include "src/puzzles/kit/PressCode.h"

#include <algorithm>

void CPressCode::Restart(std::vector<int> code, float resetDelay, float winDelay)
{
    mCode = std::move(code);
    mEntered.clear();
    mResetDelay = resetDelay;
    mWinDelay = winDelay;
    mTimer = 0.0f;
    mGate = false;
    mResetting = mWinPending = mWon = false;
}

bool CPressCode::IsEntered(int control) const
{
    return std::find(mEntered.begin(), mEntered.end(), control) != mEntered.end();
}

CPressCode::EPress CPressCode::Press(int control)
{
    if (mResetting || mWinPending || mWon || mCode.empty())
        return EPress::Ignored;
    const std::size_t step = mEntered.size();
    // The wrong press is stored too, so it shows as entered until the reset ends. With code {2,
    // 0}, pressing 2 then 1 leaves {2, 1} and starts the reset.
    mEntered.push_back(control);
    if (!mGate || step >= mCode.size() || mCode[step] != control)
    {
        mResetting = true;
        mTimer = 0.0f;
        return EPress::Wrong;
    }
    if (mEntered.size() < mCode.size())
        return EPress::Right;
    mWinPending = true;
    mTimer = 0.0f;
    return EPress::Complete;
}

void CPressCode::Solve()
{
    if (mWon || mWinPending)
        return;
    // Replaces any partial or wrong row and cancels a running reset, so Update can't clear the
    // solved row.
    mEntered = mCode;
    mResetting = false;
    mWinPending = true;
    mTimer = 0.0f;
}

CPressCode::EEvent CPressCode::Update(float dt)
{
    if (!mResetting && !mWinPending)
        return EEvent::None;
    mTimer += dt;
    // The comparison is strict: a timer exactly equal to the delay waits for the next update.
    if (mResetting && mTimer > mResetDelay)
    {
        mResetting = false;
        mTimer = 0.0f;
        mEntered.clear();
        return EEvent::ResetDone;
    }
    if (mWinPending && mTimer > mWinDelay)
    {
        mWinPending = false;
        mWon = true;
        mTimer = 0.0f;
        return EEvent::Won;
    }
    return EEvent::None;
}
