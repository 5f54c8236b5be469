#pragma once
// The torn parchment of Back_12_MG17: eighteen pieces lie scattered; a click picks one up, the pointer
// carries it, a second click puts it down. Put down within 30 units of its own place it snaps in and
// stays; elsewhere it stays where it was put, on top of the others. All eighteen in place win. The
// pieces are drawn by the hook of the first piece's entry: those in place first, then the loose ones
// in their order, the carried one last, each with a shadow that moves away as it is lifted.

#include "src/puzzles/kit/CarryDrop.h"
#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <vector>

class CLevel_12_MG17 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kPieces = 18;
    static constexpr float kSnapRadius = 30.0f;
    // Where each piece lies at the start of a visit (x, z).
    static constexpr std::array<std::array<float, 2>, kPieces> kScatter = {{
        {166, -129},
        {-170, -169},
        {-442, 134},
        {-404, -142},
        {443, 109},
        {139, 320},
        {-305, -197},
        {-253, 323},
        {3, 313},
        {261, -176},
        {-384, 301},
        {-56, -154},
        {-205, -165},
        {370, -155},
        {367, 305},
        {42, -166},
        {453, 325},
        {-103, 319},
    }};

    CLevel_12_MG17();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    bool IsActive() const { return mActive; }
    int InPlaceCount() const { return mBoard.InPlaceCount(); }
    bool IsInPlace(int piece) const { return mBoard.IsInPlace(piece); }
    int Carried() const { return mBoard.Carried(); }
    qelmath::Vec3<float> Position(int piece) const { return mBoard.Position(piece); }
    const std::vector<int>& DrawOrder() const { return mBoard.DrawOrder(); }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SPiece
    {
        CEntryRef model;
        CEntryRef hit;
        float hover = 0.0f;
        float lift = 0.0f;
    };

    void BackStart();
    void Input(float dt, qelgame::CMouseCursor* cursor);
    void PlacePiece(int piece, const qelmath::Vec3<float>& at);
    void DrawPiece(int piece);

    std::array<SPiece, kPieces> mPieces;
    CCarryDrop mBoard;
    bool mActive = false;
    bool mWon = false;
};
