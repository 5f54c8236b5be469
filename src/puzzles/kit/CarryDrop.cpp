/*
 * Tracks pieces that are loose, carried, flying or in place. Pick, Follow and Drop move the one
 * carried piece, while Update moves those in flight. A piece becomes in place either at once in
 * Drop or at the end of a flight home.
 */
#include "src/puzzles/kit/CarryDrop.h"

#include <algorithm>

void CCarryDrop::Setup(std::vector<Point> homes, float radius, EMiss miss, float flight)
{
    mPieces.assign(homes.size(), SPiece{});
    mOrder.clear();
    for (std::size_t k = 0; k < homes.size(); ++k)
    {
        mPieces[k].home = mPieces[k].at = homes[k];
        mOrder.push_back(static_cast<int>(k));
    }
    mRadius = radius;
    mMiss = miss;
    mFlight = flight;
    mCarried = -1;
}

void CCarryDrop::ToTop(int piece)
{
    mOrder.erase(std::remove(mOrder.begin(), mOrder.end(), piece), mOrder.end());
    mOrder.push_back(piece);
}

void CCarryDrop::Place(int piece, const Point& at)
{
    if (!Valid(piece))
        return;
    if (piece == mCarried)
        mCarried = -1;
    SPiece& p = mPieces[static_cast<std::size_t>(piece)];
    p.at = at;
    p.flight.Set(0.0f);
    p.flyingHome = false;
    // Cleared even if the point is the home itself, so the piece can be picked up.
    p.inPlace = false;
}

bool CCarryDrop::IsInPlace(int piece) const
{
    return Valid(piece) && mPieces[static_cast<std::size_t>(piece)].inPlace;
}

bool CCarryDrop::IsFlying(int piece) const
{
    return Valid(piece) && mPieces[static_cast<std::size_t>(piece)].flight.IsRunning();
}

int CCarryDrop::InPlaceCount() const
{
    return static_cast<int>(
        std::count_if(mPieces.begin(), mPieces.end(), [](const SPiece& p) { return p.inPlace; }));
}

// With no pieces at all this is true, as 0 equals 0.
bool CCarryDrop::IsSolved() const
{
    return InPlaceCount() == Count();
}

bool CCarryDrop::Pick(int piece, const Point& cursor)
{
    if (!Valid(piece) || mCarried >= 0 || IsInPlace(piece) || IsFlying(piece))
        return false;
    SPiece& p = mPieces[static_cast<std::size_t>(piece)];
    mCarried = piece;
    mPickedAt = p.at;
    // Keeps the piece from jumping so that its centre sits under the pointer on the first Follow.
    mOffset = p.at - cursor;
    ToTop(piece);
    return true;
}

void CCarryDrop::Follow(const Point& cursor)
{
    if (mCarried >= 0)
        mPieces[static_cast<std::size_t>(mCarried)].at = cursor + mOffset;
}

void CCarryDrop::Fly(SPiece& p, const Point& to, bool home)
{
    p.flightFrom = p.at;
    p.flightTo = to;
    p.flyingHome = home;
    p.flight.Start(0.0f, 1.0f, mFlight, CTween::EEase::Linear);
}

CCarryDrop::EDrop CCarryDrop::Drop()
{
    if (mCarried < 0)
        return EDrop::None;
    SPiece& p = mPieces[static_cast<std::size_t>(mCarried)];
    mCarried = -1;
    const float d2 = (p.at - p.home).LengthSq();
    // The edge of the radius is a miss: with radius 10, a piece off by (6, 0, 8) has 100, which is
    // not below 100. The second test lets a radius of 0 still accept an exact hit.
    if (d2 < mRadius * mRadius || d2 == 0.0f)
    {
        p.at = p.home;
        p.inPlace = true;
        return EDrop::Home;
    }
    // Not a flight home, so the piece ends loose and Update does not report it. It cannot be
    // picked up on the way.
    if (mMiss == EMiss::Return)
        Fly(p, mPickedAt, false);
    return EDrop::Missed;
}

std::vector<int> CCarryDrop::Update(float dt)
{
    std::vector<int> arrived;
    for (int k = 0; k < Count(); ++k)
    {
        SPiece& p = mPieces[static_cast<std::size_t>(k)];
        if (!p.flight.IsRunning())
            continue;
        const float t = p.flight.Advance(dt);
        p.at = p.flightFrom + (p.flightTo - p.flightFrom) * t;
        if (!p.flight.JustEnded())
            continue;
        // The exact end point, not the sum of the way.
        p.at = p.flightTo;
        if (p.flyingHome)
        {
            p.flyingHome = false;
            p.inPlace = true;
            arrived.push_back(k);
        }
    }
    return arrived;
}

// A piece on its way back to its pick-up point is redirected from where it is now; one already
// flying home keeps its flight, so a repeated call does not restart it.
void CCarryDrop::SendHome()
{
    mCarried = -1;
    for (SPiece& p : mPieces)
    {
        if (!p.inPlace && !p.flyingHome)
            Fly(p, p.home, true);
    }
}

CCarryDrop::Point CCarryDrop::Position(int piece) const
{
    return Valid(piece) ? mPieces[static_cast<std::size_t>(piece)].at : Point{};
}

CCarryDrop::Point CCarryDrop::Home(int piece) const
{
    return Valid(piece) ? mPieces[static_cast<std::size_t>(piece)].home : Point{};
}
