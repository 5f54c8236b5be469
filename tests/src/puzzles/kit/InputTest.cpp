// Input on a written scene: scene buttons bound by entry names (press, release, hover claim, missing
// parts), the pick at the cursor with warps, the right button, and sounds asked every frame heard
// once.
#include "src/puzzles/kit/PuzzleButton.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/puzzles/kit/SoundOnce.h"
#include "src/scenes/BaseRegion.h"
#include "tests/src/puzzles/PuzzleFixture.h"

namespace
{
class CButtonsRegion : public CBaseRegion
{
public:
    CButtonsRegion() : CBaseRegion(mGameCore) {}
    void UpdateScene(float dt, qelgame::CMouseCursor* cursor) override
    {
        CButton::ResetHover();
        CPuzzleInput input(cursor);
        for (int i = 0; i < 3; ++i)
        {
            keys[i].Update(*this, dt, cursor);
            if (keys[i].IsPressed())
                log += "P" + std::to_string(i);
            if (keys[i].IsReleased())
                log += "R" + std::to_string(i);
        }
        if (input.IsButton(CPuzzleInput::kRight, CPuzzleInput::kWentDown))
            log += "r";
        over = input.IsOver(GetTriangleObject(L"T_Key_01"));
        hum.Frame(over);
        CBaseRegion::UpdateScene(dt, cursor);
    }
    CPuzzleButton keys[3];
    CSoundOnce hum{L"99_hum"};
    std::string log;
    bool over = false;
};

class Input : public merrow::test::PuzzleFixture
{
protected:
    Input()
    {
        // Key 3 lies under key 1 (the same place): key 1 takes the hover; key 2 has no hit model.
        WriteScene("Regions", "Back_98_reg_1",
                   {{"S_Key_01", "T_Key_01", 0, 0}, {"S_Key_02", "", 40, 0}, {"S_Key_03", "T_Key_03", 0, 0}});
    }
    CButtonsRegion& OpenKeys()
    {
        auto& s = Open<CButtonsRegion>("Regions", "Back_98_reg_1.xml");
        Start();
        s.keys[0].Bind(s, L"S_Key_01", L"T_Key_01");
        s.keys[1].Bind(s, L"S_Key_02", L"T_Key_02");
        s.keys[2].Bind(s, L"S_Key_03", L"T_Key_03", L"S_None");
        return s;
    }
};
} // namespace

TEST_F(Input, SceneButtonsPressReleaseAndClaimTheHover)
{
    auto& s = OpenKeys();
    EXPECT_TRUE(s.keys[0].IsComplete(s));
    EXPECT_FALSE(s.keys[1].IsComplete(s));
    ClickOn("T_Key_01");
    // Both keys under the pointer see the button; only the first takes the hover.
    EXPECT_EQ(s.log, "P0P2R0R2");
    EXPECT_EQ(s.keys[0].IsHovered(), 1);
    EXPECT_EQ(s.keys[2].IsHovered(), 0);
    s.log.clear();
    // A press dragged off is no click.
    MoveTo(300, 300);
    Button(true);
    Frame();
    Button(false);
    Frame();
    EXPECT_EQ(s.log, "");
    Button(true, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(s.log, "r");
}

TEST_F(Input, WarpsAnswerAtOnceAndSoundsAskedEveryFramePlayOnce)
{
    auto& s = OpenKeys();
    const auto [x, z] = PointOn("T_Key_01");
    WarpTo(x, z);
    CPuzzleInput input(&cursor);
    EXPECT_NEAR(input.Point().x, x, 1.0f);
    EXPECT_NEAR(input.Point().z, z, 1.0f);
    EXPECT_TRUE(input.IsOver(s.GetTriangleObject(L"T_Key_01")));
    EXPECT_FALSE(input.IsOver(nullptr));
    input.WarpTo({300.0f, 0.0f, 300.0f});
    EXPECT_FALSE(input.IsOver(s.GetTriangleObject(L"T_Key_01")));

    MoveTo(x, z);
    Wait(0.5f);
    EXPECT_TRUE(s.over);
    EXPECT_EQ(SoundCount(L"99_hum"), 1);
    MoveTo(300, 300);
    Frame();
    MoveTo(x, z);
    Wait(0.2f);
    EXPECT_EQ(SoundCount(L"99_hum"), 2);

    // No cursor: nothing is hit or pressed; no name plays nothing.
    CPuzzleInput none(nullptr);
    EXPECT_FALSE(none.HasCursor());
    EXPECT_FALSE(none.IsOver(s.GetTriangleObject(L"T_Key_01")));
    EXPECT_FALSE(none.Clicked());
    CPuzzleSound::Play(nullptr);
    CPuzzleSound::Play(L"");
    EXPECT_EQ(sounds.size(), 2u);
}
