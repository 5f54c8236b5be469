#pragma once
// The chip path of Back_10_MG: a 5 x 5 board whose centre is lit from the start; the other 24 chips
// carry one of four symbols. The player lights chips one by one, each carrying the symbol that comes
// next in the cycle 0, 1, 2, 3, 0, ... and lying next to the chip lit before it (the first one
// anywhere); a wrong chip puts out all but the centre. All 25 lit wins. Arrows around the last lit
// chip point at its free neighbours, an indicator shows the symbol wanted next. Nothing is saved.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <utility>
#include <vector>

class CLevel_10_MG : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kSize = 5;
    static constexpr int kTiles = 24;
    struct STile
    {
        int column, row, symbol;
    };
    // Tile NN (01..24) at its cell with its symbol: row by row, the centre left out.
    static const std::array<STile, kTiles> kTileTable;
    // The skip's order: the 24 chip cells (column, row) along a path the rules allow.
    static const std::array<std::pair<int, int>, kTiles> kSolution;

    enum EPhase
    {
        kIdle = 0,
        kPlaying = 1,
        kSkipping = 3,
        kSolved = 4,
    };

    CLevel_10_MG();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int GetPhase() const { return mPhase; }
    bool IsLit(int column, int row) const { return Cell(column, row).lit; }
    float Alpha(int column, int row) const { return Cell(column, row).alpha; }
    int ExpectedSymbol() const { return mExpected; }
    int LitCount() const { return static_cast<int>(mPath.size()); }
    // Direction 0 up, 1 right, 2 down, 3 left.
    bool IsArrowOn(int direction) const { return mArrows[static_cast<std::size_t>(direction)].on; }
    bool IsIndicatorOn(int symbol) const { return mIndicators[static_cast<std::size_t>(symbol)].on; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SCell
    {
        CEntryRef chip;
        int symbol = -1;
        bool lit = false;
        float alpha = 0.0f;
        bool fixed = false;
    };
    // An arrow or an indicator: it fades in, then slides out by up to 5 units and starts again.
    struct SMarker
    {
        CEntryRef model;
        qelmath::Vec3<float> base{0.0f, 0.0f, 0.0f};
        bool on = false;
        float d = 0.0f;
        float f = 0.0f;
        // The slide's direction in x-z.
        float dx = 0.0f;
        float dz = 0.0f;
    };

    const SCell& Cell(int column, int row) const
    {
        return mCells[static_cast<std::size_t>(row * kSize + column)];
    }
    SCell& Cell(int column, int row) { return mCells[static_cast<std::size_t>(row * kSize + column)]; }
    bool IsDone(const SCell& cell) const { return cell.lit && cell.alpha >= 0.99f; }

    void BackStart();
    void Reset();
    void PutOut();
    void BoardStep(float dt, qelgame::CMouseCursor* cursor);
    void Judge(int column, int row);
    void PlaceArrows(int column, int row);
    void NextSymbol();
    void SwitchOn(SMarker& marker);
    void ApplyAlpha(const SCell& cell);

    std::array<SCell, kSize * kSize> mCells;
    std::array<SMarker, 4> mArrows;
    std::array<SMarker, 4> mIndicators;
    std::vector<std::pair<int, int>> mPath;
    int mPhase = kIdle;
    bool mFinalEffect = false;
    bool mStopRender = false;
    int mLastColumn = -1;
    int mLastRow = -1;
    int mExpected = 0;
    // The skip's cell whose click sound was played (the sound once per cell).
    int mSkipSounded = -1;
};
