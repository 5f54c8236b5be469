// The animal figures: won from the start by a search replayed as releases, doors closing and
// opening as figures leave and reach home, an arrival and a departure in one frame, who may move,
// waiting, the skip, the drawing, queries and a return.
#include "src/puzzles/Level_50_MG1.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <array>
#include <cstdio>
#include <functional>

namespace
{
using merrow::test::SPiece;
using Figures = CLevel_50_MG1;
using Board = std::array<int, Figures::kPlaces>;
// Seconds the tests allow for one slide. One frame of 0.2 s falls short of it and two (0.4 s) pass
// it, which the test with two door actions in a frame relies on.
constexpr float kMove = 1.0f / 3.0f;

// The places of the written scene (place k is figure k's home); place 8 is the class's own.
const std::pair<float, float> kPlaces[Figures::kFigures] = {
    {-300, 150}, {-60, 200}, {180, 220}, {330, 80}, {250, -120}, {40, -220}, {90, 40}, {-300, -100}};
// Indexed by figure; the fixture puts S_ and T_ in front to name the model and its hit piece.
const char* const kModels[Figures::kFigures] = {"Orel", "Medved",  "Slon",     "Kenguru",
                                                "Kit",  "Pingvin", "Verblyud", "Krokodil"};
// Written out in full because entry 3 begins S_Sle, not S_Sel, so the names cannot be derived from
// kModels.
const char* const kHighlights[Figures::kFigures] = {"S_SelOrel",     "S_SelMedved",  "S_SelSlon",
                                                    "S_SleKenguru",  "S_SelKit",     "S_SelPingvin",
                                                    "S_SelVerblyud", "S_SelKrokodil"};

Board StartBoard()
{
    // A board is indexed by place and holds the figure standing there, or kFree.
    Board b{};
    for (int p = 0; p < Figures::kPlaces; ++p)
        b[static_cast<std::size_t>(p)] = Figures::kStart[p];
    return b;
}

// The slide of the figure on a place into the free place next to it, if any.
bool Slid(const Board& b, int place, Board& next)
{
    if (b[static_cast<std::size_t>(place)] == Figures::kFree)
        return false;
    // next is written only when a free neighbour is found, so callers must check the result before
    // reading it.
    for (int n : Figures::Links()[static_cast<std::size_t>(place)])
        if (b[static_cast<std::size_t>(n)] == Figures::kFree)
        {
            next = b;
            std::swap(next[static_cast<std::size_t>(n)], next[static_cast<std::size_t>(place)]);
            return true;
        }
    return false;
}

// The places to release over, in turn, to reach a board the goal accepts.
std::vector<int> Search(const Board& start, const std::function<bool(const Board&)>& goal)
{
    const auto path = merrow::test::SolveBreadthFirst(start, goal,
                                                      [](const Board& b)
                                                      {
                                                          // Each neighbour board is labelled with the place
                                                          // released over, so the path found can go straight
                                                          // to Replay.
                                                          std::vector<std::pair<int, Board>> out;
                                                          Board next;
                                                          for (int p = 0; p < Figures::kPlaces; ++p)
                                                              if (Slid(b, p, next))
                                                                  out.emplace_back(p, next);
                                                          return out;
                                                      });
    // A failed search is recorded here but does not stop the test. The caller gets an empty path,
    // which is why several tests assert that it is not empty.
    EXPECT_TRUE(path.has_value());
    return path.value_or(std::vector<int>{});
}

// Checks the home places alone: once places 0 to 7 hold their own figures, none is left to stand
// on place 8.
bool Solved(const Board& b)
{
    for (int k = 0; k < Figures::kFigures; ++k)
        if (b[static_cast<std::size_t>(k)] != k)
            return false;
    return true;
}

std::wstring DoorAction(bool opens, int door)
{
    // The door number is padded to two digits: door 8 opened gives a_open_door_b50mg_08.
    wchar_t text[64];
    std::swprintf(text, 64, opens ? L"a_open_door_b50mg_%.2d" : L"a_close_door_b50mg_%.2d", door);
    return text;
}

// Writes a small scene, opens the level on it and drives it by pointer and button. Tests plan
// moves on a plain Board, replay them through Release, and read the result back with Now in the
// same form, so boards compare with ==.
class AnimalFigures : public merrow::test::PuzzleFixture
{
protected:
    AnimalFigures()
    {
        std::vector<SPiece> pieces;
        for (int k = 0; k < Figures::kFigures; ++k)
        {
            // Figures are written at their homes, not where they start. The level itself spreads
            // them out by kStart, and the scene positions serve as the coordinates of places 0 to
            // 7.
            const auto [x, z] = kPlaces[k];
            pieces.push_back({std::string("S_") + kModels[k], std::string("T_") + kModels[k], x, z});
            pieces.push_back({kHighlights[k], "", x, z});
        }
        WriteScene("Level", "Back_50_MG1", pieces);
        figures = &Open<Figures>("Level", "Back_50_MG1.xml");
        Start();
    }
    void Run(const wchar_t* action) { figures->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Play()
    {
        Run(L"a_start_b50mg");
        Frame();
    }
    Board Now() const
    {
        Board b{};
        for (int p = 0; p < Figures::kPlaces; ++p)
            b[static_cast<std::size_t>(p)] = figures->FigureAt(p);
        return b;
    }
    // The pointer over the figure where it stands now.
    void PointAtFigureOn(int place)
    {
        // The place must hold a figure, since its number is used to ask for the position. The
        // position is read afresh because figures move during a test.
        const auto at = figures->FigurePosition(figures->FigureAt(place));
        MoveTo(at.x + 2.0f, at.z + 2.0f);
    }
    void Release(int place)
    {
        // Press and release get a frame each, so the level sees both button states. The slide
        // begins on the release.
        PointAtFigureOn(place);
        Button(true);
        Frame();
        Button(false);
        Frame();
    }
    void Replay(const std::vector<int>& places)
    {
        // The wait lets a slide end before the next release, because a release during a slide is
        // ignored and the rest of the path would then no longer fit the board.
        for (int p : places)
        {
            Release(p);
            Wait(kMove);
        }
    }
    // The last door action run for the door: +1 open, -1 close, 0 none.
    int LastDoorAction(int door) const
    {
        // Walks from the newest action back, so the first match in either direction is the door's
        // latest; an open followed by a close gives -1.
        for (auto it = figures->ran.rbegin(); it != figures->ran.rend(); ++it)
        {
            if (*it == DoorAction(true, door))
                return 1;
            if (*it == DoorAction(false, door))
                return -1;
        }
        return 0;
    }
    merrow::test::TObserved<Figures>* figures = nullptr;
};
} // namespace

TEST_F(AnimalFigures, TheStartIsSolvedByASearchReplayedAsReleases)
{
    Play();
    // The path is planned on the test's own rule for slides, so the replay also shows that the
    // level allows the same moves.
    const std::vector<int> path = Search(Now(), Solved);
    ASSERT_FALSE(path.empty());
    Replay(path);
    EXPECT_TRUE(Solved(Now()));
    EXPECT_EQ(figures->HomeCount(), Figures::kFigures);
    EXPECT_EQ(figures->Ran(L"a_Back_50_MG1_complete"), 1);
    EXPECT_EQ(figures->State(), 0);
    // Doors may close and reopen along the way, so the last action is what counts.
    for (int door = 1; door <= Figures::kFigures; ++door)
        EXPECT_EQ(LastDoorAction(door), 1) << door;
    EXPECT_EQ(SoundCount(L"50_Peremeschaetsya_figurka"), static_cast<int>(path.size()));
    for (int k = 0; k < Figures::kFigures; ++k)
    {
        // Compared exactly: a finished slide must land on the place's own coordinates, not merely
        // near them.
        const auto at = figures->FigurePosition(k);
        EXPECT_EQ(at.x, kPlaces[k].first) << k;
        EXPECT_EQ(at.z, kPlaces[k].second) << k;
    }
    // Solved and stopped: nothing moves any more.
    Release(6);
    Wait(0.5f);
    EXPECT_TRUE(Solved(Now()));
    EXPECT_EQ(figures->Ran(L"a_Back_50_MG1_complete"), 1);
}

TEST_F(AnimalFigures, LeavingHomeClosesTheDoorAndComingBackOpensItWithTheFlash)
{
    Play();
    // The camel's home is place 6 and its door is 08.
    constexpr int kCamel = 6;
    // The search stops at the first board with the camel at home, so the camel made the last
    // slide. The place it came from is still free, and it can leave again at once.
    Replay(Search(Now(), [](const Board& b) { return b[kCamel] == kCamel; }));
    Wait(0.6f);
    EXPECT_EQ(LastDoorAction(8), 1);
    EXPECT_EQ(figures->Flash(kCamel), 0.0f);
    // Earlier moves may have run the same action and sound, so later checks compare against these
    // counts.
    const int opened = figures->Ran(DoorAction(true, 8));
    const int glows = SoundCount(L"50_Figurka_podsvetilas");
    Release(kCamel);
    Wait(kMove);
    EXPECT_NE(Now()[kCamel], kCamel);
    EXPECT_EQ(LastDoorAction(8), -1);
    EXPECT_EQ(SoundCount(L"50_Figurka_podsvetilas"), glows);
    int place = -1;
    // The camel has gone to a neighbouring place that depends on the path found, so it is looked
    // up.
    for (int p = 0; p < Figures::kPlaces; ++p)
        if (figures->FigureAt(p) == kCamel)
            place = p;
    Release(place);
    // Stops as soon as the slide ends, while the flash is still showing; the cap of 60 frames
    // keeps a stuck slide from hanging the test.
    for (int i = 0; i < 60 && figures->IsMoving(); ++i)
        Frame();
    EXPECT_EQ(Now()[kCamel], kCamel);
    EXPECT_EQ(LastDoorAction(8), 1);
    EXPECT_EQ(figures->Ran(DoorAction(true, 8)), opened + 1);
    EXPECT_GT(figures->Flash(kCamel), 0.0f);
    EXPECT_EQ(SoundCount(L"50_Figurka_podsvetilas"), glows + 1);
    Wait(0.55f);
    EXPECT_EQ(figures->Flash(kCamel), 0.0f);
}

TEST_F(AnimalFigures, AnArrivalAndADepartureInOneFrameRunBothDoorActions)
{
    Play();
    // A figure one slide from its home, with a figure at home on a later place next to it.
    const auto ready = [](const Board& b)
    {
        for (int p = 0; p < Figures::kPlaces; ++p)
        {
            // Figure a is away from home and its one slide takes it there: after the slide, place
            // a holds a.
            const int a = b[static_cast<std::size_t>(p)];
            Board next;
            if (a == Figures::kFree || a == p || !Slid(b, p, next) || next[static_cast<std::size_t>(a)] != a)
                continue;
            // The slide frees place p, so a figure at home on a linked place q can then leave into
            // it.
            for (int q : Figures::Links()[static_cast<std::size_t>(p)])
                if (q > p && b[static_cast<std::size_t>(q)] == q)
                    return true;
        }
        return false;
    };
    Replay(Search(Now(), ready));
    const Board b = Now();
    int p = -1, q = -1;
    // The search reports only that such a pair exists, so the same conditions are run again to
    // learn which places they are.
    for (int i = 0; i < Figures::kPlaces && q < 0; ++i)
    {
        Board next;
        const int a = b[static_cast<std::size_t>(i)];
        if (a == Figures::kFree || a == i || !Slid(b, i, next) || next[static_cast<std::size_t>(a)] != a)
            continue;
        for (int j : Figures::Links()[static_cast<std::size_t>(i)])
            if (j > i && b[static_cast<std::size_t>(j)] == j)
            {
                p = i;
                q = j;
                break;
            }
    }
    ASSERT_GE(q, 0);
    // Read from the board saved before the release, since the slide changes who stands on p.
    const int arriving = b[static_cast<std::size_t>(p)], leaving = q;
    Release(p);
    // The other figure's release comes in the frame the slide ends.
    PointAtFigureOn(q);
    Button(true);
    // 0.2 s into the slide it is still running. The next 0.2 s frame carries the time past its end
    // and also brings the button release.
    Frame(0.2f);
    EXPECT_TRUE(figures->IsMoving());
    // Marks the end of the action list, so that just the last frame's actions are compared.
    const std::size_t before = figures->ran.size();
    Button(false);
    Frame(0.2f);
    const std::vector<std::wstring> frame(figures->ran.begin() + static_cast<std::ptrdiff_t>(before),
                                          figures->ran.end());
    // The whole list must match: the arrival's door opens first, then the departure's closes, with
    // nothing else run in that frame.
    const std::vector<std::wstring> expected = {DoorAction(true, Figures::DoorOf(arriving)),
                                                DoorAction(false, Figures::DoorOf(leaving))};
    EXPECT_EQ(frame, expected);
    EXPECT_TRUE(figures->IsMoving());
}

TEST_F(AnimalFigures, OnlyAFigureNextToTheFreePlaceMovesAndNotDuringASlide)
{
    // Not started: nothing moves.
    Release(5);
    Wait(0.5f);
    EXPECT_EQ(Now(), StartBoard());
    Play();
    // Place 0 is not next to the free place 8; nothing shows it can move.
    PointAtFigureOn(0);
    Frame();
    EXPECT_FALSE(figures->IsHovered(figures->FigureAt(0)));
    Release(0);
    Wait(0.5f);
    EXPECT_EQ(Now(), StartBoard());
    PointAtFigureOn(7);
    Frame();
    EXPECT_EQ(Look(), L"cur_click");
    EXPECT_TRUE(figures->IsHovered(figures->FigureAt(7)));
    // A press alone moves nothing; the release slides the figure into place 8.
    Button(true);
    Wait(0.2f);
    EXPECT_FALSE(figures->IsMoving());
    Button(false);
    Frame();
    EXPECT_TRUE(figures->IsMoving());
    Wait(0.1f);
    // Half way, on the path from place 7 to place 8; a release over another figure is not taken.
    const auto mid = figures->FigurePosition(Figures::kStart[7]);
    // The slide runs to the right, so x must have passed -300 and still be short of -92.
    EXPECT_GT(mid.x, kPlaces[7].first);
    EXPECT_LT(mid.x, -92.0f);
    Release(6);
    Wait(kMove);
    // Only places 7 and 8 are swapped: the release over place 6 during the slide is dropped, not
    // kept for later.
    Board expected = StartBoard();
    std::swap(expected[7], expected[8]);
    EXPECT_EQ(Now(), expected);
    EXPECT_EQ(SoundCount(L"50_Peremeschaetsya_figurka"), 1);
}

TEST_F(AnimalFigures, WaitingTheStartTaskAndTheSkip)
{
    EXPECT_EQ(figures->State(), 0);
    // With this state set, the next start of the scene begins play by itself, without the start
    // action.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B50MGActiveNow", 1);
    LeaveAndReturn();
    EXPECT_EQ(figures->State(), 1);
    // State is 0 while waiting, 1 in play and 2 after a skip. The skip leaves the figures where
    // they are and does not run the complete action.
    Run(L"a_skip");
    EXPECT_EQ(figures->State(), 2);
    Release(7);
    Wait(1.0f);
    EXPECT_EQ(Now(), StartBoard());
    EXPECT_EQ(figures->Ran(L"a_Back_50_MG1_complete"), 0);
}

TEST_F(AnimalFigures, TheHookDrawsTheHoveredHighlightAndTheFlash)
{
    Play();
    // Counted with no highlight or flash showing; later counts are measured against it.
    const std::size_t resting = Draw().size();
    PointAtFigureOn(7);
    Frame();
    EXPECT_EQ(Draw().size(), resting + 1);
    // The penguin's last slide home: its model is drawn again over itself while it flashes.
    constexpr int kPenguin = 5;
    std::vector<int> path = Search(Now(), [](const Board& b) { return b[kPenguin] == kPenguin; });
    ASSERT_FALSE(path.empty());
    // The final slide is held back so that it can be made after the other figures' flashes have
    // died away.
    const int last = path.back();
    path.pop_back();
    Replay(path);
    // Earlier arrivals' flashes over.
    Wait(0.6f);
    Release(last);
    for (int i = 0; i < 60 && figures->IsMoving(); ++i)
        Frame();
    // One frame more: the pointer, left where the penguin was, is over nothing now.
    Frame();
    EXPECT_GT(figures->Flash(kPenguin), 0.0f);
    // The one extra draw is the flash, as the highlight is gone by now.
    EXPECT_EQ(Draw().size(), resting + 1);
    Wait(0.55f);
    EXPECT_EQ(figures->Flash(kPenguin), 0.0f);
    EXPECT_EQ(Draw().size(), resting);
}

TEST_F(AnimalFigures, QueriesChangeNothingAndAReturnRebuildsTheStart)
{
    // A query answers 1 for each of these actions without carrying it out, so the state stays 0.
    for (const wchar_t* name : {L"a_back_start", L"a_start_b50mg", L"a_skip"})
        EXPECT_EQ(figures->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(figures->State(), 0);
    Play();
    Release(7);
    Wait(kMove);
    Release(5);
    // Less than kMove, so the scene is left soon after a release, with one earlier slide already
    // finished. The return must undo both.
    Wait(0.1f);
    LeaveAndReturn();
    EXPECT_EQ(Now(), StartBoard());
    EXPECT_EQ(figures->State(), 0);
    EXPECT_FALSE(figures->IsMoving());
    for (int p = 0; p < Figures::kFigures; ++p)
    {
        const auto at = figures->FigurePosition(figures->FigureAt(p));
        EXPECT_EQ(at.x, kPlaces[p].first) << p;
        EXPECT_EQ(at.z, kPlaces[p].second) << p;
    }
    // The rebuilt level must also be playable, not just look like the start.
    Play();
    Release(7);
    Wait(kMove);
    EXPECT_NE(Now(), StartBoard());
}

namespace
{
using AnimalFiguresSample = merrow::test::PuzzleFixture;
} // namespace

TEST_F(AnimalFiguresSample, TheSampleFiguresAreWon)
{
    UseSampleGame();
    // Checks that the factory picks this class for the file name; the object is separate from the
    // level opened and played below.
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_50_MG1.xml"));
    ASSERT_NE(dynamic_cast<Figures*>(made.get()), nullptr);
    auto& figures = Open<Figures>("Level", "Back_50_MG1.xml");
    Start();
    figures.RunActionE(L"a_start_b50mg", ACTION_RUN_NORMAL, nullptr, -1);
    Frame();
    // Planned from the class's start board. If no path were found, the loop would not run and the
    // final check would fail too.
    for (int p : Search(StartBoard(), Solved))
    {
        const auto at = figures.FigurePosition(figures.FigureAt(p));
        ClickAt(at.x, at.z);
        Wait(kMove);
    }
    EXPECT_EQ(figures.Ran(L"a_Back_50_MG1_complete"), 1) << log.Text();
}
