// The sample's tutorial in process, played by mouse: each message of the first room, its close-up and
// the second room's chart comes up where the story's scripts raise it, holds the player to its
// object, and goes with the input it asks for.
#include "src/interface/GamePanel.h"
#include "src/puzzles/Level_1.h"
#include "src/puzzles/Region_1_1.h"
#include "src/puzzles/Region_2_2.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
// Where the sample puts what the messages point at (tools/make_sample_scenes.py; an open close-up
// stands 50 units up the screen).
constexpr float kMan[] = {-215.0f, -30.0f};
constexpr float kDoor[] = {80.0f, -100.0f};
constexpr float kKey[] = {-260.0f, -250.0f};
constexpr float kVase[][2] = {{-420.0f, -120.0f}, {300.0f, 200.0f}, {60.0f, -180.0f}};
constexpr float kCupboard[] = {80.0f, -100.0f};
constexpr float kLatch[] = {-120.0f, 210.0f};
constexpr float kCase[] = {-70.0f, -10.0f};
constexpr float kCoin[] = {110.0f, -40.0f};
constexpr float kChart[] = {230.0f, -100.0f};
// The panel's hint, diary and map buttons, the diary's close button, the first slot of the item strip
// (raised by the pointer at the lower edge).
constexpr float kHintButton[] = {431.0f, -331.0f};
constexpr float kDiaryButton[] = {-452.0f, -331.0f};
constexpr float kDiaryClose[] = {380.0f, 230.0f};
constexpr float kMapButton[] = {-414.0f, -331.0f};
constexpr float kFirstSlot[] = {-246.0f, -340.0f};

class TutorialInStory : public merrow::test::StoryFixture
{
protected:
    TutorialInStory() : StoryFixture(Player()) {}
    static CUserProfile Player()
    {
        CUserProfile player = MainPlayer();
        player.Difficulty = 1;
        return player;
    }

    void Click(const float at[2], float seconds = 0.8f)
    {
        ClickAt(at[0], at[1]);
        Seconds(seconds);
    }
    // The message the scene holds up (empty when its hint window is not the scene's front event).
    template <class T> static std::wstring Up(T* scene)
    {
        if (!scene || scene->GetFrontEvent() != BACK_EVENT_HINT_WINDOW)
            return L"";
        return scene->GetHints().Message();
    }
    // Frames until the scene holds the message up (a message waits for its moment); the one it holds.
    template <class T> std::wstring WaitUp(T* scene, const wchar_t* message, float seconds = 5.0f)
    {
        for (float t = 0.0f; t < seconds && Up(scene) != message; t += 0.016f)
            Frame();
        return Up(scene);
    }
    static CRegion_1_1* CloseUp() { return dynamic_cast<CRegion_1_1*>(Level()->GetOpenRegion()); }
    static int State(const wchar_t* kind, const wchar_t* name)
    {
        return mCurrentProfile.LogicInfo.GetSimpleState(kind, name);
    }

    CLevel_1* PlayToTheFirstRoom()
    {
        StartAndPlay();
        if (HasFatalFailure() || !WaitForScene(L"Back_1.xml", 900))
            return nullptr;
        Seconds(1.0f);
        return dynamic_cast<CLevel_1*>(Level());
    }
    // The man, the door and the hint button, as the first visit asks for them.
    void FollowTheRoomsFirstMessages(CLevel_1& room)
    {
        EXPECT_EQ(Up(&room), L"HintDialog_Tutorial") << mLog.Text();
        Click(kKey);
        EXPECT_NE(State(L"find", L"Key"), 3) << "the key was taken past the man's message";
        Click(kMan);
        EXPECT_EQ(State(L"lupa", L"B1Man"), 3);
        EXPECT_EQ(Up(&room), L"HintDoor");
        Click(kDoor);
        EXPECT_EQ(Up(&room), L"HintHint");
        Click(kHintButton, 4.0f);
        EXPECT_EQ(Up(&room), L"");
    }
};

