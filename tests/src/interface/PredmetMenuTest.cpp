/*
 * Plays the window that presents a received item, from growing to rest through to closing, by
 * stepping it in frames of 0.05 s. The fixture loads the item list and the form, publishes the
 * globals the window works with and records the sound names it asks for. Each frame feeds button
 * events, latches them and then updates the window, whose return value tells its course: 0 while
 * nothing ends, -1 when closing begins, -2 once it is hidden. Drawing is checked through the draws
 * the scene collects.
 */
#include "src/interface/PredmetMenu.h"

#include "engine/base/GameRand.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/GUILabel.h"
#include "src/interface/InterfaceSound.h"
#include "src/logic/Logic.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using merrow::test::SGuiScene;

// Sound names in the order the observer receives them. The list outlives a single test, so the
// fixture's constructor empties it.
std::vector<std::wstring> gSounds;

class PredmetMenuTest : public ::testing::Test
{
protected:
    PredmetMenuTest()
    {
        s.core.GetFileSystem()->InsertPath(L"interface", 0, qelfile::CATEGORY_MODELS);
        mRenderSys = &s.render();
        mTextManager = s.core.GetTextManager();
        mLogic = &logic;
        EXPECT_EQ(logic.LoadPredmets(L"interface/Items.xml"), 1) << s.log.Text();
        EXPECT_GE(window.Load(L"interface/PredmetMenu.xml", 3, nullptr), 0) << s.log.Text();
        // Emptied after loading and before the observer is set, so a test sees just the sounds of
        // its own steps.
        gSounds.clear();
        SetInterfaceSoundObserver([](const wchar_t* name) { gSounds.emplace_back(name); });
    }
    // These globals point into the fixture, or write to its list, and would dangle or leak into
    // the next test if left set.
    ~PredmetMenuTest() override
    {
        SetInterfaceSoundObserver(nullptr);
        mLogic = nullptr;
        mRenderSys = nullptr;
        mTextManager = nullptr;
    }
    // Events are queued before the latch, so a press and a release asked for together reach the
    // window in the same update.
    int Frame(bool press = false, bool release = false)
    {
        if (press)
            s.Button(true);
        if (release)
            s.Button(false);
        s.Latch();
        return window.Update(0.05f, &s.cursor);
    }
    // Opens the window and lets it grow to rest (5 frames of 0.05 s).
    void OpenToRest(const wchar_t* item)
    {
        ASSERT_TRUE(window.SetPredmet(item, 0));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Frame(), 0);
        ASSERT_EQ(window.GetWindowState(), CPredmetMenu::STATE_SHOWN);
    }
    qelgame::CGUILabel* Count() { return dynamic_cast<qelgame::CGUILabel*>(window.GetChild(L"L_Item")); }

    SGuiScene s;
    CLogic logic;
    CPredmetMenu window{&s.core, nullptr};
};

