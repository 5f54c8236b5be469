/*
 * Keeps which place each piece belongs to now and derives everything drawn from that integer state
 * plus a per-piece tween. Select changes the places of both pieces at once and starts their
 * tweens; Update advances the tweens and locks a piece only when its tween has ended on the home
 * place. SendHome uses the same start and landing steps for a skip. The per-piece vectors are
 * sized together by Setup, so it has to run before the arrangement, homes or home angles are
 * given.
 */
#include "src/puzzles/kit/ExchangeLock.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.28318530717958647f;
}

void CExchangeLock::Setup(int places, std::vector<Point> positions, float stepAngle, float duration,
                          CTween::EEase ease)
{
    const std::size_t n = static_cast<std::size_t>(std::max(places, 0));
    mPositions = std::move(positions);
    // Padding or cutting to the place count lets Position index the vector by place without a
    // check, even when an empty list was given.
    mPositions.resize(n);
    mPlaceOf.resize(n);
    mHome.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        mPlaceOf[i] = mHome[i] = static_cast<int>(i);
    mHomeAngle.assign(n, 0.0f);
    mMoves.assign(n, SMove{});
    // Piece k starts on place k, its home, so every lock starts set. The pair rule is not touched
    // here and survives a new Setup.
    mLocked.assign(n, 1);
    mStep = stepAngle;
    mDuration = duration;
    mEase = ease;
    mSelected = -1;
}

bool CExchangeLock::IsPermutation(const std::vector<int>& v) const
{
    if (v.size() != mPlaceOf.size())
        return false;
    // Sorted, a permutation of n numbers must read 0, 1, 2 and so on. {2, 0, 1} passes; {0, 0, 2}
    // fails at index 1, where 0 stands instead of 1.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        if (sorted[i] != static_cast<int>(i))
            return false;
    }
    return true;
}

bool CExchangeLock::SetHomes(const std::vector<int>& homes)
{
    if (!IsPermutation(homes))
        return false;
    mHome = homes;
    // Locks depend on the homes, so they are worked out again against the present places.
    for (int k = 0; k < Count(); ++k)
        mLocked[static_cast<std::size_t>(k)] = mPlaceOf[static_cast<std::size_t>(k)] == HomeOf(k);
    return true;
}

void CExchangeLock::SetHomeAngle(int piece, float angle)
{
    if (ValidPiece(piece))
        mHomeAngle[static_cast<std::size_t>(piece)] = WrapAngle(angle);
}

bool CExchangeLock::SetArrangement(const std::vector<int>& pieces)
{
    if (!IsPermutation(pieces))
        return false;
    for (int p = 0; p < Count(); ++p)
    {
        // The input lists pieces by place while the state is kept by piece, so it is inverted
        // here: {2, 0, 1} gives mPlaceOf {1, 2, 0}.
        const auto piece = static_cast<std::size_t>(pieces[static_cast<std::size_t>(p)]);
        mPlaceOf[piece] = p;
        mMoves[piece] = SMove{};
        mLocked[piece] = p == mHome[piece];
    }
    mSelected = -1;
    return true;
}

int CExchangeLock::PieceAt(int place) const
{
    // Answers by destination: a gliding piece is already found on the place it is heading for. A
    // place out of range matches no piece and gives -1.
    const auto it = std::find(mPlaceOf.begin(), mPlaceOf.end(), place);
    return it == mPlaceOf.end() || place < 0 ? -1 : static_cast<int>(it - mPlaceOf.begin());
}

int CExchangeLock::PlaceOf(int piece) const
{
    return ValidPiece(piece) ? mPlaceOf[static_cast<std::size_t>(piece)] : -1;
}

int CExchangeLock::HomeOf(int piece) const
{
    return ValidPiece(piece) ? mHome[static_cast<std::size_t>(piece)] : -1;
}

bool CExchangeLock::IsLocked(int piece) const
{
    return ValidPiece(piece) && mLocked[static_cast<std::size_t>(piece)];
}

bool CExchangeLock::IsMoving(int piece) const
{
    return ValidPiece(piece) && mMoves[static_cast<std::size_t>(piece)].tween.IsRunning();
}

bool CExchangeLock::IsAnyMoving() const
{
    for (int k = 0; k < Count(); ++k)
    {
        if (IsMoving(k))
            return true;
    }
    return false;
}

bool CExchangeLock::IsSolved() const
{
    // With no pieces at all this answers true.
    return std::all_of(mLocked.begin(), mLocked.end(), [](char l) { return l != 0; });
}

