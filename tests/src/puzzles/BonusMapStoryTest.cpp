// The bonus chapter's map in process: the hall opens it, the effect levels past the hall go on it as
// they are seen, and the panel's hint sends the player toward the nearest level with work: by the
// exit when it is next door, by the map when it lies further on, whose click on its place goes there.
#include "src/interface/Map.h"
#include "src/playerdata/SadanieState.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <cmath>
#include <vector>

namespace
{
// The panel's hint button; the places on the bonus map (tools/make_sample_art.py: MAP_LOCATIONS).
constexpr float kHint[] = {431.0f, -331.0f};
constexpr float kMapObservatory[] = {330.0f, 200.0f};

class BonusMapInStory : public merrow::test::StoryFixture
{
protected:
    BonusMapInStory() : StoryFixture(Player()) {}
    // Past the main story, so the map's first opening shows no tutorial message.
    static CUserProfile Player()
    {
        CUserProfile player = BonusPlayer();
        player.StoryCompletions = 1;
        return player;
    }
    // Along the scene's exit at the left edge (tools/make_sample_scenes.py: EFFECT_WAYS).
    void Through(float z, const wchar_t* scene)
    {
        ClickAt(-460.0f, z);
        ASSERT_TRUE(WaitForScene(scene)) << mLog.Text();
        Seconds(0.5f);
    }
    // The hint button pressed once charged.
    void PressHint()
    {
        mCurrentProfile.HintTimer = 100.0f;
        Seconds(0.2f);
        ClickAt(kHint[0], kHint[1]);
    }
};
} // namespace

TEST_F(BonusMapInStory, TheHintSendsThePlayerByTheMapOnceTheWorkIsMoreThanAWayOff)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mCurrentProfile.MapOpened, 1) << "the hall opens the chapter's map";
    ASSERT_NE(EnterByPlaque<CBaseLevel>(13, L"Back_19.xml"), nullptr) << mLog.Text();
    // The glide in from the telescope.
    Seconds(2.5f);
    Through(0.0f, L"Back_34.xml");
    ASSERT_FALSE(HasFatalFailure());

    // The observatory's telescope is next door: the hint points at the exit, the map stays shut.
    PressHint();
    Seconds(1.0f);
    EXPECT_EQ(mMap->FindRouteToActions(Episode()), L"S_B34_arrow_Back_19");
    EXPECT_EQ(mMap->GetRouteLength(), 0);
    EXPECT_LT(mMap->GetAlphaValue(), 0.01f) << "the map opened for a neighbour";

    Through(-120.0f, L"Back_6.xml");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::wstring> seen{L"Back_10", L"Back_19", L"Back_34", L"Back_6"};
    EXPECT_EQ(mCurrentProfile.MapLocations, seen);

    // Two ways off (the cellar between has none): the map opens with the target on the observatory.
    PressHint();
    Seconds(1.0f);
    EXPECT_GT(mMap->GetAlphaValue(), 0.9f) << "the map is not shown";
    ASSERT_GE(mMap->GetRouteTargetIndex(), 0);
    EXPECT_EQ(mMap->GetLocation(mMap->GetRouteTargetIndex()).name, L"Back_19");
    EXPECT_EQ(mMap->GetRouteLength(), 1);
    EXPECT_EQ(mMap->GetHintTargetState(), 2);
    EXPECT_LT(std::abs(mMap->GetHintTargetPosition().x - kMapObservatory[0]), 1.0f);
    EXPECT_LT(std::abs(mMap->GetHintTargetPosition().z - kMapObservatory[1]), 1.0f);

    ClickAt(kMapObservatory[0], kMapObservatory[1]);
    ASSERT_TRUE(WaitForScene(L"Back_19.xml")) << "the map's click does not travel there";
    Seconds(2.5f);
    EXPECT_EQ(Task(L"B19_camera_move"), SADANIE_OPEN);
    ClickAt(263.0f, 103.0f);
    Seconds(1.0f);
    EXPECT_EQ(Task(L"B19_camera_move"), SADANIE_DONE) << "the telescope is not found";
    EXPECT_EQ(AllComplaints(), "");
}
