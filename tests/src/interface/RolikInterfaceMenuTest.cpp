// The clip overlay: where the bars, the skip button and the subtitle stand for each visible area and
// bar offset, the skip click and the darkening's course.
#include "src/interface/RolikInterfaceMenu.h"

#include "engine/file/FileSystem.h"
#include "engine/gui/GUILabel.h"
#include "engine/objects/StaticObject3D.h"
#include "src/logic/Logic.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace
{
using merrow::test::SGuiScene;

// Holds the display globals and builds the overlay on request, since a test may first change the
// height that the placing is worked out from.
class RolikInterfaceMenuTest : public ::testing::Test
{
protected:
    RolikInterfaceMenuTest()
    {
        s.core.GetFileSystem()->InsertPath(L"interface", 0, qelfile::CATEGORY_MODELS);
        mRenderSys = nullptr;
        mWidth2D = 1024.0f;
        mHeight2D = 768.0f;
        mGraphicsWidth = 1280.0f;
        mGraphicsHeight = 960.0f;
    }
    ~RolikInterfaceMenuTest() override
    {
        mLevelRolik = nullptr;
        // The sizes are shared by the whole test program, so they go back to zero and the next
        // test starts without this display.
        mWidth2D = mHeight2D = 0.0f;
    }
    // Replaces any earlier overlay, so references from a previous call end here. Set the display
    // globals first: the positions at load come from them.
    CRolikInterfaceMenu& Load()
    {
        overlay = std::make_unique<CRolikInterfaceMenu>(&s.core, nullptr);
        EXPECT_GE(overlay->Load(L"interface/RolikOverlay.xml", 1, nullptr), 0) << s.log.Text();
        return *overlay;
    }
    qelmath::Vec3<float> At(const wchar_t* child) const { return overlay->GetChild(child)->GetPosition3D(); }
    int Frame(bool click = false)
    {
        if (click)
        {
            // Both edges come before one latch, so a single update receives the whole click.
            s.Button(true);
            s.Button(false);
        }
        s.Latch();
        return overlay->Update(0.05f, &s.cursor);
    }

    SGuiScene s;
    std::unique_ptr<CRolikInterfaceMenu> overlay;
};

TEST_F(RolikInterfaceMenuTest, PlacesTheSkipButtonAndSubtitleInTheMiddleOfTheBars)
{
    // The kept offset has an upper limit of half the height less 312: 384 - 312 = 72 at height 768
    // and 450 - 312 = 138 at 900. Offsets below it pass unchanged, the negative one too.
    const struct
    {
        float height, offset, kept;
    } cases[] = {{768, 0, 0}, {768, 50, 50}, {768, 200, 72}, {768, -100, -100},
                 {900, 0, 0}, {900, 50, 50}, {900, 200, 138}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.offset);
        mHeight2D = c.height;
        Load();
        // Midpoint between 256 and the upper screen edge: (256 + 384) / 2 = 320 at height 768. The
        // subtitle mirrors it at -310 on loading and at -320 once an offset is set.
        const float atLoad = (256.0f + c.height / 2) * 0.5f;
        EXPECT_FLOAT_EQ(At(L"BSkip").z, atLoad);
        EXPECT_FLOAT_EQ(At(L"LText").z, 10.0f - atLoad) << "the subtitle stands 10 higher once loaded";
        overlay->SetBarOffset(c.offset);
        EXPECT_FLOAT_EQ(overlay->GetBarOffset(), c.kept);
        // The offset moves one end of that span, so the middle moves by half of it: an offset of
        // 50 at height 768 gives (50 + 256 + 384) / 2 = 345.
        const float middle = (c.kept + 256.0f + c.height / 2) * 0.5f;
        EXPECT_FLOAT_EQ(At(L"BSkip").z, middle);
        EXPECT_FLOAT_EQ(At(L"LText").z, -middle);
        EXPECT_FLOAT_EQ(At(L"BSkip").x, -60.0f) << "the width did not change";
    }
}

