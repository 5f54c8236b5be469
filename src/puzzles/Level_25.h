#pragma once
// The carved columns of Back_25: four columns of four sections, each section turned a quarter turn
// per click and shown by sixteen drawn frames of its rotation, one frame a tick. A column whose four
// sections all face front locks and runs its own action. Frames and targets are integers, so a
// section faces front exactly when its frame is 0.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <cstdint>

class CLevel_25 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kColumns = 4;
    static constexpr int kSectionsPerColumn = 4;
    static constexpr int kSections = kColumns * kSectionsPerColumn;
    static constexpr int kFrames = 16;
    // A quarter turn in frames.
    static constexpr int kQuarter = 4;
    // The frames a scrambled start shows, column 1 sections 1..4, column 2, ... (quarter turns).
    static constexpr std::array<int, kSections> kStartFrames = {4,  8, 0, 12, 8, 4,  12, 4,
                                                                12, 0, 8, 8,  4, 12, 4,  0};

    CLevel_25();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests; section i = 4 (column - 1) + (section - 1).
    int FrameOf(int i) const { return mSections[Index(i)].frame; }
    int TargetOf(int i) const { return mSections[Index(i)].targetFrame; }
    bool IsLive(int i) const { return mSections[Index(i)].live != 0; }
    bool IsTurning(int i) const { return mSections[Index(i)].turning != 0; }
    int IsSkipping() const { return mSkipping; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SSection
    {
        std::uint8_t frame = 0;
        std::uint8_t targetFrame = 0;
        std::uint8_t turning = 0;
        std::uint8_t live = 0;
        std::array<CEntryRef, kFrames> frames;
        CEntryRef trigger;
    };

    static std::size_t Index(int i) { return static_cast<std::size_t>(i < 0 || i >= kSections ? 0 : i); }
    static bool AtRest(const SSection& s) { return s.frame == s.targetFrame; }
    void BackStart();
    void StartQuarterTurn(int i);
    void Input(qelgame::CMouseCursor* cursor);
    void Tick();
    void TestColumns();

    std::array<SSection, kSections> mSections;
    float mTickTimer = 0.0f;
    std::uint8_t mCooldown = 0;
    float mTicksPerSecond = 12.5f;
    int mSkipping = 0;
};
