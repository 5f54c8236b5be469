// The piano lock: the tune played to its win, a wrong key and a wrong seventh key, the keys
// springing back, presses before the tune is known, the self-playing skip, what the hook draws,
// queries, and returns.
#include "src/puzzles/Region_45_1.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

using merrow::test::Name;

std::wstring KeySound(int key)
{
    return L"45_Nazhimaem_klavishu_" + std::to_wstring(key + 1);
}

class PianoLock : public merrow::test::PuzzleFixture
{
protected:
    PianoLock()
    {
        std::vector<SPiece> pieces = {{"S_BlackStat", "", -480, -360}};
        for (int n = 1; n <= 7; ++n)
            pieces.push_back({Name("S_Klavisha_%.2d", n + 2), Name("T_Klavisha_%.2d", n),
                              -350.0f + 100.0f * static_cast<float>(n), 0.0f});
        WriteScene("Regions", "Back_45_reg_1", pieces);
    }
    void Open(int note, int notWon)
    {
        if (note)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_zapiska_mg_b45", note);
        if (notWon)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_dont_win_game_b45r1", notWon);
        piano = &PuzzleFixture::Open<CRegion_45_1>("Regions", "Back_45_reg_1.xml");
        Start();
    }
    void Run(const wchar_t* action) { piano->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // A key pressed, then 0.35 s until the next one (the key has sprung back by then).
    void Play(int key)
    {
        ClickOn(Name("T_Klavisha_%.2d", key + 1));
        Wait(0.35f - 2.0f / 60.0f);
    }
    void PlayTune(std::size_t count = CRegion_45_1::kKeys)
    {
        for (std::size_t i = 0; i < count; ++i)
            Play(CRegion_45_1::kCode[i]);
    }
    std::vector<std::string> Keys()
    {
        std::vector<std::string> drawn = Drawn(Draw());
        drawn.erase(drawn.begin());
        return drawn;
    }

    merrow::test::TObserved<CRegion_45_1>* piano = nullptr;
};
} // namespace

TEST_F(PianoLock, TheTuneWinsOnce)
{
    Open(1, 1);
    PlayTune(6);
    EXPECT_EQ(piano->Code().Entered().size(), 6u);
    ClickOn(Name("T_Klavisha_%.2d", CRegion_45_1::kCode[6] + 1));
    Wait(0.25f);
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 0);
    Wait(0.1f);
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 1);
    EXPECT_EQ(piano->IsPlaying(), 0);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(SoundCount(KeySound(k)),
                  std::count(CRegion_45_1::kCode.begin(), CRegion_45_1::kCode.end(), k))
            << k;
    EXPECT_EQ(piano->Ran(L"B45_R1_put_text"), 0);
    // Dead afterwards: no key is drawn, nothing reacts.
    const std::size_t heard = sounds.size();
    PlayTune();
    Wait(1.0f);
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 1);
    EXPECT_TRUE(Keys().empty());
}

TEST_F(PianoLock, AWrongKeyResetsTheRowAndAWrongSeventhKeyDoesNotWin)
{
    Open(1, 1);
    PlayTune(3);
    Play(CRegion_45_1::kCode[3] == 1 ? 3 : 1);
    EXPECT_TRUE(piano->Code().IsResetting());
    Wait(0.2f);
    EXPECT_TRUE(piano->Code().Entered().empty());
    EXPECT_EQ(SoundCount(L"30_Knopki_sbrosilis"), 0);

    // Six right keys and a wrong seventh: the row resets and there is no win.
    PlayTune(6);
    const int wrong = CRegion_45_1::kCode[6] == 0 ? 1 : 0;
    Play(wrong);
    EXPECT_TRUE(piano->Code().IsResetting());
    Wait(1.0f);
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 0);
    EXPECT_EQ(piano->IsPlaying(), 1);

    // While the win is pending a further key is not taken.
    PlayTune(6);
    ClickOn(Name("T_Klavisha_%.2d", CRegion_45_1::kCode[6] + 1));
    const int before = SoundCount(KeySound(wrong));
    ClickOn(Name("T_Klavisha_%.2d", wrong + 1));
    EXPECT_EQ(SoundCount(KeySound(wrong)), before);
    Wait(0.4f);
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 1);
}

