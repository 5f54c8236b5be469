// The automated player leaves the bonus chapter in its middle and comes back: the game is quit as a
// player quits it (the window closed in the hall or in a hidden-object scene half done; the panel's
// menu, the main menu's Quit and its Yes inside a puzzle), started again on the same user folder and
// continued by the play window's bonus button. The scene the player left is the first one the new game
// starts, what was won stays won, the saved tasks keep their states, and play goes on from there to the next
// win.
#include "tests/e2e/HallTour.h"

#include <cmath>
#include <sstream>

namespace
{
using namespace merrow::test;

// The panel's Menu button; the pause menu's exit; the main menu's Quit and its confirmation's Yes.
constexpr int kMenuButton[] = {-490, -331};
constexpr int kPauseExit[] = {4, -74};
constexpr int kQuit[] = {-300, -272};
constexpr int kQuitYes[] = {-106, -72};
// The orange of the menus' buttons; the quit confirmation's dimmer over the main menu.
bool IsButton(SRgb c)
{
    return c.r > 160 && c.g > 100 && c.g < 170 && c.b > 40 && c.b < 110;
}
bool IsDimmed(SRgb c)
{
    return std::max({c.r, c.g, c.b}) < 35;
}
// The end of the pause menu's Continue button past its label; the main menu's sea; the quit
// confirmation's dimmer.
constexpr int kPauseMenu[] = {84, 54, 16, 10};
constexpr int kMainMenu[] = {0, 330, 100, 20};
constexpr int kQuitDimmer[] = {250, 0, 60, 60};
// The size of a piece of the cabinet's hidden-object scene.
constexpr int kPiece[] = {56, 44};

class ResumePlayerTest : public CHallTour
{
protected:
    // The scene file of the first scene start of this run's log, empty when none started yet.
    std::string FirstSceneStarted() const
    {
        const std::string log = ReadAll(mUser / "log.html"), start = "Start level ";
        const std::size_t at = log.find(start);
        if (at == std::string::npos)
            return {};
        const std::size_t end = log.find(".xml", at);
        return end == std::string::npos ? std::string{}
                                        : log.substr(at + start.size(), end + 4 - at - start.size());
    }

    // The game started again and the chapter continued by the play window's bonus button: a chapter
    // under way goes on without the warning a change of story asks. A click that came while a window
    // was still opening is made again.
    void ContinueTheChapter(const std::string& scene)
    {
        StartGame();
        ASSERT_FALSE(HasFatalFailure());
        bool entered = false;
        for (int attempt = 0; attempt < 4 && !entered; ++attempt)
        {
            Click(kPlayButton[0], kPlayButton[1]);
            std::this_thread::sleep_for(1200ms);
            Click(kBonusChapter[0], kBonusChapter[1]);
            entered = WaitFor([&] { return !FirstSceneStarted().empty(); }, 8s);
        }
        ASSERT_TRUE(entered) << ReadAll(mUser / "log.html");
        EXPECT_EQ(FirstSceneStarted(), scene) << "the chapter goes on elsewhere";
        Settle();
    }

    // The way a player leaves by the menus: the panel's Menu button, the pause menu's exit to the main
    // menu, its Quit and the confirmation's Yes; the game ends by itself.
    void QuitByTheMenus()
    {
        const auto shows = [&](const int box[4], bool (*test)(SRgb))
        { return Shown(box[0], box[1], box[2], box[3], test, true); };
        ASSERT_TRUE(ClickUntil(kMenuButton[0], kMenuButton[1], [&] { return shows(kPauseMenu, IsButton); }))
            << "the panel's Menu button opens no pause menu";
        ASSERT_TRUE(ClickUntil(kPauseExit[0], kPauseExit[1], [&] { return shows(kMainMenu, IsMenuSea); }))
            << "the pause menu's exit does not lead to the main menu";
        ASSERT_TRUE(ClickUntil(kQuit[0], kQuit[1], [&] { return shows(kQuitDimmer, IsDimmed); }))
            << "Quit asks no confirmation";
        ASSERT_TRUE(ClickUntil(kQuitYes[0], kQuitYes[1], [&] { return !mGame->Running(); }))
            << "Yes does not quit";
        Finished();
    }

