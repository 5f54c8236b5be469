#pragma once
// The five stacked sliders of Back_26_MG: five planes slide up and down on parallel tracks, and
// dragging one drags every plane before it in the stack as well. A plane's ruby lights while it
// stands on its mark; a drag that would push any plane of the moving group past an end of its track
// moves none of them, rings the bell at that end and pulls the pointer back. All five on their marks
// during a drag win. The pointer is held on the vertical line it grabbed at; the drag counts only
// how far the pointer has come from the last accepted point, so a refused warp never moves the
// stack twice.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SoundOnce.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_26_MG : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kPlanes = 5;
    static constexpr int kBells = 5;
    // A plane nearer than this to its mark stands on it.
    static constexpr float kMarkTolerance = 5.0f;
    static constexpr float kUpperBellZ = 288.0f;
    static constexpr float kLowerBellZ = -149.0f;

    struct SPlaneRow
    {
        // The number of the plane's models and of its two bells (1..5).
        int number;
        float upper;
        float lower;
        // Where a visit starts it; a plane without one starts on its mark.
        bool scrambled;
        float start;
    };
    // The planes in stack order: dragging record k drags records 0..k.
    static constexpr std::array<SPlaneRow, kPlanes> kPlaneTable = {{
        {4, 231.0f, -53.0f, true, 80.0f},
        {5, 226.0f, -40.0f, true, 10.0f},
        {2, 223.0f, -30.0f, false, 0.0f},
        {1, 215.0f, -11.0f, true, 20.0f},
        {3, 210.0f, -8.0f, true, 200.0f},
    }};

    enum EMode
    {
        kInactive = 0,
        kPlaying = 1,
        kSkipping = 2,
    };

    CLevel_26_MG();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int Mode() const { return mMode; }
    int Grabbed() const { return mGrabbed; }
    float PlaneZ(int record) const;
    float Mark(int record) const { return mPlanes[static_cast<std::size_t>(record)].mark; }
    bool IsAtMark(int record) const;
    float RubyAlpha(int record) const;
    // The bell's ring timer (0: silent); upper bells first, by number.
    float BellRing(bool upper, int number) const;

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SBell
    {
        CEntryRef model;
        CEntryRef glow;
        float ring = 0.0f;
    };
    struct SPlane
    {
        CEntryRef model;
        CEntryRef glow;
        CEntryRef hit;
        int number = 0;
        float mark = 0.0f;
        float upper = 0.0f;
        float lower = 0.0f;
        float skipStart = 0.0f;
        CSoundOnce crystal{L"26_Zagorelsya_kristall"};
    };

    void BackStart();
    void Skip();
    void SetPlaneZ(SPlane& plane, float z);
    // Whether the plane may stand at z; a refused move rings the bell at that end.
    bool Allows(SPlane& plane, float z);
    void Input(qelgame::CMouseCursor* cursor);
    void SkipStep(float dt);
    void RubyStep(SPlane& plane, float dt);
    void RingStep(SBell& bell, float dt);
    bool AllAtMarks() const;
    void Solved();
    void DrawBellGlow(const SBell& bell);

    std::array<SPlane, kPlanes> mPlanes;
    // Upper bells and lower bells, by number - 1.
    std::array<SBell, kBells> mUpperBells;
    std::array<SBell, kBells> mLowerBells;
    int mMode = kInactive;
    int mGrabbed = -1;
    qelmath::Vec3<float> mGrabPoint{0.0f, 0.0f, 0.0f};
    float mSkipTime = 0.0f;
    // Won or skipped to the end: the completion has run for this visit.
    bool mSolved = false;
};
