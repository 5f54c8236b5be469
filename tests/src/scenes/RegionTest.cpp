// A close-up region on its own: where it grows from, the timing of its closing, the results it gives
// its level (close lines, a finished region, the close button while a script event runs), and the
// delays of its lines.

#include "engine/base/GameRand.h"
#include "engine/gui/GUIForm.h"
#include "engine/objects/MouseCursor.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/ActionLine.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <gtest/gtest.h>
#include <memory>

using merrow::test::CFilled;

namespace
{
// A close button whose events a test sets.
class CScriptedButton : public qelgame::CGUIBaseObject
{
public:
    using qelgame::CGUIBaseObject::CGUIBaseObject;
    // Sets mEvent and returns the same value on every update, so an event set through next repeats
    // each frame until the test changes it.
    int Update(float, qelgame::CMouseCursor*) override
    {
        mEvent = next;
        return mEvent;
    }
    int next = 0;
};

class CRegion : public CFilled<CBaseRegion>
{
public:
    using CFilled<CBaseRegion>::CFilled;
    void SetHintMessage(const std::wstring& name) { mHintMessage = name; }
};

// The fields not set here keep their defaults; par_i1 alone carries the result the region is asked
// to give.
SActionLine CloseLine(int result)
{
    SActionLine line;
    line.verb = EActionName::Close;
    line.object = EActionType::Region;
    line.par_i1 = result;
    return line;
}

// Binds one region to a named level and puts the global form and panel pointers on its own
// members. The destructor body clears those pointers before the members are destroyed.
struct Region : merrow::test::SSceneFixture
{
    Region()
    {
        auto button = std::make_unique<CScriptedButton>(core, &form);
        button->SetName(L"B_Close");
        // Taken before the move below, which leaves button empty. The form owns the button from
        // then on, so closeButton is valid as long as form is.
        closeButton = button.get();
        form.AddChild(std::move(button));
        mRegionForm = &form;
        mGamePanel = &panel;
        level.SetName(L"Level_1");
        region.SetName(L"Region_1");
        // One target left, so the region is not finished unless a test says so.
        mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd[L"Region_1"] = 1;
        // The names are set before binding, and they match the keys of the RegionEnd entry above.
        EXPECT_EQ(region.InitEpisod(&episode, &level), 1);
    }
    ~Region() override
    {
        mRegionForm = nullptr;
        mGamePanel = nullptr;
        // One test points this at a window of its own; clearing it here keeps the next test from
        // seeing it.
        mHintMenu2 = nullptr;
    }
    // Starts the region and lets one long frame finish the opening.
    void Open()
    {
        // No origin is set, so the opening has to take its origin from the cursor in the update
        // that follows.
        region.StartBack(0);
        region.Update(1.0f, &cursor);
        // A failed ASSERT returns from Open alone, and the calling test carries on.
        ASSERT_EQ(region.GetAnimState(), 0);
    }

    qelgame::CGUIForm form{core, nullptr};
    CScriptedButton* closeButton = nullptr;
    CGamePanel panel{core};
    CBaseEpisod episode;
    CBaseLevel level{core};
    CRegion region{core};
    qelgame::CMouseCursor cursor{core};
};
} // namespace

TEST_F(Region, BindingWithoutAParentFailsWithItsMessage)
{
    merrow::test::CLogCapture log;
    CRegion orphan(core);
    // The episode is valid here, so the refusal can come from the missing level alone. The log
    // capture has to exist before this call to see the message.
    EXPECT_EQ(orphan.InitEpisod(&episode, nullptr), 0);
    EXPECT_EQ(log.Count("Null parent back for region"), 1u);
}

