#pragma once
// The disc of eighteen sectors (Back_32_MG2, Back_33_MG2): a round picture cut into 20-degree
// wedges and scrambled. Two selected sectors turn about the centre and trade places; a sector that
// comes to rest upright on its own place locks. All locked wins. The places are an exchange lock:
// the angle a sector shows is derived from its integer place (kept in 0..2 pi, turned the short way),
// so a sector sent round the disc comes home exactly upright.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ExchangeLock.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CSectorDisc : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kSectors = 18;

    // What differs between the two scenes.
    struct SNames
    {
        const wchar_t* background;
        const wchar_t* activeFlag;
        const wchar_t* completedFlag;
        const wchar_t* startAction;
        const wchar_t* key;
        const wchar_t* completeAction;
        // Every sector reset clears the click-sound toggle.
        bool resetToggle;
    };

    explicit CSectorDisc(const SNames& names);

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsActive() const { return mActive; }
    int IsCompleted() const { return mCompleted; }
    int SectorAt(int position) const { return mDisc.PieceAt(position); }
    int PositionOf(int sector) const { return mDisc.PlaceOf(sector); }
    bool IsFixed(int sector) const { return mDisc.IsLocked(sector); }
    bool IsTurning(int sector) const { return mDisc.IsMoving(sector); }
    float AngleOf(int sector) const { return mDisc.Angle(sector); }
    int SelectedPosition() const { return mDisc.Selected(); }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SSector
    {
        CEntryRef model;
        CEntryRef highlight;
        CEntryRef hit;
        float hover = 0.0f;
        float selection = 1.0f;
        int hovered = 0;
        // Selected until its turn ends (or it is unselected).
        int marked = 0;
    };

    void BackStart();
    void Skip();
    void Pose(int sector);
    void DrawNormal(int sector);
    void DrawSelected(int sector);

    SNames mNames;
    std::array<SSector, kSectors> mSectors;
    CExchangeLock mDisc;
    int mActive = 0;
    int mCompleted = 0;
    int mSkipMode = 0;
    int mSkipSound = 0;
    int mClickToggle = 0;
};
