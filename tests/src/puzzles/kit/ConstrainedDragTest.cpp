// Constrained drags: the nearest point on a line, a segment and in a box; a drag that holds the
// pointer on its track whether the desktop carries out the warps or refuses them; and the warp
// through the input system.
#include "src/puzzles/kit/ConstrainedDrag.h"

#include "src/puzzles/kit/PuzzleInput.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using Point = CConstrainedDrag::Point;

void ExpectNear(const Point& a, const Point& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
} // namespace

TEST(ConstrainedDrag, NearestPointOnEachConstraint)
{
    CConstrainedDrag d;
    const struct
    {
        const char* name;
        int kind; // 0 free, 1 line, 2 segment, 3 box
        Point a, b, p, expected;
    } cases[] = {
        {"free", 0, {}, {}, {7, 1, -3}, {7, 1, -3}},
        {"line beyond both points", 1, {0, 0, 10}, {1, 5, 1}, {100, 2, 0}, {45, 2, 55}},
        {"line of no direction", 1, {3, 0, 4}, {0, 0, 0}, {100, 2, 0}, {3, 2, 4}},
        {"segment inside", 2, {0, 0, 0}, {0, 0, 100}, {20, 0, 40}, {0, 0, 40}},
        {"segment before a", 2, {0, 0, 0}, {0, 0, 100}, {20, 0, -40}, {0, 0, 0}},
        {"segment past b", 2, {0, 0, 0}, {0, 0, 100}, {-20, 0, 140}, {0, 0, 100}},
        {"box outside a corner", 3, {50, 0, 50}, {-50, 0, -50}, {80, 0, -90}, {50, 0, -50}},
        {"box inside", 3, {50, 0, 50}, {-50, 0, -50}, {10, 3, 20}, {10, 3, 20}},
    };
    for (const auto& c : cases)
    {
        if (c.kind == 0)
            d.SetFree();
        else if (c.kind == 1)
            d.SetLine(c.a, c.b);
        else if (c.kind == 2)
            d.SetSegment(c.a, c.b);
        else
            d.SetBox(c.a, c.b);
        ExpectNear(d.Constrain(c.p), c.expected, c.name);
    }
}

TEST(ConstrainedDrag, HoldsThePointerOnItsTrackWithOrWithoutWarps)
{
    // A coin on a string from z = -100 to z = 100, grabbed 5 units right of and 10 above its middle.
    // The pointer is pushed past the top, pulled back while still beyond it, then well inside.
    const std::vector<float> pointerZ = {60, 150, 140, 120, 40};
    const std::vector<float> pieceZ = {50, 100, 100, 100, 30};
    for (bool warpsHappen : {true, false})
    {
        CConstrainedDrag d;
        d.SetSegment({0, 0, -100}, {0, 0, 100});
        d.Grab({5, 0, 10}, {0, 0, 0});
        Point pointer{5, 0, 10};
        for (std::size_t i = 0; i < pointerZ.size(); ++i)
        {
            // The player's hand moves the pointer by the same amounts in both runs.
            const float step = pointerZ[i] - (i == 0 ? 10.0f : pointerZ[i - 1]);
            pointer.z += step;
            pointer.x = warpsHappen ? pointer.x : 5.0f + 0.5f * static_cast<float>(i);
            const bool warp = d.Follow(pointer);
            if (warp && warpsHappen)
                pointer = d.WarpPoint();
            const char* what = warpsHappen ? "warps carried out" : "warps refused";
            EXPECT_EQ(d.Piece().x, 0.0f) << what << i;
            if (warpsHappen)
            {
                // The pointer is back on the track, at the coin plus the grab offset.
                EXPECT_EQ(pointer.x, 5.0f) << i;
                EXPECT_NEAR(pointer.z, d.Piece().z + 10.0f, 1e-4f) << i;
            }
            else
            {
                // The coin follows only what the real pointer allows: held at the end while the
                // pointer is beyond it, however it moves there, and no motion counted twice.
                EXPECT_NEAR(d.Piece().z, pieceZ[i], 1e-4f) << what << i;
            }
        }
        d.Release();
        EXPECT_FALSE(d.Follow({0, 0, 0}));
        EXPECT_FALSE(d.IsDragging());
    }
}

TEST(ConstrainedDrag, HeldOnlyOffTheTrack)
{
    CConstrainedDrag d;
    d.SetBox({-50, 0, -50}, {50, 0, 50});
    // A grab outside the box puts the piece on its edge first.
    d.Grab({80, 0, 0}, {70, 0, 0});
    EXPECT_EQ(d.Piece().x, 50.0f);
    EXPECT_EQ(d.Offset().x, 30.0f);
    EXPECT_FALSE(d.Follow({60, 0, 20}));
    EXPECT_FALSE(d.IsHeld());
    EXPECT_TRUE(d.Follow({90, 0, 20}));
    EXPECT_TRUE(d.IsHeld());
    EXPECT_EQ(d.WarpPoint().x, 80.0f);
}

namespace
{
class ConstrainedDragInput : public merrow::test::PuzzleFixture
{
protected:
    // One frame of input without a scene: the input latched and the cursor placed.
    CPuzzleInput Frame()
    {
        core.GetInput()->Update();
        cursor.UpdatePosition();
        return CPuzzleInput(&cursor);
    }
};
} // namespace

TEST_F(ConstrainedDragInput, WarpsThePointerThroughTheInput)
{
    CConstrainedDrag d;
    d.SetSegment({-100, 0, 0}, {100, 0, 0});
    MoveTo(20, 10);
    CPuzzleInput grab = Frame();
    d.Grab(grab.Point(), {20, 0, 0});
    // Pushed past the right end and off the string: the pointer is put back at once.
    MoveTo(180, 60);
    CPuzzleInput input = Frame();
    d.Follow(input);
    EXPECT_EQ(d.Piece().x, 100.0f);
    EXPECT_NEAR(input.Point().x, 100.0f, 1.0f);
    EXPECT_NEAR(input.Point().z, 10.0f, 1.0f);
    // The next frame reads the warped point too, and the piece stays.
    CPuzzleInput next = Frame();
    EXPECT_NEAR(next.Point().x, 100.0f, 1.0f);
    d.Follow(next);
    EXPECT_NEAR(d.Piece().x, 100.0f, 1.0f);
}