TEST_F(Region, GrowsFromTheCursorOfItsFirstUpdateOrFromItsOrigin)
{
    cursor.SetPosition2D({100.0f, 200.0f}, 1);
    region.StartBack(0);
    // State 2 is started but still without an origin; the first update reads the cursor and moves
    // on to 1, opening. State 0 is fully open.
    EXPECT_EQ(region.GetAnimState(), 2);
    region.Update(0.01f, &cursor);
    const qelmath::Vec3<float> expected = cursor.GetPosition3D(1);
    EXPECT_FLOAT_EQ(region.GetOpenOrigin().x, expected.x);
    EXPECT_FLOAT_EQ(region.GetOpenOrigin().z, expected.z);
    EXPECT_EQ(region.GetAnimState(), 1);
    EXPECT_LT(region.GetAppearance(), 0.1f);
    // The tolerance covers the 0.01 s of growth that the first update has already added.
    EXPECT_NEAR(region.BackMatrix().m[0][0], 0.5f, 0.02f) << "the opening starts at half size";

    // Set before StartBack, which then goes straight to state 1 and places the region at this
    // point before any update.
    region.SetOpenOrigin(40.0f, 0.0f, -30.0f);
    region.StartBack(0);
    EXPECT_EQ(region.GetAnimState(), 1) << "an origin skips the cursor";
    // Row 3 of the matrix holds the translation: x in column 0 and z in column 2.
    EXPECT_FLOAT_EQ(region.BackMatrix().m[3][0], 40.0f);
    EXPECT_FLOAT_EQ(region.BackMatrix().m[3][2], -30.0f);
    region.Update(1.0f, &cursor);
    EXPECT_EQ(region.GetAnimState(), 0);
    EXPECT_FLOAT_EQ(region.GetAppearance(), 1.0f);
    EXPECT_FLOAT_EQ(region.BackMatrix().m[3][0], 0.0f);
    // Once open, the region has left its origin: x goes from 40 to 0, z from -30 to 50, and the
    // scale is 1.
    EXPECT_FLOAT_EQ(region.BackMatrix().m[3][2], 50.0f);
    EXPECT_FLOAT_EQ(region.BackMatrix().m[0][0], 1.0f);
}

TEST_F(Region, CloseIsRefusedWhileOpeningAndWaitsItsDelay)
{
    region.StartBack(0);
    EXPECT_EQ(region.Close(0.0f), 0) << "still opening";
    EXPECT_FALSE(region.IsReadyForInput());
    region.Update(1.0f, &cursor);
    // The same call that was refused during the opening is accepted now, with half a second to
    // wait before the shrinking starts.
    ASSERT_EQ(region.Close(0.5f), 1);
    EXPECT_FALSE(region.IsReadyForInput());
    EXPECT_EQ(region.Close(0.5f), 0) << "already closing";
    // Nine frames of 0.05 s make 0.45 s, just short of the 0.5 s delay, so the region must still
    // be at full appearance after each of them.
    for (int frame = 1; frame <= 9; ++frame)
    {
        ASSERT_EQ(region.UpdateClosing(0.05f, &cursor), 1);
        EXPECT_FLOAT_EQ(region.GetAppearance(), 1.0f) << "after " << frame * 0.05f << " s";
    }
    // This brings the total to 0.55 s, past the delay.
    region.UpdateClosing(0.1f, &cursor);
    EXPECT_LT(region.GetAppearance(), 1.0f) << "shrinking after the delay";
    int frames = 0;
    // UpdateClosing returns 0 when the closing is over. The limit of 100 ends the loop if that
    // never happens.
    while (region.UpdateClosing(0.05f, &cursor) && frames < 100)
        ++frames;
    // 0.52 s in steps of 0.05 s is 10.4 frames, hence at most 11.
    EXPECT_LE(frames, 11) << "the shrinking takes about 0.52 s";
    EXPECT_FLOAT_EQ(region.GetAppearance(), 0.0f);
}

TEST_F(Region, TheFirstCloseLineDecidesAndUnknownResultsCloseAsOne)
{
    struct SCase
    {
        int parI1;
        int result;
        bool logged;
    };
    // 0 and 1 both close as 1, while 2 and 3 pass through unchanged. 4 and -1 lie outside that
    // range, so they fall back to 1 and are logged.
    for (const SCase& c : {SCase{0, 1, false}, SCase{1, 1, false}, SCase{2, 2, false}, SCase{3, 3, false},
                           SCase{4, 1, true}, SCase{-1, 1, true}})
    {
        SCOPED_TRACE(c.parI1);
        merrow::test::CLogCapture log;
        // Each case starts the region again, which drops the result left by the case before.
        Open();
        SActionLine first = CloseLine(c.parI1);
        region.ExecuteActionLine(first, ACTION_RUN_NORMAL, 0);
        // Asks for a result that differs from the expected one, 3 after a 2 and otherwise 2, so a
        // second line that won would show. Both are known values, so any "unknown result" message
        // comes from the first line.
        SActionLine second = CloseLine(c.result == 2 ? 3 : 2);
        region.ExecuteActionLine(second, ACTION_RUN_NORMAL, 0);
        EXPECT_EQ(region.GetCloseResult(), c.result);
        EXPECT_EQ(region.Update(0.01f, &cursor), c.result);
        EXPECT_EQ(log.Count("unknown result") > 0, c.logged);
    }
    Open();
    EXPECT_EQ(region.GetCloseResult(), 0) << "a new start forgets the result";
}

