// The note sliders in the sample story, in process: the bonus chapter's hall opens them by its plaque,
// they are played by mouse to the win, and the win returns to the hall.
#include "src/interface/GamePanel.h"
#include "src/puzzles/Level_2_MG.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
// A player in the bonus chapter, as the play window's bonus button leaves the profile.
class NoteSlidersInStory : public merrow::test::StoryFixture
{
protected:
    NoteSlidersInStory() : StoryFixture(BonusPlayer()) {}
};

float LevelZ(int level)
{
    return CLevel_2_MG::kLevelZ[static_cast<std::size_t>(level - 1)];
}
} // namespace

// The hall's plaque opens the note sliders; the coins are dragged by mouse (each first pushed past
// the top of its string), the lever plays them, and the win brings the player back to the hall.
TEST_F(NoteSlidersInStory, ThePlaqueOpensThemAndTheWinReturnsToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    ClickAt(-450.0f, 340.0f);
    WaitForScene(L"Back_2_MG.xml");
    ASSERT_TRUE(Plays(L"Back_2_MG.xml")) << mLog.Text();
    auto* sliders = dynamic_cast<CLevel_2_MG*>(Level());
    ASSERT_NE(sliders, nullptr);
    for (int i = 0; i < 60; ++i)
        Frame();
    for (int i = 0; i < CLevel_2_MG::kNotes; ++i)
    {
        const float x = -250.0f + 100.0f * static_cast<float>(i);
        MoveTo(x, sliders->NoteZ(i));
        Button(SDL_MOUSEBUTTONDOWN);
        EXPECT_EQ(sliders->Dragged(), i);
        MoveTo(x + 40.0f, 120.0f);
        MoveTo(x, LevelZ(CLevel_2_MG::kGoalLevels[static_cast<std::size_t>(i)]));
        Button(SDL_MOUSEBUTTONUP);
        for (int f = 0; f < 30; ++f)
            Frame();
        EXPECT_EQ(sliders->NoteZ(i), LevelZ(CLevel_2_MG::kGoalLevels[static_cast<std::size_t>(i)])) << i;
    }
    ClickAt(420.0f, -60.0f);
    WaitForScene(L"Back_10.xml");
    EXPECT_TRUE(Plays(L"Back_10.xml")) << mLog.Text();
    const auto& won = mCurrentProfile.CompletedMiniGames;
    EXPECT_EQ(std::count(won.begin(), won.end(), L"B2_MG"), 1);

    const char* const standIns[] = {"error: Load object CSimpleFrameAnim name = S_B1_clock",
                                    "error: Load object anim 3d name = S_B2_bird"};
    std::string complaints;
    for (const std::string& c : merrow::test::Complaints(mLog.Text()))
        if (std::none_of(std::begin(standIns), std::end(standIns),
                         [&](const char* s) { return c.rfind(s, 0) == 0; }))
            complaints += "\n  " + c;
    EXPECT_TRUE(complaints.empty()) << complaints;
}
