#pragma once
// The pattern strips of Back_35_MG1: six strips slide up or down a step at a time, each pattern
// repeating every four steps; eight buttons move one or two neighbouring strips. The picture is whole
// when every strip is back at its own setting. Each strip's setting is an integer wrapped into 0..3,
// so a strip that looks right is at its setting whichever way it got there.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/PuzzleButton.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SteppedSetting.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_35_MG1 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kStrips = 6;
    static constexpr int kButtons = 8;
    static constexpr float kStep = 77.0f;
    static constexpr float kPeriod = 4.0f * kStep;
    // The scramble of every start; negative steps are taken modulo 4.
    static constexpr std::array<int, kStrips> kStartSteps = {2, -1, 3, 1, -2, 1};

    // A button of the board: which way it moves its strips and which (stripB -1: one strip).
    class CMyButton : public CPuzzleButton
    {
    public:
        int up = 1;
        int stripA = -1;
        int stripB = -1;
    };

    CLevel_35_MG1();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsActive() const { return mActive; }
    int StepOf(int strip) const { return mStrips[Index(strip)].setting.Step(); }
    float ZOf(int strip) const;
    bool IsSliding() const;
    const CMyButton& Button(int button) const { return mButtons[static_cast<std::size_t>(button)]; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SUzor
    {
        CEntryRef object;
        CSteppedSetting setting;
        float base = 0.0f;
    };

    static std::size_t Index(int strip)
    {
        return static_cast<std::size_t>(strip < 0 || strip >= kStrips ? 0 : strip);
    }
    void BackStart();
    void Skip();
    void Pose(SUzor& s);
    void Move(int strip, int up);

    std::array<SUzor, kStrips> mStrips;
    std::array<CMyButton, kButtons> mButtons;
    int mActive = 0;
};