TEST_F(RolikInterfaceMenuTest, SkipButtonKeepsItsDistanceFromTheRightEdge)
{
    Load();
    ASSERT_FLOAT_EQ(At(L"BSkip").x, -60.0f);
    // The visible width, capped at the largest graphics width, against the button's x.
    for (const float width : {1280.0f, 1400.0f, 1100.0f, 1024.0f})
    {
        SCOPED_TRACE(width);
        mWidth2D = width;
        overlay->ReInit();
        // At width 1024 the edge is 512 and the button stands at -60, a distance of 572. At 1400
        // the cap of 1280 makes the edge 640, so the button stands at 68.
        const float edge = std::min(width, mGraphicsWidth) / 2;
        EXPECT_FLOAT_EQ(edge - At(L"BSkip").x, 512.0f + 60.0f);
        EXPECT_FLOAT_EQ(At(L"LText").z, -320.0f) << "a display change places the subtitle as a start does";
        overlay->SetBarOffset(0.0f);
        EXPECT_FLOAT_EQ(edge - At(L"BSkip").x, 512.0f + 60.0f) << "a new clip leaves the button in place";
    }
}

TEST_F(RolikInterfaceMenuTest, TheSkipClickStartsTheDarkeningOnceAndItEndsPastOneSecond)
{
    // A low visible area brings the button onto the 256 x 192 test screen: the bar offset is cut to
    // -216 and the button stands at z 68, its hit area at x -80.
    mHeight2D = 192.0f;
    Load();
    overlay->SetBarOffset(0.0f);
    // The limit gives 96 - 312 = -216, and the middle is (-216 + 256 + 96) / 2 = 68. A wrong
    // height here would put the click below beside the button.
    ASSERT_FLOAT_EQ(At(L"BSkip").z, 68.0f);
    overlay->Reset();
    s.MoveTo(-80, 68);
    EXPECT_EQ(Frame(), 0);
    // The reset puts the fade at 1, and one frame of 0.05 s takes off 2 * 0.05 = 0.1.
    EXPECT_FLOAT_EQ(overlay->mSkipFade, 0.9f) << "while ready the fade sinks at 2 a second";
    EXPECT_EQ(Frame(true), 1);
    EXPECT_TRUE(overlay->IsSkipping());
    // The click sets the fade back to 0 in its own frame; the next frame is the first to add time,
    // which makes 0.05.
    EXPECT_FLOAT_EQ(overlay->mSkipFade, 0.0f);
    EXPECT_EQ(Frame(true), 0) << "no click is taken while the darkening runs";
    overlay->Skip();
    EXPECT_FLOAT_EQ(overlay->mSkipFade, 0.05f) << "a second skip changes nothing";
    // 0.05 + 0.9 = 0.95 is not yet done, and another 0.1 makes 1.05. No cursor is needed to let
    // the time run.
    overlay->Update(0.9f, nullptr);
    EXPECT_FALSE(overlay->IsSkipped());
    overlay->Update(0.1f, nullptr);
    EXPECT_TRUE(overlay->IsSkipped()) << "done once the fade is past 1 after a second";

    overlay->Reset();
    EXPECT_FALSE(overlay->IsSkipping());
    EXPECT_FALSE(overlay->IsSkipped());
    EXPECT_EQ(Frame(true), 1) << "after a reset the button skips again";
}

