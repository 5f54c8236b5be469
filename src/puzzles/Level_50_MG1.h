#pragma once
// The animal figures of Back_50_MG1: eight figures on nine places joined by paths, one place free.
// Releasing the button over a figure next to the free place slides it there. A figure arriving on its
// home (where the scene file puts it) lights up and opens its door; leaving home closes it again.
// Solved when all eight are home. The places are a slide graph; every start rebuilds the same
// starting arrangement.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlideGraph.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <vector>

class CLevel_50_MG1 : public TScriptedScene<CBaseLevel>
{
public:
    using Point = qelmath::Vec3<float>;
    static constexpr int kFigures = 8;
    static constexpr int kPlaces = 9;
    static constexpr int kFree = CSlideGraph::kFree;
    // The figure standing on each place at every start (place 8 free).
    static constexpr int kStart[kPlaces] = {6, 2, 4, 1, 0, 3, 7, 5, kFree};

    CLevel_50_MG1();

    int RenderObjectHook(SBackObject& entry) override;

    // The neighbours of each place, in the order they are tried.
    static const std::vector<std::vector<int>>& Links();
    // The figure's door number (1..8).
    static int DoorOf(int figure);

    // For the tests.
    int State() const { return mState; }
    int FigureAt(int place) const { return mBoard.FigureAt(place); }
    int HomeCount() const;
    bool IsMoving() const { return mBoard.IsMoving(); }
    bool IsHovered(int figure) const { return mFigures[Index(figure, kFigures)].hover != 0; }
    float Flash(int figure) const { return mFigures[Index(figure, kFigures)].flash; }
    Point FigurePosition(int figure) const { return mBoard.Position(figure); }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SFigure
    {
        CEntryRef model;
        CEntryRef highlight;
        CEntryRef trigger;
        Point home{};
        int door = 0;
        int hover = 0;
        float flash = 0.0f;
    };
    struct SDoorEvent
    {
        int door = 0;
        bool opens = false;
    };

    static std::size_t Index(int i, int n) { return static_cast<std::size_t>(i < 0 || i >= n ? 0 : i); }
    void BackStart();
    void Input(int place, qelgame::CMouseCursor* cursor);
    void Arrived(int figure);
    void PlaceFigure(int figure);

    std::array<SFigure, kFigures> mFigures;
    CSlideGraph mBoard;
    int mState = 0;
    // Every arrival and departure of a frame, run in order (a single slot would keep only the last).
    std::vector<SDoorEvent> mDoorEvents;
};
