#pragma once
// Pieces on numbered places, exchanged two at a time: a first selection marks a piece, selecting it
// again unmarks it, selecting another makes the two trade places with a glide. A piece that comes to
// rest on its home place locks and can no longer be selected; all locked is solved.
// Places are integers, so home is an integer compare. The drawn position glides between the places'
// kept positions, and the drawn angle is derived from the place: a piece's exact home angle plus
// (place - home) steps, kept in 0..2 pi and turned the short way. No float decides home, and a piece
// sent round the ring comes back to its exact home angle.
// Several exchanges may run at once; only the pieces moving are busy.

#include "engine/math/Vec.h"
#include "src/puzzles/kit/Tween.h"

#include <functional>
#include <vector>

class CExchangeLock
{
public:
    using Point = qelmath::Vec3<float>;

    enum class ESelect
    {
        Refused,
        Selected,
        Unselected,
        Exchanged,
    };

    // Places with their positions (all places; empty when the puzzle draws only angles), the angle
    // of one place step (0 when it draws only positions), the glide's duration and ease. Piece k's
    // home is place k, its home angle 0; every piece at home, locked.
    void Setup(int places, std::vector<Point> positions, float stepAngle, float duration,
               CTween::EEase ease = CTween::EEase::Cosine);
    // homes[k]: the home place of piece k (a permutation); false (nothing changes) otherwise.
    bool SetHomes(const std::vector<int>& homes);
    // The exact angle piece k shows at its home (kept in 0..2 pi).
    void SetHomeAngle(int piece, float angle);
    // pieces[p]: the piece on place p (a permutation); moves stop, the selection is cleared and the
    // pieces already at home lock. False (nothing changes) otherwise.
    bool SetArrangement(const std::vector<int>& pieces);
    // Which pairs may trade (places of the first and the second selection); all by default.
    void SetPairRule(std::function<bool(int, int)> rule) { mRule = std::move(rule); }

    // Refused: a place out of range, a locked or moving piece, a pair the rule refuses (the first
    // selection stays).
    ESelect Select(int place);
    void ClearSelection() { mSelected = -1; }
    // Advances the glides; answers the pieces that locked in this frame.
    std::vector<int> Update(float dt);
    // A skip: every glide ends at once, then every piece not home glides home (and locks there).
    void SendHome();

    int Count() const { return static_cast<int>(mPlaceOf.size()); }
    // The selected place, -1 none.
    int Selected() const { return mSelected; }
    int PieceAt(int place) const;
    int PlaceOf(int piece) const;
    int HomeOf(int piece) const;
    bool IsLocked(int piece) const;
    bool IsMoving(int piece) const;
    bool IsAnyMoving() const;
    bool IsSolved() const;
    Point Position(int piece) const;
    // In 0..2 pi.
    float Angle(int piece) const;

private:
    struct SMove
    {
        int from = 0;
        CTween tween;
    };
    bool ValidPiece(int piece) const { return piece >= 0 && piece < Count(); }
    bool IsPermutation(const std::vector<int>& v) const;
    float RestAngle(int piece, int place) const;
    void StartMove(int piece, int to);
    void Land(int piece, std::vector<int>& locked);

    std::vector<Point> mPositions;
    std::vector<int> mPlaceOf;
    std::vector<int> mHome;
    std::vector<float> mHomeAngle;
    std::vector<SMove> mMoves;
    std::vector<char> mLocked;
    std::function<bool(int, int)> mRule;
    float mStep = 0.0f;
    float mDuration = 0.0f;
    CTween::EEase mEase = CTween::EEase::Cosine;
    int mSelected = -1;
};
