#pragma once
// The bookshelf of Back_28_MG1: twelve books stand on each other's places. A click lights a book, a
// click on another makes the two lift, trade places along a sideways arc and settle; a book that
// settles on its own place locks and glows. All twelve locked wins. The places are integers in a slot
// map (book k belongs on place k) and every move lands on the map's kept copy of a place's position,
// so a book that stands on its place is locked by an integer compare.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/puzzles/kit/SlotMap.h"
#include "src/scenes/BaseLevel.h"

#include <array>

class CPuzzleInput;

class CLevel_28_MG1 : public TScriptedScene<CBaseLevel>
{
public:
    using Point = qelmath::Vec3<float>;
    static constexpr int kBooks = 12;
    // kStart[p]: the book that starts on place p; no book starts on its own.
    static constexpr std::array<int, kBooks> kStart = {5, 9, 0, 11, 7, 2, 10, 4, 1, 6, 3, 8};

    CLevel_28_MG1();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsPlaying() const { return mPlaying; }
    int SelectedBook() const { return mSelectedBook; }
    int BookOn(int place) const { return mShelf.PieceIn(place); }
    int PlaceOf(int book) const { return mShelf.SlotOf(book); }
    Point PlacePosition(int place) const { return mShelf.SlotPosition(place); }
    Point PositionOf(int book) const { return mBooks[Index(book)].at; }
    bool IsLocked(int book) const { return !mBooks[Index(book)].active; }
    bool IsBusy(int book) const { return Busy(mBooks[Index(book)]); }
    float ScaleOf(int book) const { return mBooks[Index(book)].scale; }
    float GlowOf(int book) const { return mBooks[Index(book)].glow; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SBook
    {
        int active = 1;
        int lifting = 0;
        int moving = 0;
        int settling = 0;
        int fadingIn = 0;
        int fadingOut = 0;
        int selected = 0;
        CEntryRef model;
        CEntryRef shadow;
        CEntryRef overlay;
        CEntryRef trigger;
        Point at{};
        Point start{};
        Point target{};
        Point shadowOffset{};
        float maxAlpha = 1.0f;
        float glow = 0.0f;
        float overlayAlpha = 0.0f;
        float overlayLevel = 0.0f;
        float fadeTimer = 0.0f;
        float scaleTimer = 0.0f;
        float moveTimer = 0.0f;
        float scale = 1.0f;
        float moveTime = 0.5f;
        float fadeTime = 0.25f;
        // The book to trade with once this one's highlight is up; -1 none.
        int partner = -1;
    };

    static std::size_t Index(int book)
    {
        return static_cast<std::size_t>(book < 0 || book >= kBooks ? 0 : book);
    }
    static bool Busy(const SBook& b) { return b.moving || b.lifting || b.settling || b.fadingIn; }
    void BackStart();
    void Skip();
    void StartPlaying();
    void ShowBookEntries(int shown);
    void Place(SBook& b, const Point& p);
    void Step(int book, float dt);
    bool Clickable(const SBook& b, const CPuzzleInput& input) const;
    void Input(CPuzzleInput& input);
    void DrawBook(SBook& b);

    std::array<SBook, kBooks> mBooks;
    CSlotMap mShelf;
    int mPlaying = 0;
    int mSelectedBook = -1;
    int mSkipMode = 0;
};