TEST_F(TutorialInStory, TheFirstRoomAndItsCloseUpTeachByTheirMessages)
{
    CLevel_1* room = PlayToTheFirstRoom();
    ASSERT_NE(room, nullptr) << mLog.Text();
    FollowTheRoomsFirstMessages(*room);
    ASSERT_FALSE(HasFatalFailure());

    // The whole vase points into the open cupboard once its letterbox moment is over, and nothing
    // else answers until it is entered.
    for (const auto& piece : kVase)
        Click(piece);
    EXPECT_EQ(WaitUp(room, L"HintRegion", 8.0f), L"HintRegion");
    Click(kKey);
    EXPECT_NE(State(L"find", L"Key"), 3);
    Click(kCupboard, 1.5f);
    CRegion_1_1* closeUp = CloseUp();
    ASSERT_NE(closeUp, nullptr) << mLog.Text();
    EXPECT_EQ(Up(room), L"");

    // The latch, then the key under it.
    EXPECT_EQ(Up(closeUp), L"HintKlik");
    Click(kCoin);
    EXPECT_NE(State(L"find", L"Coin"), 3) << "the coin was taken past the latch's message";
    Click(kLatch);
    EXPECT_EQ(State(L"mouse", L"B1Klatch"), 3);
    EXPECT_EQ(Up(closeUp), L"HintFind");
    Click(kLatch);
    EXPECT_EQ(State(L"find", L"B1KluchChemodana"), 3);
    // The diary's message waits for the diary's button; the key's messages come once it is closed.
    EXPECT_EQ(Up(closeUp), L"HintDnevnik");
    Click(kCoin);
    EXPECT_NE(State(L"find", L"Coin"), 3);
    Click(kDiaryButton, 1.5f);
    EXPECT_EQ(Episode()->GetMode(), EPISOD_MODE_DNEVNIK);
    Click(kDiaryClose, 1.5f);
    EXPECT_EQ(Episode()->GetMode(), EPISOD_MODE_PLAY);
    EXPECT_EQ(WaitUp(closeUp, L"HintKeyPanel"), L"HintKeyPanel");
    // The key taken from the panel, then used on the suitcase.
    MoveTo(kFirstSlot[0], -378.0f);
    Seconds(0.6f);
    Click(kFirstSlot);
    EXPECT_EQ(Up(closeUp), L"HintKeyPush");
    Click(kCase);
    EXPECT_EQ(State(L"push", L"B1KluchChemodana"), 3);
    EXPECT_EQ(Up(closeUp), L"");
    // Closed and opened again, it starts no message and keeps what is done; the coin ends it.
    Click(kRegionClose, 1.5f);
    ASSERT_EQ(Level()->GetOpenRegion(), nullptr);
    Click(kCupboard, 1.5f);
    closeUp = CloseUp();
    ASSERT_NE(closeUp, nullptr);
    EXPECT_EQ(Up(closeUp), L"");
    EXPECT_EQ(State(L"mouse", L"B1Klatch"), 3);
    Click(kCoin, 2.0f);
    EXPECT_EQ(Level()->GetOpenRegion(), nullptr);
    EXPECT_EQ(State(L"region", L"B1R1"), 3);
    EXPECT_EQ(AllComplaints(), "");
}

TEST_F(TutorialInStory, TheChartsCloseUpWaitsForTheMap)
{
    // The first room's messages off, so the way to the second room is free.
    StartAndPlay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForScene(L"Back_1.xml", 900)) << mLog.Text();
    mCurrentProfile.ShowTutorial = 0;
    Seconds(1.0f);
    Episode()->RunAction(L"a_open_back_Back_2", 0, nullptr, -1);
    ASSERT_TRUE(WaitForScene(L"Back_2.xml", 300)) << mLog.Text();
    // Past the first visit's dialog.
    Seconds(14.0f);
    mCurrentProfile.ShowTutorial = 1;
    Click(kChart, 1.5f);
    auto* chart = dynamic_cast<CRegion_2_2*>(Level()->GetOpenRegion());
    ASSERT_NE(chart, nullptr) << mLog.Text();
    EXPECT_EQ(Up(chart), L"HintMap");
    // Not even the frame's close button answers while it is up.
    Click(kRegionClose, 1.0f);
    EXPECT_EQ(Level()->GetOpenRegion(), chart);
    Click(kMapButton, 1.5f);
    EXPECT_EQ(Episode()->GetMode(), EPISOD_MODE_MAP);
    EXPECT_EQ(Up(chart), L"");
    Click(kMapButton, 1.5f);
    EXPECT_EQ(Episode()->GetMode(), EPISOD_MODE_PLAY);
    // Done, it closes by itself once play is back.
    for (int i = 0; i < 300 && Level()->GetOpenRegion(); ++i)
        Frame();
    EXPECT_EQ(Level()->GetOpenRegion(), nullptr) << "the chart's close-up stays after the map";
    EXPECT_EQ(State(L"region", L"Chart"), 3);
    EXPECT_EQ(AllComplaints(), "");
}
} // namespace
