#pragma once
// The symbol rings of Back_55_MG7: six symbols on six points, four push buttons each turning a ring
// of three points (the symbol on A goes to C, on B to A, on C to B). Rings share points, so a turn
// carries whatever symbol lies on its points, whichever ring put it there. Solved when every symbol
// rests on its own point. The points are a slot map (the piece of a point is the symbol whose home it
// is), so the win compares integers and a symbol at rest stands exactly on its point.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlotMap.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CPuzzleInput;

class CLevel_55_MG7 : public TScriptedScene<CBaseLevel>
{
public:
    using Point = qelmath::Vec3<float>;
    static constexpr int kSymbols = 6;
    static constexpr int kButtons = 4;
    static constexpr int kRings = 4;
    // The six points (x, z), P1..P6 as 0..5.
    static constexpr float kPoints[kSymbols][2] = {{0.0f, -141.0f}, {356.0f, -141.0f}, {182.0f, 40.0f},
                                                   {0.0f, 230.0f},  {-181.0f, 42.0f},  {-353.0f, -140.0f}};
    // "S_Oblako", "S_Ship", "S_Delfin", "S_Lodka", "S_Palma", "S_Chayka": their home points.
    static constexpr int kHome[kSymbols] = {3, 0, 5, 1, 2, 4};
    // Where each symbol lies at every start.
    static constexpr int kStart[kSymbols] = {5, 3, 2, 4, 0, 1};
    // Each ring's button (index of "..._01".."_04") and its points A, B, C.
    static constexpr int kRingButton[kRings] = {1, 0, 2, 3};
    static constexpr int kRingPoints[kRings][3] = {{5, 4, 0}, {4, 3, 2}, {4, 2, 0}, {0, 2, 1}};
    // The button drawn and pressable only once the game has started (its item placed).
    static constexpr int kPlacedButton = 2;

    CLevel_55_MG7();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsStarted() const { return mStarted; }
    int IsSolved() const { return mSolved; }
    int IsSkipped() const { return mSkipped; }
    int AreSymbolsHidden() const { return mSymbolsHidden; }
    bool IsTurning() const { return mPoints.IsTurning(); }
    // The point a symbol lies on (the one it is heading for once a turn has ended).
    int PointOf(int symbol) const { return mPoints.SlotOf(kHome[Index(symbol, kSymbols)]); }
    Point SymbolPosition(int symbol) const { return mPoints.Position(kHome[Index(symbol, kSymbols)]); }
    float SymbolGlow(int symbol) const { return mSymbols[Index(symbol, kSymbols)].glow; }
    bool IsButtonDown(int button) const { return mButtons[Index(button, kButtons)].up == 0; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SKnopka
    {
        int hover = 0;
        float glow = 0.0f;
        float glowSpeed = 6.0f;
        CEntryRef partDown;
        CEntryRef partUp;
        CEntryRef partSel;
        CEntryRef trigger;
        int wasUp = 1;
        int up = 1;
    };
    struct SSymbol
    {
        float glow = 0.0f;
        CEntryRef object;
    };

    static std::size_t Index(int i, int n) { return static_cast<std::size_t>(i < 0 || i >= n ? 0 : i); }
    void BackStart();
    void Skip();
    // The button's frame; true when it went down in this frame.
    bool UpdateButton(SKnopka& button, float dt, CPuzzleInput& input);
    void PlaceSymbols();
    void DrawButton(const SKnopka& button);
    void DrawSymbol(const SSymbol& symbol);

    std::array<SKnopka, kButtons> mButtons;
    std::array<SSymbol, kSymbols> mSymbols;
    CSlotMap mPoints;
    int mStarted = 0;
    int mSymbolsHidden = 0;
    int mSkipped = 0;
    int mSolved = 0;
};
