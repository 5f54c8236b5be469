// The location map over the fixture map (tests/fixtures/interface/Map.xml): its locations and their
// state, the current location, clicks and hovers frame by frame, the tutorial hint, the fades, the
// name tag at the edges, the hint target and a malformed file.
#include "src/interface/Map.h"

#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/HintMenu.h"
#include "src/shell/Game.h"
#include "src/shell/GameEngine.h"
#include "tests/src/interface/MapTestSupport.h"
#include "tests/src/interface/MenuTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/ShellStartUp.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace
{
using merrow::test::CMapEpisod;
using merrow::test::gMenuSounds;

// Runs a map on a headless core, frame by frame. Open starts the fade-in, Fade moves it on, and
// Update handles the cursor and returns 1 when a click closes the map. A click that travels only
// leaves a pending action, which RunPendingAction hands to the episode after the fade-out. The
// tests steer this through the global mCurrentProfile and read the results from the map,
// episode.runs and gMenuSounds.
class MapTest : public ::testing::Test, public merrow::test::SMenuWorld
{
protected:
    MapTest()
    {
        s.core.GetFileSystem()->InsertPath(L"interface", 0, qelfile::CATEGORY_MODELS);
        s.core.GetTextManager()->Load(L"interface/MapTexts.xml");
        // Route 1 keeps the bonus location K unavailable, and with the tutorial off no hint
        // catches the clicks. Tests that need something else change the profile before they open
        // the map.
        mCurrentProfile.StoryRoute = 1;
        mCurrentProfile.ShowTutorial = 0;
        mCurrentProfile.MapLocations = {L"A", L"B", L"C", L"Hid", L"Hid2", L"K", L"One", L"East", L"West"};
        mCurrentProfile.MapLocation = L"A";
    }
    // The tutorial test points this global at a CHintMenu on its own stack, so it must not outlive
    // that test.
    ~MapTest() override { mHintMenu = nullptr; }

    CMap& Load(const wchar_t* file = L"interface/Map.xml")
    {
        map = std::make_unique<CMap>(&s.core, nullptr);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_GE(map->Load(file, 9, nullptr), 0) << s.log.Text();
        return *map;
    }
    int Index(const wchar_t* name) const
    {
        for (int i = 0; i < map->GetLocationCount(); ++i)
            if (map->GetLocation(i).name == name)
                return i;
        return -1;
    }
    // The name has to be on the map: a miss would pass -1 on to GetLocation.
    const SMapLocation& At(const wchar_t* name) const { return map->GetLocation(Index(name)); }
    // Opens the map and lets it fade in.
    void OpenShown()
    {
        map->Open(&episode);
        // Fade answers nonzero in the step that ends it. Twenty steps make one second, well over
        // the quarter second needed, so a fade that never ends fails the check below instead of
        // hanging.
        for (int i = 0; i < 20 && !map->Fade(0.05f); ++i)
            Idle();
        ASSERT_EQ(map->GetFadeState(), 0);
    }
    // One frame of 0.05 s: with a click at (x, z), or the cursor only moved there.
    int ClickAt(float x, float z)
    {
        Click(x, z);
        return map->Update(0.05f, &s.cursor);
    }
    // Tests pass a shorter dt where a whole 0.05 s frame would be too coarse.
    int HoverAt(float x, float z, float dt = 0.05f)
    {
        s.MoveTo(x, z);
        Idle();
        return map->Update(dt, &s.cursor);
    }
    // Looks through everything played since gMenuSounds was last cleared, so a test clears the
    // list before the part it asks about.
    bool Played(const wchar_t* sound) const
    {
        return std::find(gMenuSounds.begin(), gMenuSounds.end(), sound) != gMenuSounds.end();
    }
    // Fades out and runs what the click left, as the episode does.
    int FinishClosing()
    {
        // At most two seconds, four times the length of the fade-out.
        for (int i = 0; i < 40 && !map->Fade(0.05f); ++i)
        {
        }
        return map->RunPendingAction();
    }

    std::unique_ptr<CMap> map;
    CMapEpisod episode;
};

// Places of the fixture's areas (tools/make_interface_fixtures.py).
constexpr float kA[] = {-90, 0}, kB[] = {-50, 0}, kC[] = {-10, 0}, kOne[] = {30, 0}, kK[] = {70, 0};
// Each pair holds x and then z, in the order ClickAt and HoverAt take them.
constexpr float kBackZone[] = {0, -85}, kSwitch[] = {100, -85}, kClose[] = {-80, 60};

TEST_F(MapTest, ReadsItsLocationsWithTheirModelsAndNames)
{
    Load();
    EXPECT_EQ(map->GetLocationCount(), 13) << "the nameless one is left out";
    EXPECT_NE(s.log.Text().find("without a name"), std::string::npos);
    const SMapLocation& a = At(L"A");
    EXPECT_EQ(a.displayName, L"ALPHA");
    EXPECT_EQ(a.openAction, L"to_A");
    EXPECT_EQ(a.levelPath, L"Data\\Level\\A.xml");
    ASSERT_NE(a.hitModel, nullptr);
    EXPECT_FLOAT_EQ(a.hitModel->GetPosition3D().x, kA[0]);
    EXPECT_NE(a.vizModel, nullptr);
    ASSERT_EQ(At(L"B").neighbours.size(), 2u) << "a Level matched without regard to case";
    EXPECT_EQ(At(L"B").neighbours[1].portal, L"exit_BC");
    // K is a bonus location, and its area must be found although it is not in the same file as
    // those of the others.
    ASSERT_NE(At(L"K").hitModel, nullptr) << "a bonus location's area comes from the bonus file";
    EXPECT_EQ(At(L"K").bonus, 1);
    // A scene that is not drawn gets neither an area nor a display name. Its ParentBack links it
    // to the location above it.
    const SMapLocation& hidden = At(L"Hid2");
    EXPECT_EQ(hidden.inMap, 0);
    EXPECT_EQ(hidden.parentBack, L"Hid");
    EXPECT_EQ(hidden.hitModel, nullptr);
    EXPECT_TRUE(hidden.displayName.empty());
}

TEST_F(MapTest, FlagsFollowTheProfileTheGameModeAndTheScenesUnderALocation)
{
    Load();
    // One is left out here, which is what its visited flag of 0 below relies on.
    mCurrentProfile.MapLocations = {L"A", L"B", L"C", L"Hid", L"Hid2", L"K"};
    episode.Add(L"Hid2", 1, false, 1);
    const struct
    {
        int mode;
        bool bonusAvailable;
    } modes[] = {{0, false}, {1, false}, {-1, false}, {2, true}};
    // Only mode 2 opens the bonus location, and it shuts the ordinary ones in exchange; 0, 1 and
    // -1 all count as the main story.
    for (const auto& m : modes)
    {
        SCOPED_TRACE(m.mode);
        mCurrentProfile.StoryRoute = m.mode;
        map->ComputeLocationFlags(&episode);
        EXPECT_EQ(At(L"K").available, m.bonusAvailable ? 1 : 0);
        EXPECT_EQ(At(L"A").available, m.bonusAvailable ? 0 : 1);
        EXPECT_EQ(At(L"A").visited, 1);
        EXPECT_EQ(At(L"One").visited, 0);
        // No scene of the episode is current, so this comes from MapLocation in the profile.
        EXPECT_EQ(At(L"A").current, 1);
        EXPECT_EQ(At(L"Hid2").hasMorphs, 1);
        // Hid2 hangs under Hid, Hid under C: the work lights C up, and nothing else.
        EXPECT_EQ(At(L"C").hasActions, 1);
        EXPECT_EQ(At(L"Hid").hasActions, 1);
        EXPECT_EQ(At(L"A").hasActions, 0);
        EXPECT_EQ(At(L"B").hasActions, 0);
    }
    // No work anywhere: the current location has some.
    episode.scenes.back()->work = 0;
    // With no work left the flag falls back to the current location, so something on the map is
    // always marked.
    map->ComputeLocationFlags(&episode);
    EXPECT_EQ(At(L"A").hasActions, 1);
    EXPECT_EQ(At(L"C").hasActions, 0);
    // Work in a scene of a location never visited does not count.
    mCurrentProfile.MapLocations = {L"A", L"B", L"C", L"Hid"};
    // Hid2 has work again but is no longer among the visited names. Its work does not climb to C,
    // and the fallback marks A as if there were none.
    episode.scenes.back()->work = 1;
    map->ComputeLocationFlags(&episode);
    EXPECT_EQ(At(L"C").hasActions, 0);
    EXPECT_EQ(At(L"A").hasActions, 1);
}

// A scene that is not drawn is followed up its ParentBack links until a drawn location is reached:
// Hid2 leads to Hid and then to C. When the links give no drawn location, the previous one stays.
TEST_F(MapTest, TheCurrentLocationIsTheSceneOrTheDrawnLocationThatStandsForIt)
{
    Load();
    const struct
    {
        const wchar_t* scene;
        const wchar_t* location; // expected; the previous "A" when the scene gives none
        const char* logged;
    } cases[] = {
        {L"Data\\Level\\B.xml", L"B", nullptr},
        {L"Data\\Level\\Hid2.xml", L"C", nullptr},
        {L"Data\\Level\\Unknown.xml", L"A", nullptr},
        {L"Data\\Level\\Loop1.xml", L"A", "runs in a circle"},
        {L"Data\\Level\\Self.xml", L"A", "runs in a circle"},
        {L"Data\\Level\\Orphan.xml", L"A", "is not on the map"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << qelcore::WideToUtf8(c.scene));
        // Set anew each time, so a case that should keep the previous location cannot pass on what
        // the case before it left.
        mCurrentProfile.MapLocation = L"A";
        // The log grows through all the cases, and Loop1 and Self write the same message, so only
        // the increase is checked.
        const std::size_t before = c.logged ? s.log.Count(c.logged) : 0;
        map->SetCurrentLocation(c.scene);
        EXPECT_EQ(map->GetCurrentLocation(), c.location);
        if (c.logged)
        {
            EXPECT_EQ(s.log.Count(c.logged), before + 1) << s.log.Text();
        }
    }
}

TEST_F(MapTest, AClickTravelsToAVisitedLocationOnceTheMapHasFadedOut)
{
    Load();
    // The value in closes is both the expected result of Update and the sign that the fade-out has
    // begun. The action is a separate matter: the current location, the way back and the close
    // button close the map without one.
    const struct
    {
        const char* what;
        const float* at;
        int closes;
        const wchar_t* action; // run after the fade; null: none
    } cases[] = {
        {"another location", kB, 1, L"a_open_back_to_B"},
        {"the current location", kA, 1, nullptr},
        {"a one-character open action", kOne, 0, nullptr},
        {"an unvisited location", kC, 0, nullptr},
        {"a location of the other chapter", kK, 0, nullptr},
        {"the way back", kBackZone, 1, nullptr},
        {"the close button", kClose, 1, nullptr},
    };
    // C is left out to be the unvisited one. K is visited, so only the route in the profile keeps
    // it from being entered.
    mCurrentProfile.MapLocations = {L"A", L"B", L"K", L"One"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        episode.runs.clear();
        // Cleared before opening, because the opening sound is checked too.
        gMenuSounds.clear();
        OpenShown();
        EXPECT_TRUE(Played(L"I_Perehod_na_kartu"));
        EXPECT_EQ(ClickAt(c.at[0], c.at[1]), c.closes);
        EXPECT_EQ(map->GetFadeState(), c.closes ? -1 : 0);
        if (!c.closes)
        {
            // The click left the map open, so it is closed by hand. This also shows that the
            // refused click left no action behind.
            map->Close();
            EXPECT_EQ(FinishClosing(), 0);
            EXPECT_TRUE(episode.runs.empty());
            continue;
        }
        EXPECT_TRUE(Played(L"I_Zakrytie_karty"));
        EXPECT_EQ(Played(L"I_Perehod_na_bek"), c.action != nullptr);
        // The action waits for the end of the fade: RunPendingAction gives 1 when it ran one and 0
        // when there was none.
        EXPECT_EQ(FinishClosing(), c.action ? 1 : 0);
        EXPECT_EQ(episode.runs, c.action ? std::vector<std::wstring>{c.action} : std::vector<std::wstring>{});
        EXPECT_EQ(map->RunPendingAction(), 0) << "the action runs once";
    }
}

TEST_F(MapTest, HoverGlowsOnlyOverLocationsThatCanBeVisitedAndSoundsOncePerHover)
{
    Load();
    mCurrentProfile.MapLocations = {L"A", L"B", L"K", L"One"};
    OpenShown();
    // One glows although a click on it does not travel: hovering asks only for a visited location
    // of the current route, not for a usable open action.
    const struct
    {
        const float* at;
        const wchar_t* location; // hovered; null: none
    } cases[] = {{kB, L"B"}, {kOne, L"One"}, {kC, nullptr}, {kK, nullptr}};
    for (const auto& c : cases)
    {
        HoverAt(c.at[0], c.at[1]);
        EXPECT_EQ(map->GetHoverIndex(), c.location ? Index(c.location) : -1);
    }
    // The glow starts at -1 and rises at 5 a second: the sound comes at 0.2 s, once.
    OpenShown();
    // Reopening has set the glow back to -1 after the hovers above. The list is cleared after it
    // so that only sounds of the hover count.
    gMenuSounds.clear();
    int frame = 0;
    for (; frame < 10 && !Played(L"I_Poyavlenie_hinta_D"); ++frame)
        HoverAt(kOne[0], kOne[1]);
    // Each frame adds 0.05 * 5 = 0.25, so the glow goes -0.75, -0.5, -0.25 and reaches 0 in the
    // fourth frame, where the sound plays.
    EXPECT_EQ(frame, 4);
    for (int i = 0; i < 10; ++i)
        HoverAt(kOne[0], kOne[1]);
    EXPECT_EQ(std::count(gMenuSounds.begin(), gMenuSounds.end(), L"I_Poyavlenie_hinta_D"), 1);
    // Ten more frames would bring it to 2.5, but it stops at 1.01.
    EXPECT_FLOAT_EQ(At(L"One").glow, 1.01f);
    HoverAt(kC[0], kC[1]);
    // One frame away takes off 0.5, so the glow falls twice as fast as it rises.
    EXPECT_FLOAT_EQ(At(L"One").glow, 0.51f);
}

TEST_F(MapTest, TheTutorialHintHoldsClicksBackUntilAReleaseClosesIt)
{
    CHintMenu hints(&s.core);
    ASSERT_TRUE(hints.Load(L"interface/MapHints.xml")) << s.log.Text();
    mHintMenu = &hints;
    Load();
    mCurrentProfile.ShowTutorial = 1;
    // ShowTutorial is on, so only the completed story can hold the hint back in this first
    // opening.
    mCurrentProfile.StoryCompletions = 1;
    OpenShown();
    EXPECT_EQ(hints.IsShown(), 0) << "not once the main story has been completed";
    mCurrentProfile.StoryCompletions = 0;
    OpenShown();
    EXPECT_EQ(mCurrentProfile.MapHintState, 2);
    ASSERT_EQ(hints.GetSelectedName(), L"HintMap2");
    EXPECT_EQ(ClickAt(kB[0], kB[1]), 0) << "the click that closes the hint does not travel";
    EXPECT_EQ(hints.IsShown(), 0);
    EXPECT_TRUE(map->GetPendingAction().empty());
    // The next click works normally again, which shows that the hint held back just the one that
    // closed it.
    EXPECT_EQ(ClickAt(kBackZone[0], kBackZone[1]), 1);
    FinishClosing();
    OpenShown();
    EXPECT_EQ(hints.IsShown(), 0) << "shown once";
}

TEST_F(MapTest, TheSwitchOfTheChapterFlipsShowingTheWork)
{
    Load();
    // Both routes have a switch at the same place, and both flip the one field MapSwitch1 between
    // 0 and 1. The click returns 0, as the map stays open.
    for (int mode : {1, 2})
    {
        SCOPED_TRACE(mode);
        mCurrentProfile.StoryRoute = mode;
        OpenShown();
        const int before = mCurrentProfile.MapSwitch1;
        EXPECT_EQ(ClickAt(kSwitch[0], kSwitch[1]), 0);
        EXPECT_EQ(mCurrentProfile.MapSwitch1, 1 - before);
    }
}

TEST_F(MapTest, FadesInInAQuarterSecondAndOutInHalfASecondAnsweringOnceEach)
{
    Load();
    const auto stepsUntilDone = [&]
    {
        // Counting starts at 1 so that the step which ends the fade is included; the limit of 200
        // stops a fade that never ends.
        int n = 1;
        while (n < 200 && !map->Fade(0.01f))
            ++n;
        return n;
    };
    map->Open(&episode);
    EXPECT_EQ(map->GetFadeState(), 1);
    // A quarter second in steps of 0.01 is 25 steps. The tolerance of one allows for rounding in
    // the added floats.
    EXPECT_NEAR(stepsUntilDone(), 26, 1);
    EXPECT_FLOAT_EQ(map->GetAlphaValue(), 1.0f);
    // The end is reported once; a caller that keeps calling Fade gets 0 from then on.
    EXPECT_EQ(map->Fade(0.01f), 0);
    map->Close();
    EXPECT_NEAR(stepsUntilDone(), 51, 1);
    EXPECT_EQ(map->GetAlphaValue(), 0.0f);
    EXPECT_EQ(map->Fade(0.01f), 0);
    EXPECT_EQ(map->GetVisible(), 0);
    // Throws away the draws collected so far, so the check below sees only those of this Render.
    s.TakeDraws();
    map->Render();
    EXPECT_TRUE(s.TakeDraws().empty()) << "nothing drawn once faded out";
}

TEST_F(MapTest, TheNameTagStaysTwelveUnitsInsideTheEdges)
{
    Load();
    OpenShown();
    auto* tag = dynamic_cast<qelgame::CGUILabel*>(map->GetChild(L"LLocation"));
    ASSERT_NE(tag, nullptr);
    // The edges lie at 500 because the tag keeps 12 units clear of a half width of 512.
    const struct
    {
        float x, z;
        const wchar_t* text;
        float side; // +1 right edge at 500, -1 left edge at -500, 0 centred on the location
    } cases[] = {{0, -40, L"EASTERN EDGE", 1}, {0, -60, L"WESTERN EDGE", -1}, {kA[0], kA[1], L"ALPHA", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(qelcore::WideToUtf8(c.text));
        OpenShown();
        // Six frames raise the glow from -1 to 0.5, past the point where the hover shows.
        for (int i = 0; i < 6; ++i)
            HoverAt(c.x, c.z);
        map->Render();
        EXPECT_EQ(tag->GetText(), c.text);
        const float w = tag->GetTextLenght3D().x;
        // A zero width would make the edge checks below meaningless.
        ASSERT_GT(w, 0.0f);
        const qelmath::Vec3<float> p = tag->GetPosition3D();
        // The position is the middle of the tag, so half its width leads to either edge.
        if (c.side > 0)
            EXPECT_FLOAT_EQ(p.x + w / 2, 500.0f);
        else if (c.side < 0)
            EXPECT_FLOAT_EQ(p.x - w / 2, -500.0f);
        else
            EXPECT_FLOAT_EQ(p.x, kA[0]);
        EXPECT_FLOAT_EQ(p.z, c.z + 45.0f);
    }
}

TEST_F(MapTest, TheHintTargetIsTheRouteTargetsAreaUntilTheMapCloses)
{
    Load();
    mCurrentProfile.MapLocations = {L"A", L"B", L"C"};
    // From A the way to C leads through B, hence the exit toward B and a length of 1.
    episode.Add(L"C", 1);
    episode.Add(L"A", 0, true);
    EXPECT_EQ(map->FindRouteToActions(&episode), L"exit_AB");
    EXPECT_EQ(map->GetRouteLength(), 1);
    OpenShown();
    // The target comes from the search made before the map was opened, so opening must not drop
    // the route.
    map->SetHintTarget();
    EXPECT_EQ(map->GetHintTargetState(), 1);
    EXPECT_FLOAT_EQ(map->GetHintTargetPosition().x, kC[0]);
    // One short frame is enough to take the state from 1 to 2; the cursor is only parked there.
    HoverAt(100, 90, 0.02f);
    EXPECT_EQ(map->GetHintTargetState(), 2);
    map->Close();
    EXPECT_EQ(map->GetHintTargetState(), 0);
}

TEST_F(MapTest, AMalformedFileIsLoggedAndTheMapStaysHarmless)
{
    // Created here rather than through the Load helper, which expects success.
    map = std::make_unique<CMap>(&s.core, nullptr);
    EXPECT_LT(map->Load(L"interface/MapMalformed.xml", 9, nullptr), 0);
    EXPECT_NE(s.log.Text().find("MapMalformed"), std::string::npos) << s.log.Text();
    EXPECT_EQ(map->GetLocationCount(), 0);
    // Work and a current scene are there, so the empty route below is due to the map having no
    // locations.
    episode.Add(L"A", 1, true);
    map->SetCurrentLocation(L"Data\\Level\\A.xml");
    EXPECT_EQ(map->FindRouteToActions(&episode), L"");
    OpenShown();
    EXPECT_EQ(ClickAt(kA[0], kA[1]), 0);
    map->Render();
    map->Close();
    EXPECT_EQ(FinishClosing(), 0);
}
} // namespace

// The sample game's map: every room is on it, each drawn one with its area and name, the two rooms
// lead to each other and the bonus chapter's levels form a chain past the hall.
TEST(SampleMapTest, HoldsEveryRoomOfTheStoryAndLoadsWithoutComplaint)
{
    // Opened before the core starts, so the counts of errors and warnings cover the start-up as
    // well as the map.
    merrow::test::CLogCapture log;
    merrow::test::TempDir user;
    qelgame::CGameCore core(merrow::test::HeadlessCoreOptions());
    merrow::test::StartShellOn(core, std::filesystem::path(MERROW_SOURCE_DIR) / "data" / "sample",
                               user.Path());
    ASSERT_TRUE(LoadEmitters(L"Data\\Particles\\Emiters.xml"));
    CMap map(&core, nullptr);
    ASSERT_GE(map.Load(L"Data\\Interface\\Map.xml", 9, nullptr), 0) << log.Text();
    EXPECT_EQ(log.Count("Error"), 0u) << log.Text();
    EXPECT_EQ(log.Count("Warning"), 0u) << log.Text();
    const struct
    {
        const wchar_t* room;
        int drawn, bonus;
    } rooms[] = {{L"Back_1", 1, 0},      {L"Back_2", 1, 0},  {L"Back_2_Hog", 0, 0}, {L"Back_10", 1, 1},
                 {L"Back_10_Hog", 0, 1}, {L"Back_19", 1, 1}, {L"Back_34", 1, 1},    {L"Back_6", 1, 1}};
    // The loop uses one index for both lists, so a different count must end the test here.
    ASSERT_EQ(map.GetLocationCount(), static_cast<int>(std::size(rooms)));
    for (int i = 0; i < map.GetLocationCount(); ++i)
    {
        const SMapLocation& l = map.GetLocation(i);
        SCOPED_TRACE(qelcore::WideToUtf8(l.name));
        EXPECT_EQ(l.name, rooms[i].room);
        EXPECT_EQ(l.inMap, rooms[i].drawn);
        EXPECT_EQ(l.bonus, rooms[i].bonus);
        EXPECT_EQ(l.hitModel != nullptr, rooms[i].drawn != 0);
        // A display name equal to the internal name counts as missing. Rooms that are not drawn
        // must have no proper name.
        EXPECT_EQ(!l.displayName.empty() && l.displayName != l.name, rooms[i].drawn != 0);
    }
    mCurrentProfile.MapLocations = {L"Back_1", L"Back_2", L"Back_2_Hog"};
    map.SetCurrentLocation(L"Data\\Level\\Back_2_Hog.xml");
    EXPECT_EQ(mCurrentProfile.MapLocation, L"Back_2");
    CMapEpisod episode;
    // The work is in a scene that is not drawn, so the route has to lead to Back_2, its parent.
    episode.Add(L"Back_2_Hog", 1);
    episode.Add(L"Back_1", 0, true);
    EXPECT_EQ(map.FindRouteToActions(&episode), L"S_B1_arrow_Back_2");
    // The roles are swapped to test the way back: the first scene loses its work, Back_1 gets some
    // and Back_2 becomes current.
    episode.scenes[0]->work = 0;
    episode.Add(L"Back_1", 1);
    episode.SetCurrent(&episode.Add(L"Back_2", 0));
    EXPECT_EQ(map.FindRouteToActions(&episode), L"S_B2_arrow_Back_1");

    // The bonus chain past the hall: from its far end the observatory's work is two ways off (through
    // the cellar), nearer than the hall's.
    mCurrentProfile.StoryRoute = 2;
    mCurrentProfile.MapLocations = {L"Back_10", L"Back_19", L"Back_34", L"Back_6"};
    CMapEpisod bonus;
    bonus.Add(L"Back_10", 1);
    bonus.Add(L"Back_19", 1);
    bonus.Add(L"Back_34", 0);
    bonus.Add(L"Back_6", 0, true);
    // Back_34 has no work and is only passed through: Back_6 to Back_34 is the exit returned, and
    // the one hop on to Back_19 makes the length 1.
    EXPECT_EQ(map.FindRouteToActions(&bonus), L"S_B6_arrow_Back_34");
    EXPECT_EQ(map.GetRouteLength(), 1);
    const int target = map.GetRouteTargetIndex();
    // Without a target this compares an empty name and fails, instead of asking for location -1.
    EXPECT_EQ(target >= 0 ? map.GetLocation(target).name : L"", L"Back_19");
    // The map's destructor runs only at the end of the scope, after the shell has been shut down,
    // so its contents are released by hand first.
    map.Release(0);
    merrow::test::EndShellStartUp();
    // There is no fixture here to reset the global profile for the tests that follow.
    mCurrentProfile = CUserProfile{};
}
