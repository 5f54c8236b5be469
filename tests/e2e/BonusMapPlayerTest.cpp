// The automated player on the bonus chapter's map: the real executable on its own virtual X server,
// played with real mouse input. From the hall the observatory is seen (its telescope left), then by
// the scenes' own exits the cellar and the flooded hall at the chain's far end, where nothing is left
// to do; the panel's hint opens the map with its target on the observatory, the click on its place
// travels there, and the telescope is found.
#include "src/playerdata/SadanieState.h"
#include "tests/e2e/HallTour.h"

namespace
{
using namespace merrow::test;

constexpr SPlaque kObservatory{"Back_19", 13};
// The panel's hint button.
constexpr int kHint[] = {431, -331};
// The exits at the left edge of the effect levels (tools/make_sample_scenes.py: EFFECT_WAYS).
constexpr int kToCellar[] = {-460, 0};
constexpr int kToFloodedHall[] = {-460, -120};
// The observatory's telescope (tools/make_sample_scenes.py: EFFECT_ROOMS).
constexpr int kTelescope[] = {263, 103, 120, 60};
// On the bonus map (tools/make_sample_art.py: MAP_LOCATIONS): an empty stretch of its parchment, the
// observatory's place and the hall's upper half.
constexpr int kMapProbe[] = {0, 250, 200, 60};
constexpr int kMapObservatory[] = {330, 200, 160, 100};
constexpr int kMapHall[] = {0, 140, 240, 60};
const std::string kObservatoryMarker = "Start level Back_19.xml";

// The telescope's brass against the observatory's blue night.
bool IsBrass(SRgb c)
{
    return c.r > 120 && c.r > c.b + 40;
}

class BonusMapPlayerTest : public CHallTour
{
protected:
    void SetUp() override
    {
        CHallTour::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Casual (the hint charges in half a minute), and the map without its show-the-work markers,
        // so that what moves on it is the hint's.
        CUserProfile player;
        ASSERT_TRUE(ReadProfile(player));
        player.Difficulty = 1;
        player.MapSwitch1 = 0;
        SaveProfile(player);
    }

    // Along an exit of the scene: the next scene starts and settles.
    void Through(const int at[2], const std::string& scene)
    {
        const std::string marker = "Start level " + scene + ".xml";
        ASSERT_TRUE(ClickUntilLogged(at, marker, LogCount(marker) + 1)) << ReadAll(mUser / "log.html");
        Settle();
    }
};

TEST_F(BonusMapPlayerTest, TheHintFromTheChainsFarEndOpensTheMapOnTheWorkLeftAndTheClickTravelsThere)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());
    const int at[] = {kObservatory.X(), kObservatory.Z()};
    ASSERT_TRUE(ClickUntilLogged(at, kObservatoryMarker, 1)) << ReadAll(mUser / "log.html");
    Settle();
    EXPECT_TRUE(Probe("Back_19", kTelescope, IsBrass));
    Through(kToCellar, "Back_34");
    ASSERT_FALSE(HasFatalFailure());
    Through(kToFloodedHall, "Back_6");
    ASSERT_FALSE(HasFatalFailure());

    // The hint button shows once charged; until then a press does nothing.
    const auto mapShown = [&]
    {
        Click(kHint[0], kHint[1]);
        return WaitShown(kMapProbe[0], kMapProbe[1], kMapProbe[2] / 2, kMapProbe[3] / 2, IsLight, true, 2s);
    };
    ASSERT_TRUE(WaitFor(mapShown, 90s)) << "the hint does not open the map";
    // Faded in; the hint's sparkles gather on the observatory's place, the hall's stays still.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(Probe("Map", kMapProbe, IsLight));
    SShot before;
    ASSERT_TRUE(mX.Shot(before));
    EXPECT_TRUE(Moves(kMapObservatory, 0.01, 8s)) << "no hint target on the observatory";
    SShot after;
    ASSERT_TRUE(mX.Shot(after));
    EXPECT_LT(Difference(before, after, kMapHall), 0.01) << "the hint's target is on the hall";

    const int place[] = {kMapObservatory[0], kMapObservatory[1]};
    ASSERT_TRUE(ClickUntilLogged(place, kObservatoryMarker, 2)) << "the map's click does not travel there";
    Settle();
    const int telescope[] = {kTelescope[0], kTelescope[1]};
    EXPECT_TRUE(ClickUntilShown(telescope, kTelescope, IsBrass, false)) << "the telescope is not found";
    std::this_thread::sleep_for(1s);

    Quit();
    CUserProfile player;
    ASSERT_TRUE(ReadProfile(player));
    EXPECT_EQ(player.LogicInfo.GetSimpleState(L"find", L"B19_camera_move"), SADANIE_DONE);
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
