#pragma once
// The segment path of Back_17_MG: sixteen buttons joined by 32 segments, four at every button. The
// player draws one continuous line: the first click chooses a button, every further click on a
// neighbour draws the segment between them, each segment once. The reset button wipes the drawing.
// All 32 drawn wins; the line may end anywhere. The drawing lives only in the fading looks (a new
// visit starts with nothing drawn); the skip wipes it and lets the scripts draw the whole line step by
// step ("Back_17_MG_put_win").

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/PathTrace.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <vector>

class CLevel_17_MG : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kButtons = 16;
    static constexpr int kSegments = 32;
    // Segment n joins buttons (a, b), numbered 1 to 16; its model is "S_Segment_<a>T<b>".
    static constexpr int kSegmentEnds[kSegments][2] = {
        {10, 2}, {3, 10}, {3, 13}, {13, 2}, {10, 15}, {9, 10}, {13, 6},  {2, 15}, {9, 3},  {7, 13}, {2, 14},
        {12, 3}, {6, 14}, {12, 7}, {6, 7},  {5, 6},   {7, 8},  {14, 5},  {8, 5},  {8, 12}, {14, 1}, {4, 12},
        {11, 8}, {15, 1}, {5, 11}, {4, 9},  {11, 4},  {1, 11}, {15, 16}, {16, 9}, {16, 4}, {1, 16}};
    // The scripted drawing of the skip: a closed line over every segment.
    static constexpr int kAutoSolveSteps = 33;
    static constexpr int kAutoSolve[kAutoSolveSteps] = {1,  16, 4,  11, 1, 15, 16, 9,  4,  12, 8,
                                                        11, 5,  8,  7,  6, 5,  14, 6,  13, 7,  12,
                                                        3,  9,  10, 15, 2, 13, 3,  10, 2,  14, 1};
    static constexpr float kLit = 1.0f;
    static constexpr float kAvailable = 0.2f;

    CLevel_17_MG();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsGameOn() const { return mGameOn; }
    int IsAutoMode() const { return mAutoMode; }
    int AutoStep() const { return mAutoStep; }
    int IsFinalFadeRunning() const { return mFinalFade; }
    // The selected button (1 to 16), -1 none.
    int Selected() const { return mButtons.selected; }
    bool IsDrawn(int segment) const { return mTrace.IsEdgeUsed(segment); }
    float SegmentTarget(int segment) const { return Member(mSegments, segment).target; }
    float SegmentAlpha(int segment) const { return Member(mSegments, segment).alpha; }
    float ButtonAlpha(int button) const { return Member(mButtons, button - 1).alpha; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SMember
    {
        CEntryRef model;
        CEntryRef hit;
        float alpha = 0.0f;
        float target = 0.0f;
    };
    // Looks fading toward their targets at 4 per second.
    struct SGroup
    {
        std::vector<SMember> members;
        int selected = -1;
        float timer = 0.0f;
        void Clear();
        void Fade(float dt, int except);
    };

    static const SMember& Member(const SGroup& group, int i);
    void BackStart();
    void Skip();
    void PutWin();
    void ClearDrawing();
    void Press(int button);
    void ShowOpenSegments();
    void Input(qelgame::CMouseCursor* cursor);
    void FinalFade(float dt);
    void Win();
    void DrawGroup(const SGroup& group);

    SGroup mButtons;
    SGroup mSegments;
    SGroup mReset;
    // The line itself: buttons 0 to 15, the segments as its edges, each drawn once.
    CPathTrace mTrace;
    int mFirstClick = 1;
    int mAutoStep = 0;
    int mArmed = 0;
    int mGameOn = 0;
    int mAutoMode = 0;
    int mFinalFade = 0;
};