TEST_F(PredmetMenuTest, GrowsToRestInFiveFramesWithOnePickUpSoundAndShowsACountAboveOne)
{
    // The generator is seeded, read once and seeded again with the same value, so the window's own
    // draw repeats the one foreseen here. The remainder 0 to 4 becomes a sound number 1 to 5
    // below.
    qelcore::GameSrand(7);
    const int pick = qelcore::GameRand() % 5;
    qelcore::GameSrand(7);

    ASSERT_TRUE(window.SetPredmet(L"Coins", 0));
    EXPECT_EQ(gSounds, std::vector<std::wstring>{L"I_Otkrytie_okna"});
    EXPECT_EQ(Count()->GetText(), L"2");
    EXPECT_EQ(dynamic_cast<qelgame::CGUILabel*>(window.GetChild(L"Text"))->GetText(), L"NAME");
    EXPECT_FLOAT_EQ(window.GetItemMatrix().m[0][0], 0.5f);
    // At half size the item's own offset of -20 shrinks to -10, and half of the rise of 100 adds
    // 50, which gives 40.
    EXPECT_FLOAT_EQ(window.GetItemMatrix().m[3][2], 0.5f * -20.0f + 50.0f);
    for (int i = 0; i < 4; ++i)
        Frame();
    // Four frames make 0.2 s, which is still short of the end; the fifth frame reaches 0.25 s and
    // brings the rest state and the second sound.
    EXPECT_EQ(window.GetWindowState(), CPredmetMenu::STATE_APPEARING);
    Frame();
    EXPECT_EQ(window.GetWindowState(), CPredmetMenu::STATE_SHOWN);
    ASSERT_EQ(gSounds.size(), 2u);
    EXPECT_EQ(gSounds[1], L"I_Poluchenie_obekta_" + std::to_wstring(pick + 1));
    // At full size, risen by 100.
    EXPECT_FLOAT_EQ(window.GetItemMatrix().m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(window.GetItemMatrix().m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(window.GetItemMatrix().m[3][2], 100.0f - 20.0f);
    EXPECT_TRUE(window.GetItemMesh().IsSmooth());
    const qelmath::Vec3<float> start = window.GetPredmetPosition();
    EXPECT_FLOAT_EQ(start.z, -20.0f + 100.0f);

    // A single item shows no number.
    ASSERT_TRUE(window.SetPredmet(L"Key", 1));
    EXPECT_EQ(Count()->GetText(), L"");
    EXPECT_EQ(Count()->GetVisible(), 0);
}

TEST_F(PredmetMenuTest, AnUnknownItemIsLoggedAndChangesNothing)
{
    OpenToRest(L"Coins");
    EXPECT_FALSE(window.SetPredmet(L"Nothing", 0));
    EXPECT_EQ(s.log.Count("SetPredmet. No find logic push predmet."), 1u);
    EXPECT_EQ(window.GetPredmet(), L"Coins");
    EXPECT_EQ(window.GetWindowState(), CPredmetMenu::STATE_SHOWN);
}

// Which input closes the shown window: the release of the opening click alone does not.
TEST_F(PredmetMenuTest, ClosesOnAFreshClickAnywhereOrOnOk)
{
    // The scene opens the window on a press; its release comes while the window is shown.
    s.Button(true);
    // Latched before the window opens, so the press belongs to none of the window's own frames.
    s.Latch();
    OpenToRest(L"Key");
    EXPECT_EQ(Frame(false, true), 0) << "the release of the click that opened the window";
    EXPECT_EQ(Frame(true, false), 0);
    // -1 marks the start of closing, not its end. The next opening below therefore interrupts a
    // window that is still shrinking.
    EXPECT_EQ(Frame(false, true), -1);
    EXPECT_EQ(gSounds.back(), L"I_Zakrytie_okna");

    // Press and release in one frame.
    OpenToRest(L"Key");
    EXPECT_EQ(Frame(true, true), -1);

    // The OK button (its hit model's left half of the play button, the form at its risen place).
    OpenToRest(L"Key");
    s.MoveTo(-80, 60 + 100);
    EXPECT_EQ(Frame(true, true), -1);

    // Closing: 5 frames to hidden, then -2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), -2);
    EXPECT_FALSE(window.GetVisible());
}

TEST_F(PredmetMenuTest, WhileClosingNeitherTheItemNorItsCountIsDrawn)
{
    OpenToRest(L"Coins");
    s.TakeDraws();
    window.Render();
    const size_t shown = s.TakeDraws().size();
    EXPECT_EQ(Frame(true, true), -1);
    window.Render();
    const size_t closing = s.TakeDraws().size();
    // The sizes are unsigned, so the two missing draws are added on the left; subtracting them
    // could wrap round.
    EXPECT_LE(closing + 2, shown) << "the mesh and the count's text are left out";
    EXPECT_GT(closing, 0u) << "the frame still shrinks and fades";
}
} // namespace
