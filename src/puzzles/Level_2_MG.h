#pragma once
// The note sliders of Back_2_MG: six coins, one on each string, dragged up and down and snapped to
// one of five levels. The lever plays the strings at their heights, then colours each note by its
// distance from its goal (green on it, orange one level off, red farther) and opens again; a note
// found on its goal is locked for the rest of the visit. All six on their goals win. The glow of
// each note flickers on its own. Nothing is saved: every visit starts from the start levels.

#include "src/puzzles/kit/ConstrainedDrag.h"
#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/Tween.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_2_MG : public TScriptedScene<CBaseLevel>
{
public:
    // The flicker of one glow model: its alpha eases toward a random target in [minimum, maximum].
    class CSimpleGlare
    {
    public:
        void Init();
        void SetObject(const CEntryRef& object) { mObject = object; }
        void Update(float dt);
        // The object's alpha becomes the current value.
        void Apply(const CBaseBack& scene) const;
        float Current() const { return mCurrent; }

    private:
        CEntryRef mObject;
        float mMinimum = 0.0f;
        float mMaximum = 0.5f;
        float mTarget = 0.0f;
        float mCurrent = 0.0f;
        float mSpeed = 3.0f;
    };

    static constexpr int kNotes = 6;
    static constexpr int kLevels = 5;
    // Level heights from the top (level 1) down (level 5).
    static constexpr std::array<float, kLevels> kLevelZ = {25.0f, -25.0f, -75.0f, -125.0f, -175.0f};
    // Levels 1..5 per note.
    static constexpr std::array<int, kNotes> kStartLevels = {5, 4, 1, 4, 5, 1};
    static constexpr std::array<int, kNotes> kGoalLevels = {3, 2, 4, 1, 3, 2};

    CLevel_2_MG();

    // The level (1..5) a coin dropped at height z snaps to: the first from the top whose band of
    // +-29 holds z; above the top band the top level, below the bottom band the bottom level.
    static int SnapLevel(float z);

    // For the tests.
    float NoteZ(int note) const { return mNotes[static_cast<std::size_t>(note)].z; }
    bool IsAtRest(int note) const { return mNotes[static_cast<std::size_t>(note)].atRest; }
    bool IsActive() const { return mActive; }
    bool IsLeverPulled() const { return mLeverPulled; }
    int Dragged() const { return mDragging ? mDragged : -1; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SNote
    {
        CEntryRef coin, lit, glow, red, orange, green, hit, shine, wave;
        float z = 0.0f;
        float goal = 0.0f;
        bool atRest = true;
        CTween glide;
    };

    void BackStart();
    void Skip();
    void MoveNote(SNote& note, float h);
    void StartGlide(SNote& note, float h, float duration);
    // Every note off its goal glides to it; true when any did.
    bool GlideToGoals(float duration);
    bool AdvanceGlides(float dt);
    void GlidesAndInput(float dt, qelgame::CMouseCursor* cursor);
    void Playback(float dt);
    void SkipGlide(float dt);
    void RunColours();
    bool AtGoal(const SNote& note) const;

    std::array<SNote, kNotes> mNotes;
    std::array<CSimpleGlare, kNotes> mGlares;
    CConstrainedDrag mDrag;
    bool mActive = false;
    bool mDragging = false;
    int mDragged = -1;
    bool mLeverPulled = false;
    bool mLeverBlocked = false;
    bool mSkipPending = false;
    bool mSkipGliding = false;
    float mTimer = 0.0f;
    // The playback's steps done: six strings, three colour runs.
    std::array<bool, 9> mDone{};
};