TEST_F(Region, AFinishedRegionReportsThreeWithoutAPress)
{
    Open();
    EXPECT_EQ(region.Update(0.01f, &cursor), 0) << "one target still counted";
    mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd[L"Region_1"] = 0;
    // The count changed after the region was opened, so Update has to read the profile each time
    // and not a value kept from the start.
    EXPECT_EQ(region.Update(0.01f, &cursor), 3);
}

TEST_F(Region, TheCloseButtonIsIgnoredWhileAScriptEventRunsExceptForTheCrossHint)
{
    CHintMenu hints(core);
    mHintMenu2 = &hints;
    Open();
    closeButton->next = 0x10;
    // The press is set before the event and stays set, so what changes between the next checks is
    // the running event.
    region.Events().push_back(BACK_EVENT_PAUSE);
    EXPECT_EQ(region.Update(0.01f, &cursor), 0) << "a pause runs";
    region.Events().clear();

    region.Events().push_back(BACK_EVENT_HINT_WINDOW);
    EXPECT_EQ(region.Update(0.01f, &cursor), 0) << "another hint message";
    // The stand-in window selects only messages its file lists; the name is what counts.
    auto& selected = const_cast<std::wstring&>(hints.GetSelectedName());
    // Event and press are the same as in the check before; this name alone turns the result from 0
    // into 1.
    selected = L"HintKrestik";
    EXPECT_EQ(region.Update(0.01f, &cursor), 1);
    region.Events().clear();

    closeButton->next = 0x10;
    EXPECT_EQ(region.Update(0.01f, &cursor), 1) << "with nothing running a click closes";
    closeButton->next = 0x01;
    EXPECT_EQ(region.Update(0.01f, &cursor), 0) << "hovering alone does not";
}

// A delay is time plus a random part of time2. With time 2 and width 3 it lies between 2 and 5 s;
// with width 0 it is exactly 2 s. Region and level must draw it the same way.
TEST_F(Region, DelaysRunFromTheFirstTimeForTheirWidth)
{
    CFilled<CBaseLevel> filledLevel(core);
    struct SCase
    {
        float time, width;
    };
    for (const SCase& c : {SCase{2.0f, 0.0f}, SCase{2.0f, 3.0f}})
    {
        for (int seed : {1, 7, 12345})
        {
            SActionLine line;
            line.verb = EActionName::Run;
            line.object = EActionType::Sound;
            line.time = c.time;
            line.time2 = c.width;
            // Seeded again before each of the two calls, so both draw the same random number and
            // their waits can be compared exactly.
            qelcore::GameSrand(static_cast<unsigned>(seed));
            // Each call gets its own copy, so nothing the region might write into the line reaches
            // the level.
            SActionLine inRegion = line;
            region.ExecuteActionLine(inRegion, ACTION_RUN_NORMAL, 1);
            qelcore::GameSrand(static_cast<unsigned>(seed));
            SActionLine inLevel = line;
            filledLevel.ExecuteActionLine(inLevel, ACTION_RUN_NORMAL, 1);
            for (const auto* pending : {&region.Pending(), &filledLevel.Pending()})
            {
                ASSERT_FALSE(pending->empty());
                // The region and the level are shared by all cases and their lists keep growing,
                // so the newest entry is the one to look at.
                const float wait = pending->back().TimeLeft;
                if (c.width == 0.0f)
                {
                    EXPECT_FLOAT_EQ(wait, 2.0f);
                }
                EXPECT_GE(wait, 2.0f);
                EXPECT_LE(wait, 5.0f);
            }
            EXPECT_FLOAT_EQ(region.Pending().back().TimeLeft, filledLevel.Pending().back().TimeLeft);
        }
    }
}