void CExchangeLock::StartMove(int piece, int to)
{
    SMove& m = mMoves[static_cast<std::size_t>(piece)];
    // The old place must be saved before mPlaceOf is overwritten, because the glide is drawn from
    // it. The logical place changes now, not on landing.
    m.from = mPlaceOf[static_cast<std::size_t>(piece)];
    m.tween.Start(0.0f, 1.0f, mDuration, mEase);
    mPlaceOf[static_cast<std::size_t>(piece)] = to;
}

CExchangeLock::ESelect CExchangeLock::Select(int place)
{
    const int piece = PieceAt(place);
    // Checked for the second selection as well as the first, so a locked or gliding piece can't be
    // drawn into an exchange.
    if (piece < 0 || IsLocked(piece) || IsMoving(piece))
        return ESelect::Refused;
    if (mSelected < 0)
    {
        mSelected = place;
        return ESelect::Selected;
    }
    if (mSelected == place)
    {
        mSelected = -1;
        return ESelect::Unselected;
    }
    // A refused pair leaves mSelected alone, so the player can try another partner for the same
    // piece.
    if (mRule && !mRule(mSelected, place))
        return ESelect::Refused;
    // Both pieces are looked up before either moves. After the first StartMove two pieces name the
    // same place in mPlaceOf until the second call, and PieceAt could return the wrong one.
    // mSelected is cleared last because it is the second piece's destination.
    const int first = PieceAt(mSelected);
    StartMove(first, place);
    StartMove(piece, mSelected);
    mSelected = -1;
    return ESelect::Exchanged;
}

void CExchangeLock::Land(int piece, std::vector<int>& locked)
{
    mMoves[static_cast<std::size_t>(piece)].tween.Set(1.0f);
    // The lock test keeps a piece from being reported twice. Landing away from home leaves the
    // piece free to be selected again.
    if (mPlaceOf[static_cast<std::size_t>(piece)] == HomeOf(piece) &&
        !mLocked[static_cast<std::size_t>(piece)])
    {
        mLocked[static_cast<std::size_t>(piece)] = 1;
        locked.push_back(piece);
    }
}

std::vector<int> CExchangeLock::Update(float dt)
{
    std::vector<int> locked;
    for (int k = 0; k < Count(); ++k)
    {
        CTween& t = mMoves[static_cast<std::size_t>(k)].tween;
        if (!t.IsRunning())
            continue;
        t.Advance(dt);
        if (t.JustEnded())
            Land(k, locked);
    }
    return locked;
}

void CExchangeLock::SendHome()
{
    // Landing first settles pieces already heading home, so they lock and are left out of the
    // second loop. The others then start from the place they were heading for. Pieces locked here
    // are not reported to the caller.
    std::vector<int> ignored;
    for (int k = 0; k < Count(); ++k)
    {
        if (IsMoving(k))
            Land(k, ignored);
    }
    // Homes are a permutation and locked pieces stand on their own, so no two pieces end on one
    // place, although places may be shared while this loop runs.
    for (int k = 0; k < Count(); ++k)
    {
        if (!IsLocked(k))
            StartMove(k, HomeOf(k));
    }
    mSelected = -1;
}

float CExchangeLock::RestAngle(int piece, int place) const
{
    // Callers check the piece first. With home 2, home angle 6.0 and a step of 0.5, place 4 gives
    // 6.0 + 2 * 0.5 = 7.0, which wraps to about 0.717.
    return WrapAngle(mHomeAngle[static_cast<std::size_t>(piece)] +
                     static_cast<float>(place - mHome[static_cast<std::size_t>(piece)]) * mStep);
}

CExchangeLock::Point CExchangeLock::Position(int piece) const
{
    if (!ValidPiece(piece))
        return Point{};
    const auto to = static_cast<std::size_t>(mPlaceOf[static_cast<std::size_t>(piece)]);
    const SMove& m = mMoves[static_cast<std::size_t>(piece)];
    if (!m.tween.IsRunning())
        return mPositions[to];
    const Point from = mPositions[static_cast<std::size_t>(m.from)];
    return from + (mPositions[to] - from) * m.tween.Value();
}

float CExchangeLock::Angle(int piece) const
{
    if (!ValidPiece(piece))
        return 0.0f;
    const int to = mPlaceOf[static_cast<std::size_t>(piece)];
    const SMove& m = mMoves[static_cast<std::size_t>(piece)];
    const float end = RestAngle(piece, to);
    if (!m.tween.IsRunning())
        return end;
    // Both ends are wrapped, so their plain difference can be the long way round. From 6.0 to 0.5
    // it is -5.5, and remainder turns that into about +0.783, a short turn forward over the seam.
    const float start = RestAngle(piece, m.from);
    // The short way round, across the 0 / 2 pi seam as well.
    const float turn = std::remainder(end - start, kTwoPi);
    return WrapAngle(start + turn * m.tween.Value());
}
