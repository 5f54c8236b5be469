#pragma once
// The seven-key piano lock of region Back_45_reg_1: the keys spring back after each press and the
// tune must be played in a fixed order. Before the note with the tune is found every press runs the
// hint action; a wrong key resets the row for half a second; the seventh right key wins 0.3 s later.
// The skip plays the tune by itself. Whether the tune is known, and whether the lock is already
// open, comes from two story tasks read at every start.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/PressCode.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseRegion.h"

#include <array>
#include <string>

class CRegion_45_1 : public TScriptedScene<CBaseRegion>
{
public:
    struct SKlavisha
    {
        CEntryRef model;
        CEntryRef trigger;
        std::wstring sound;
        int down = 0;
    };

    static constexpr int kKeys = 7;
    // The tune (key indexes); the sample's note tells it.
    static constexpr std::array<int, kKeys> kCode = {0, 2, 4, 5, 4, 2, 6};
    // A pressed key comes up after this; the win follows the last key after it as well.
    static constexpr float kSpring = 0.3f;
    static constexpr float kResetDelay = 0.5f;
    // The self-playing skip: one step of the tune each kSpring, the win when it has run this long.
    static constexpr float kSkipLength = 1.6f;

    CRegion_45_1();

    int OnAction(const wchar_t* name, int runType) override;
    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    bool IsDown(int key) const
    {
        return key >= 0 && key < kKeys && mKeys[static_cast<std::size_t>(key)].down;
    }
    int IsPlaying() const { return mPlaying; }
    int IsCodeKnown() const { return mCodeKnown; }
    int IsSkipping() const { return mSkipping; }
    const CPressCode& Code() const { return mCode; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void PlayTune(float dt);
    bool IsComplete(const SKlavisha& key) const;

    std::array<SKlavisha, kKeys> mKeys;
    CPressCode mCode;
    // Which steps of the self-played tune have not sounded yet.
    std::array<bool, kKeys> mUnsounded{};
    float mSpringTimer = 0.0f;
    float mSkipTimer = 0.0f;
    int mCodeKnown = 0;
    int mPlaying = 0;
    int mSkipping = 0;
};