    // Every saved scene counter and task of the earlier record as the later one holds it; what is
    // missing or changed, one line each.
    static std::string Lost(const SLogicInfo& was, const SLogicInfo& now)
    {
        std::wostringstream out;
        for (const auto& [back, logic] : was.Backs)
        {
            const auto it = now.Backs.find(back);
            if (it == now.Backs.end() || it->second.End != logic.End || it->second.Beg != logic.Beg ||
                it->second.RegionEnd != logic.RegionEnd || it->second.RegionBeg != logic.RegionBeg)
                out << L"\n  scene " << back;
        }
        for (const auto& [prefix, tasks] : was.Simples)
            for (const SSadanieSimple& task : tasks)
                if (now.GetSimpleState(prefix, task.Name) != task.State)
                    out << L"\n  " << prefix << L" " << task.Name << L": " << task.State << L" -> "
                        << now.GetSimpleState(prefix, task.Name);
        for (const auto& [prefix, tasks] : was.Complexes)
            for (const SSadanieComplex& task : tasks)
            {
                const SSadanieComplex* kept = nullptr;
                if (!now.FindComplex(prefix, task.Name, kept) || kept->State != task.State ||
                    kept->Kusoks.size() != task.Kusoks.size())
                    out << L"\n  " << prefix << L" " << task.Name;
            }
        const std::wstring text = out.str();
        return {text.begin(), text.end()};
    }

    // The hall's cabinet, within the time a busy machine takes to fade the hall in.
    bool HallShows()
    {
        return WaitShown(kCabinet[0], kCabinet[1], kCabinet[2] / 2, kCabinet[3] / 2, IsPink, true, 20s);
    }
    bool PieceShows(const std::array<int, 2>& at, bool shows) const
    {
        return Shown(at[0], at[1], kPiece[0] / 2, kPiece[1] / 2, IsPink, shows);
    }
    // Each piece that shows is clicked until it is gone; once done is true the rest are left.
    void FindPieces(const std::vector<std::array<int, 2>>& pieces, const std::function<bool()>& done)
    {
        for (const auto& at : pieces)
        {
            if (done())
                return;
            if (!PieceShows(at, true))
                continue;
            EXPECT_TRUE(ClickUntil(at[0], at[1], [&] { return done() || PieceShows(at, false); }))
                << "the piece at " << at[0] << ", " << at[1] << " stays";
        }
    }

