#pragma once
// Pieces picked up, carried with the pointer and put down: a piece put down within the snap radius
// of its home snaps onto the exact home point and stays there (it cannot be picked up again);
// elsewhere it stays where it was put down, or flies back to where it was picked up, as the puzzle
// chooses. Pieces are kept in a drawing order: the one put down last is drawn (and so picked) on top.

#include "engine/math/Vec.h"
#include "src/puzzles/kit/Tween.h"

#include <vector>

class CCarryDrop
{
public:
    using Point = qelmath::Vec3<float>;

    enum class EMiss
    {
        Stay,
        Return,
    };
    enum class EDrop
    {
        None,
        Home,
        Missed,
    };

    // The pieces' homes (piece k's home is homes[k]); every piece starts on its home, in place. A
    // radius of 0 or below snaps only a piece put down exactly on its home. Flights (the way back and
    // SendHome) take the flight time.
    void Setup(std::vector<Point> homes, float radius, EMiss miss, float flight = 0.25f);
    // Puts a piece loose at a point (the scatter of a new visit); a carried piece is put down there.
    void Place(int piece, const Point& at);

    // Picks up the piece with the pointer at cursor; false for a piece out of range, in place or
    // flying, or while another piece is carried.
    bool Pick(int piece, const Point& cursor);
    // The carried piece follows the pointer, keeping its offset from the pick-up.
    void Follow(const Point& cursor);
    // Puts the carried piece down where it is; None when nothing is carried.
    EDrop Drop();
    // Advances the flights; answers the pieces that arrived home in this frame.
    std::vector<int> Update(float dt);
    // A skip: the carried piece is put down and every piece not in place flies home.
    void SendHome();

    int Count() const { return static_cast<int>(mPieces.size()); }
    int Carried() const { return mCarried; }
    bool IsInPlace(int piece) const;
    bool IsFlying(int piece) const;
    bool IsSolved() const;
    int InPlaceCount() const;
    Point Position(int piece) const;
    Point Home(int piece) const;
    // Bottom to top.
    const std::vector<int>& DrawOrder() const { return mOrder; }

private:
    struct SPiece
    {
        Point home{};
        Point at{};
        Point flightFrom{};
        Point flightTo{};
        CTween flight;
        bool inPlace = true;
        bool flyingHome = false;
    };
    bool Valid(int piece) const { return piece >= 0 && piece < Count(); }
    void ToTop(int piece);
    void Fly(SPiece& p, const Point& to, bool home);

    std::vector<SPiece> mPieces;
    std::vector<int> mOrder;
    Point mOffset{};
    Point mPickedAt{};
    float mRadius = 0.0f;
    float mFlight = 0.25f;
    EMiss mMiss = EMiss::Stay;
    int mCarried = -1;
};