TEST_F(PianoLock, KeysSpringBackAndAreNotDrawnWhileDown)
{
    Open(1, 1);
    EXPECT_EQ(Keys().size(), 7u);
    const int key = CRegion_45_1::kCode[0];
    ClickOn(Name("T_Klavisha_%.2d", key + 1));
    EXPECT_TRUE(piano->IsDown(key));
    const std::vector<std::string> drawn = Keys();
    EXPECT_EQ(drawn.size(), 6u);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), Name("S_Klavisha_%.2d", key + 3)), 0);
    // Drawn from the seventh key down.
    EXPECT_EQ(drawn.front(), "S_Klavisha_09");
    Wait(0.3f);
    EXPECT_FALSE(piano->IsDown(key));
    EXPECT_EQ(Keys().size(), 7u);
}

TEST_F(PianoLock, BeforeTheNoteEveryPressRunsTheHint)
{
    Open(0, 0);
    EXPECT_EQ(piano->IsCodeKnown(), 0);
    for (int round = 1; round <= 3; ++round)
    {
        Play(CRegion_45_1::kCode[0]);
        Wait(0.2f);
        EXPECT_EQ(piano->Ran(L"B45_R1_put_text"), round);
        EXPECT_TRUE(piano->Code().Entered().empty());
    }
    PlayTune();
    Wait(1.0f);
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 0);
}

TEST_F(PianoLock, TheSkipPlaysTheTuneAndWinsOnce)
{
    Open(1, 1);
    Play(CRegion_45_1::kCode[0]);
    sounds.clear();
    Run(L"a_skip_buttons_b45_reg1");
    // Frames of 0.05 s: a new step of the tune each 0.3 s, its key down and the other six drawn up.
    std::vector<int> downs;
    for (int f = 0; f < 32; ++f)
    {
        Frame(0.05f);
        int down = -1;
        for (int k = 0; k < 7; ++k)
            if (piano->IsDown(k))
            {
                EXPECT_EQ(down, -1);
                down = k;
            }
        if (downs.empty() || downs.back() != down)
            downs.push_back(down);
        EXPECT_EQ(Keys().size(), 6u);
        EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 0) << f;
    }
    Frame(0.05f);
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 1);
    // The tune stops at 1.6 s: six of its steps sound.
    const std::vector<int> tune(CRegion_45_1::kCode.begin(), CRegion_45_1::kCode.begin() + 6);
    EXPECT_EQ(downs, tune);
    std::vector<std::wstring> expected;
    for (int k : tune)
        expected.push_back(KeySound(k));
    EXPECT_EQ(sounds, expected);
    EXPECT_EQ(piano->IsSkipping(), 0);
    Run(L"a_skip_buttons_b45_reg1");
    Wait(2.0f);
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 1);
}

TEST_F(PianoLock, QueriesChangeNothingAndReturnsRestart)
{
    Open(1, 1);
    PlayTune(3);
    for (const wchar_t* name : {L"a_back_start", L"a_run_minigame_b45_reg1", L"a_skip_buttons_b45_reg1"})
        EXPECT_EQ(piano->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(piano->Code().Entered().size(), 3u);
    EXPECT_EQ(piano->IsSkipping(), 0);
    LeaveAndReturn();
    EXPECT_TRUE(piano->Code().Entered().empty());
    PlayTune();
    EXPECT_EQ(piano->Ran(L"a_win_game_b45r1"), 1);

    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_dont_win_game_b45r1", 3);
    LeaveAndReturn();
    EXPECT_EQ(piano->IsPlaying(), 0);
    EXPECT_TRUE(Keys().empty());
    const std::size_t heard = sounds.size();
    PlayTune();
    EXPECT_EQ(sounds.size(), heard);
}

TEST_F(PianoLock, TheFactoryMakesThePianoForItsFile)
{
    auto region = std::unique_ptr<CBaseRegion>(CreateRegionByFile(L"BACK_45_reg_1.xml"));
    ASSERT_NE(dynamic_cast<CRegion_45_1*>(region.get()), nullptr);
}

namespace
{
using PianoLockSample = merrow::test::PuzzleFixture;
} // namespace

// The sample's own piano over the hall: its keys (60 apart) play the note's tune to the win.
TEST_F(PianoLockSample, TheSamplePianoOpensWithItsTune)
{
    UseSampleGame();
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_zapiska_mg_b45", 1);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_dont_win_game_b45r1", 1);
    auto& piano = Open<CRegion_45_1>("Regions", "Back_45_reg_1.xml");
    Start();
    for (int k : CRegion_45_1::kCode)
    {
        ClickAt(-180.0f + 60.0f * static_cast<float>(k) + 5.0f, -50.0f);
        Wait(0.35f);
    }
    EXPECT_EQ(piano.Ran(L"a_win_game_b45r1"), 1) << log.Text();
}
