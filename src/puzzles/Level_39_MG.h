#pragma once
// The two pictures of level Back_39_MG: fifteen differences between two copies of a picture. A click
// on a difference on either copy circles it on both, and a tick flies from the click to the next free
// slot of the progress bar on that side; a click that hits none shows a cross. A mirrored cursor
// shows on the other copy where the pointer is. The fifteenth slot ends the puzzle: the key "B39_MG"
// is recorded and the final effect runs. The skip finds the rest by itself, one every half second.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CLevel_39_MG : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kCount = 15;

    enum EState
    {
        kAllFound = 0,
        kSolvingItself = 1,
        kInactive = 2,
        kPlaying = 3,
    };

    struct SElement
    {
        CEntryRef selLeft;
        CEntryRef selRight;
        CEntryRef trigLeft;
        CEntryRef trigRight;
        int found = 0;
    };
    struct SProgress
    {
        CEntryRef barLeft;
        CEntryRef barRight;
        int lit = 0;
        int taken = 0;
    };
    struct SMirrorCursor
    {
        CEntryRef fieldLeft;
        CEntryRef fieldRight;
        CEntryRef object;
        float offset = 0.0f;
        float shift = 0.0f;
        int over = 0;
        int side = 2;
    };
    struct SMarker
    {
        CEntryRef object;
        qelmath::Vec3<float> from{0.0f, 0.0f, 0.0f};
        qelmath::Vec3<float> to{0.0f, 0.0f, 0.0f};
        qelmath::Vec3<float> pos{0.0f, 0.0f, 0.0f};
        float t = 0.0f;
        int flying = 0;
        // The progress slot it flies to (its lit flag), -1 none.
        int target = -1;
        float appear = 0.0f;
        int visible = 0;
        float shift = 0.0f;
    };

    CLevel_39_MG();

    int RenderObjectHook(SBackObject& entry) override;

    int GetState() const { return mState; }
    int IsFinished() const { return mFinished; }
    const SElement& GetElement(int i) const { return mElements[static_cast<std::size_t>(i)]; }
    const SProgress& GetSlot(int i) const { return mSlots[static_cast<std::size_t>(i)]; }
    const SMirrorCursor& GetMirror() const { return mMirror; }
    const SMarker& GetTick() const { return mTick; }
    const SMarker& GetCross() const { return mCross; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    void Skip();
    void Mark(int element, const qelmath::Vec3<float>& at);
    void WrongClick(const qelmath::Vec3<float>& at);
    void Show(SMarker& marker, const qelmath::Vec3<float>& at);
    void UpdateMarker(SMarker& marker, float dt);
    void Play(float dt, qelgame::CMouseCursor* cursor);
    void SolveItself(float dt);
    void RenderMarker(SMarker& marker);
    void RenderModel(const CEntryRef& ref);
    qelmath::Vec3<float> PositionOf(const CEntryRef& ref) const;

    std::array<SElement, kCount> mElements;
    std::array<SProgress, kCount> mSlots;
    SMirrorCursor mMirror;
    SMarker mTick;
    SMarker mCross;
    int mState = kPlaying;
    float mAutoTimer = 0.0f;
    int mFinished = 0;
};