    // The cabinet's hidden-object scene entered from the hall, its first tool shown.
    void EnterTheCabinet()
    {
        ASSERT_TRUE(ClickUntilLogged(kCabinet, "Start level Back_10_Hog.xml", 1))
            << ReadAll(mUser / "log.html");
        ASSERT_TRUE(WaitFor([&] { return PieceShows(kToolPieces[0], true); }, 20s))
            << "the first tool does not show";
        Settle();
    }
    // The cabinet's scene entered from the hall and its tools found until its list is done.
    void FinishTheToolList(const std::vector<std::array<int, 2>>& pieces)
    {
        // The profile is saved when a scene ends: the done list shows as the weight on the panel's strip.
        const auto listDone = [&] { return Shown(kWeightCell[0], kWeightCell[1], 16, 16, IsBlue, true); };
        for (int round = 0; round < 3 && !listDone(); ++round)
            FindPieces(pieces, listDone);
        ASSERT_TRUE(WaitFor(listDone, 10s)) << "the list is not done";
        EXPECT_TRUE(WaitShown(kScales[0], kScales[1], kScales[2] / 2, kScales[3] / 2, IsBrown, true, 5s))
            << "the done list left the scene";
    }
};

// A puzzle won in the hall, the window closed there: the new game starts in the hall, the win is
// still recorded and every saved task holds its state when play goes on to the next puzzle, won too.
TEST_F(ResumePlayerTest, AWindowClosedInTheHallResumesThereWithItsWinKept)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());
    Visit(kChips, [&] { PlayTheChips(); });
    ASSERT_FALSE(HasFatalFailure());
    Quit();
    ExpectWon({L"B10_MG"});
    CUserProfile left;
    ASSERT_TRUE(ReadProfile(left));
    EXPECT_EQ(left.StoryRoute, 2);
    EXPECT_EQ(left.LogicInfo.LastBack, L"Back_10.xml");
    ASSERT_FALSE(left.LogicInfo.Simples.empty()) << "no saved tasks to keep";

    ContinueTheChapter("Back_10.xml");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(HallShows()) << "the hall does not show";

    // Leaving the hall saves: the record then is the one the first game left, step and tasks alike.
    const int discStarts = LogCount("Start level Back_32_MG2.xml");
    const int at[] = {kDisc.X(), kDisc.Z()};
    ASSERT_TRUE(ClickUntilLogged(at, "Start level Back_32_MG2.xml", discStarts + 1));
    CUserProfile resumed;
    ASSERT_TRUE(WaitFor(
        [&] { return ReadProfile(resumed) && resumed.LogicInfo.LastBack == L"Back_32_MG2.xml"; }, 10s));
    EXPECT_EQ(resumed.StoryRoute, 2);
    EXPECT_EQ(resumed.NameStep, left.NameStep);
    EXPECT_EQ(resumed.LogicInfo.EpisodName, left.LogicInfo.EpisodName);
    EXPECT_EQ(Lost(left.LogicInfo, resumed.LogicInfo), "") << "saved tasks changed by the restart";
    EXPECT_EQ(resumed.CompletedMiniGames, left.CompletedMiniGames);

    // Play goes on: the disc is won and the hall starts again.
    Settle();
    const int hallVisits = LogCount(kHallMarker);
    PlayTheDisc();
    ASSERT_TRUE(WaitFor([&] { return LogCount(kHallMarker) > hallVisits; }, 30s)) << "the disc is not won";
    Settle();
    Quit();
    ExpectWon({L"B10_MG", L"B32_MG2"});
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// Inside a puzzle the player leaves by the menus: the new game starts in that puzzle, which is won
// there and leads back to the hall, with the hall's state kept.
TEST_F(ResumePlayerTest, LeavingByTheMenusInsideAPuzzleResumesInThatPuzzle)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());
    const int at[] = {kRopes.X(), kRopes.Z()};
    ASSERT_TRUE(ClickUntilLogged(at, "Start level Back_5.xml", 1)) << ReadAll(mUser / "log.html");
    Settle();
    QuitByTheMenus();
    ASSERT_FALSE(HasFatalFailure());
    CUserProfile left;
    ASSERT_TRUE(ReadProfile(left));
    EXPECT_EQ(left.StoryRoute, 2);
    EXPECT_EQ(left.LogicInfo.LastBack, L"Back_5.xml");

    ContinueTheChapter("Back_5.xml");
    ASSERT_FALSE(HasFatalFailure());
    PlayTheRopes();
    ASSERT_TRUE(WaitFor([&] { return LogCount(kHallMarker) >= 1; }, 30s)) << "the ropes are not won";
    Settle();
    EXPECT_TRUE(HallShows()) << "the hall does not show";
    Quit();
    CUserProfile ended;
    ASSERT_TRUE(ReadProfile(ended));
    EXPECT_EQ(ended.LogicInfo.LastBack, L"Back_10.xml");
    EXPECT_EQ(ended.NameStep, left.NameStep);
    EXPECT_EQ(Lost(left.LogicInfo, ended.LogicInfo), "") << "saved tasks changed by the restart";
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
// Half the cabinet's tools found, the window closed in its hidden-object scene: the new game opens
// that scene again as a hidden-object scene, the tools found stay found, the rest finish the list,
// and the strip's two items used lead back to the hall.
TEST_F(ResumePlayerTest, AHiddenObjectSceneLeftHalfDoneResumesWithItsFindsKept)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());
    EnterTheCabinet();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::array<int, 2>> found(kToolPieces.begin(), kToolPieces.begin() + 4),
        rest(kToolPieces.begin() + 4, kToolPieces.end());
    FindPieces(found, [] { return false; });
    ASSERT_FALSE(HasFatalFailure());
    // The last find's flight to the panel.
    std::this_thread::sleep_for(1500ms);
    Quit();
    CUserProfile left;
    ASSERT_TRUE(ReadProfile(left));
    EXPECT_EQ(left.LogicInfo.LastBack, L"Back_10_Hog.xml");
    EXPECT_EQ(left.LogicInfo.HogFlag, 1);
    EXPECT_EQ(left.LogicInfo.GetRestKusCount(L"hog", L"Tools"), static_cast<int>(rest.size()));

    ContinueTheChapter("Back_10_Hog.xml");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return PieceShows(rest[0], true); }, 20s)) << "the tools left do not show";
    for (const auto& at : found)
        EXPECT_TRUE(PieceShows(at, false)) << "the tool found at " << at[0] << ", " << at[1] << " is back";
    FinishTheToolList(rest);
    ASSERT_FALSE(HasFatalFailure());
    // The tutorial's messages stand while the weight is taken and used.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(UseStripItem(kWeightCell, kScales)) << "the weight is not on the scales";
    EXPECT_TRUE(UseStripItem(kPadlockCell, kHasp)) << "the padlock is not on the hasp";
    CUserProfile ended;
    const auto inHall = [&] { return ReadProfile(ended) && ended.LogicInfo.LastBack == L"Back_10.xml"; };
    ASSERT_TRUE(WaitFor(inHall, 20s)) << "the last use does not lead back to the hall";
    Settle();
    Quit();
    ASSERT_TRUE(ReadProfile(ended));
    EXPECT_EQ(ended.LogicInfo.GetComplexState(L"hog", L"Tools"), 3);
    EXPECT_EQ(ended.LogicInfo.GetSimpleState(L"hog", L"Cabinet"), 3);
    EXPECT_EQ(ended.LogicInfo.HogFlag, 0);
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
// The list done and the weight used, the window closed in the scene's second part, with the
// profile's tutorial off: the new game opens the scene in that part again (the strip, the weight on
// the scales, no tool back), and the padlock's use leads back to the hall.
TEST_F(ResumePlayerTest, AHiddenObjectSceneLeftInItsStripPartResumesThere)
{
    CUserProfile player;
    ASSERT_TRUE(ReadProfile(player));
    player.ShowTutorial = 0;
    SaveProfile(player);
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());
    EnterTheCabinet();
    ASSERT_FALSE(HasFatalFailure());
    FinishTheToolList(kToolPieces);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(UseStripItem(kWeightCell, kScales)) << "the weight is not on the scales";
    std::this_thread::sleep_for(1s);
    Quit();
    CUserProfile left;
    ASSERT_TRUE(ReadProfile(left));
    EXPECT_EQ(left.LogicInfo.LastBack, L"Back_10_Hog.xml");
    EXPECT_EQ(left.LogicInfo.GetSimpleState(L"hpush", L"H10Girka"), 3);
    EXPECT_EQ(left.LogicInfo.GetSimpleState(L"hpush", L"H10Zamok"), 1);

    ContinueTheChapter("Back_10_Hog.xml");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Shown(kScales[0], kScales[1], kScales[2] / 2, kScales[3] / 2, IsLight, true))
        << "the weight is off the scales again";
    EXPECT_TRUE(Shown(kHasp[0], kHasp[1], kHasp[2] / 2, kHasp[3] / 2, IsBrown, true));
    for (const auto& at : kToolPieces)
        EXPECT_TRUE(PieceShows(at, false)) << "the tool found at " << at[0] << ", " << at[1] << " is back";
    EXPECT_TRUE(UseStripItem(kPadlockCell, kHasp)) << "the padlock is not on the hasp";
    CUserProfile ended;
    ASSERT_TRUE(
        WaitFor([&] { return ReadProfile(ended) && ended.LogicInfo.LastBack == L"Back_10.xml"; }, 20s))
        << "the last use does not lead back to the hall";
    Settle();
    Quit();
    ASSERT_TRUE(ReadProfile(ended));
    EXPECT_EQ(ended.LogicInfo.GetSimpleState(L"hpush", L"H10Zamok"), 3);
    EXPECT_EQ(ended.LogicInfo.GetSimpleState(L"hog", L"Cabinet"), 3);
    EXPECT_EQ(ended.ShowTutorial, 0);
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
