#pragma once
// The snake figures of region Back_35_reg_1: four places on a closed ring joined by four curved
// paths, three figures on three of them. A click on a figure next to the free place sends it crawling
// along the path into it (input is ignored while it crawls); solved when every figure rests on its
// own place. The figures vanish once it is solved or skipped; a solved region (the task "find"
// "B35R1CompleteMG" at 1) opens without them.

#include "engine/objects/PointObject3D.h"
#include "src/puzzles/kit/PuzzleButton.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlideGraph.h"
#include "src/scenes/BaseRegion.h"

#include <array>
#include <memory>

class CRegion_35_1 : public TScriptedScene<CBaseRegion>
{
public:
    using Point = qelmath::Vec3<float>;

    // A figure: its looks and hit model moved together; its home place.
    class CCustomButton : public CPuzzleButton
    {
    public:
        // Moves every part of the figure to the point.
        void Place(const CBaseBack& scene, const Point& point);

        Point position{0.0f, 0.0f, 0.0f};
        int place = 0;
    };

    struct SPlace
    {
        int prev = 0;
        int next = 0;
        // Path indexes: this place to next, prev to this place (walked in reverse).
        int forward = 0;
        int backward = 0;
        int pointIndex = 0;
        int nextIndex = 1;
        float speed = 15.0f;
        float progress = 0.0f;
        // 0 idle, 1 crawling to next, 2 crawling to prev.
        int moving = 0;
    };

    static constexpr int kFigures = 3;
    static constexpr int kPlaces = 4;
    static constexpr int kPaths = 4;
    // Each figure's home, and the figure standing on each place at the start (-1 free).
    static constexpr std::array<int, kFigures> kHomes = {0, 2, 3};
    static constexpr std::array<int, kPlaces> kStart = {1, -1, 2, 0};

    CRegion_35_1();
    ~CRegion_35_1() override;

    using TScriptedScene<CBaseRegion>::Load;
    int Load(int flags) override;
    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsActive() const { return mActive; }
    int IsBusy() const { return mBusy; }
    // The figure (0..2) on a place, -1 free; a crawling figure still counts on the place it left.
    int FigureAt(int place) const { return mRing.FigureAt(place); }
    const SPlace& GetPlace(int place) const { return mPlaces[static_cast<std::size_t>(place)]; }
    const CCustomButton& GetFigure(int figure) const { return mFigures[static_cast<std::size_t>(figure)]; }
    const qelgame::CPointObject3D* GetPath(int path) const
    {
        return mPaths[static_cast<std::size_t>(path)].get();
    }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void BackStart();
    // One place's step; answers whether a crawl started from it.
    bool StepPlace(int p, float dt, qelgame::CMouseCursor* cursor);
    bool StartCrawl(int p);
    void Crawl(int p, float dt);
    void EndCrawl(int p);
    // A path a figure can crawl along (loaded, two points at least); an unusable one is logged once.
    bool IsUsable(int path);
    bool AnyMoving() const;

    std::array<std::unique_ptr<qelgame::CPointObject3D>, kPaths> mPaths;
    std::array<bool, kPaths> mPathLogged{};
    std::array<CCustomButton, kFigures> mFigures;
    std::array<SPlace, kPlaces> mPlaces;
    CSlideGraph mRing;
    int mActive = 0;
    int mBusy = 0;
};