TEST_F(RolikInterfaceMenuTest, TheDarkeningIsDrawnOnlyWhileSkippingAndNotOverALevel)
{
    Load();
    ASSERT_NE(overlay->GetDarkening(), nullptr) << s.log.Text();
    overlay->SetBarOffset(40.0f);
    overlay->Reset();
    overlay->SetText(L"HELLO");
    overlay->SetTextAlpha(0.5f);
    EXPECT_FLOAT_EQ(overlay->GetChild(L"LText")->GetAlpha(), 0.5f);
    EXPECT_EQ(dynamic_cast<qelgame::CGUILabel*>(overlay->GetChild(L"LText"))->GetText(), L"HELLO");
    // Throws away draws collected so far, so the next list holds one render of the overlay.
    s.TakeDraws();

    // Ready with the fade at 1: the darkening is not drawn; the bars are drawn 40 apart and go back.
    overlay->Render();
    // The bars come first in the draw list, and the z of their world matrices shows the shift that
    // applies during drawing.
    const auto ready = s.TakeDraws();
    ASSERT_GE(ready.size(), 2u);
    EXPECT_FLOAT_EQ(ready[0].world.m[3][2], 40.0f);
    EXPECT_FLOAT_EQ(ready[1].world.m[3][2], -40.0f);
    // The shift must not stay in the objects, or it would add up from one render to the next.
    EXPECT_FLOAT_EQ(At(L"Back1").z, 0.0f);
    EXPECT_FLOAT_EQ(At(L"Back2").z, 0.0f);

    overlay->Skip();
    overlay->Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(overlay->GetChild(L"BSkip")->GetAlpha(), 1.0f);
    overlay->Render();
    const auto skipping = s.TakeDraws();
    // The darkening is the single extra draw, so its presence is read from the count against the
    // ready state.
    ASSERT_EQ(skipping.size(), ready.size() + 1);
    EXPECT_FLOAT_EQ(overlay->GetDarkening()->GetAlpha(), 0.5f);

    CBaseRolik levelClip{nullptr};
    mLevelRolik = &levelClip;
    overlay->Render();
    EXPECT_EQ(s.TakeDraws().size(), ready.size()) << "a clip over a level is not darkened";
    // The clip is a local object, so the global must let go of it before the test ends.
    mLevelRolik = nullptr;

    // Past the end the skip button fades out over the next second, then stays opaque outside drawing.
    overlay->Update(1.0f, nullptr);
    overlay->Render();
    // The fade now stands at 0.5 + 1.0 = 1.5, past the end, and the darkening is still drawn.
    EXPECT_EQ(s.TakeDraws().size(), ready.size() + 1);
    EXPECT_FLOAT_EQ(overlay->GetChild(L"BSkip")->GetAlpha(), 1.0f);
}
// The sample's form: where the automated player clicks to skip a 4:3 clip at 1024 x 768.
TEST(RolikInterfaceMenuSample, TheSkipButtonTakesClicksInTheMiddleOfTheUpperBar)
{
    SGuiScene s;
    s.core.GetFileSystem()->SetRoot(std::string(MERROW_SOURCE_DIR) + "/data/sample");
    s.core.GetFileSystem()->InsertPath(L"Data\\Models", 0, qelfile::CATEGORY_MODELS);
    mRenderSys = nullptr;
    mWidth2D = 1024.0f;
    mHeight2D = 768.0f;
    CRolikInterfaceMenu overlay(&s.core, nullptr);
    ASSERT_GE(overlay.Load(L"Data\\Interface\\RolikInterfaceMenu.xml", 1, nullptr), 0) << s.log.Text();
    // The offset asked for is (768 - 512) / 2 = 128. By the limit for height 768 it is cut to 72,
    // so the middle of the bar is (72 + 256 + 384) / 2 = 356, the z clicked below.
    overlay.SetBarOffset((0.75f * 1024 - 512) * 0.5f);
    const qelgame::CGUIBaseObject* skip = overlay.GetChild(L"BSkip");
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(skip->HitTest(400, 356));
    EXPECT_FALSE(skip->HitTest(0, -16));
    EXPECT_NE(overlay.GetDarkening(), nullptr) << s.log.Text();
    // There is no fixture behind this test, so it clears the display size itself.
    mWidth2D = mHeight2D = 0.0f;
}
} // namespace
