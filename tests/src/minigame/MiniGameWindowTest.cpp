// The mini-game window: its opening and closing fades, the hint on opening, the buttons type.
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "src/interface/HintMenu.h"
#include "src/minigame/BaseMiniGame.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// A hint window that counts what it is asked to show (it has no box, so it queues nothing).
class CCountingHint : public CHintMenu
{
public:
    CCountingHint() : CHintMenu(nullptr) {}
    // Counts the request before passing it on unchanged, so a call is counted even when the base
    // class queues nothing.
    int Show(const qelmath::Vec3<float>& target, int clearQueue, int withArrow, int autoPlace, float distance,
             float fadeSpeed, int side, int vertical) override
    {
        ++mShowCount;
        return CHintMenu::Show(target, clearQueue, withArrow, autoPlace, distance, fadeSpeed, side, vertical);
    }
    int GetShowCount() const { return mShowCount; }

private:
    int mShowCount = 0;
};

class MiniGameWindowTest : public ::testing::Test
{
protected:
    // The file root is a fresh temporary folder with nothing in it, so every model or window
    // description asked for is missing. The globals are pointed at this fixture's own objects.
    MiniGameWindowTest()
    {
        mCore.GetFileSystem()->SetRoot(mDir.Str());
        qelfile::CFileSystem::SetCurrent(mCore.GetFileSystem());
        mGameCore = &mCore;
        mHintMenu3 = &mHint;
        mGame.SetName(L"Clock");
    }
    // Runs before the members are destroyed, so the globals are cleared while the objects they
    // point to still exist. The profile is reset so that no state carries over into the next test.
    ~MiniGameWindowTest() override
    {
        mHintMenu3 = nullptr;
        mGameCore = nullptr;
        mCurrentProfile = CUserProfile{};
        qelfile::CFileSystem::SetCurrent(nullptr);
    }

    // Members are destroyed in reverse order: the game and hint go before the core, and the folder
    // outlives them all.
    merrow::test::TempDir mDir;
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    CCountingHint mHint;
    CBaseMiniGame mGame{nullptr};
};

TEST_F(MiniGameWindowTest, StartsCoveredAndOpening)
{
    EXPECT_EQ(mGame.mState, CBaseMiniGame::STATE_OPENING);
    EXPECT_FLOAT_EQ(mGame.mFadeValue, 1.0f);
    EXPECT_EQ(mGame.mHintAllowed, 0);
    EXPECT_FALSE(mGame.IsClosed());
    EXPECT_EQ(mGame.IsModal(), 1);
}

// Four updates of 0.25 s make up one second. Opening still reports STATE_OPENING after the fourth
// and changes on the fifth, when the hint is also shown. Closing has no such extra update: the
// fourth one already reports the window closed.
TEST_F(MiniGameWindowTest, OpensOnTheFifthUpdateWithTheHintAndClosesOnTheUpdateThatCompletesTheFade)
{
    for (int frame = 1; frame <= 5; ++frame)
    {
        SCOPED_TRACE(frame);
        mGame.UpdateOverlay(0.25f, nullptr);
        EXPECT_EQ(mGame.mState, frame < 5 ? CBaseMiniGame::STATE_OPENING : CBaseMiniGame::STATE_OPEN);
        EXPECT_EQ(mHint.GetShowCount(), frame < 5 ? 0 : 1);
    }
    mGame.Close();
    EXPECT_FALSE(mGame.IsClosed()) << "the closing fade runs first";
    for (int frame = 1; frame <= 4; ++frame)
    {
        SCOPED_TRACE(frame);
        mGame.UpdateOverlay(0.25f, nullptr);
        EXPECT_EQ(mGame.IsClosed(), frame == 4);
    }
    EXPECT_EQ(mHint.GetShowCount(), 1) << "the hint was shown once";
}

// Init returns 0 even for a type it does not know, so the failure shows only in the log and in the
// null backdrop and form.
TEST_F(MiniGameWindowTest, AnUnknownButtonsTypeLoadsNothing)
{
    mGame.ButtonsType = 5;
    EXPECT_EQ(mGame.Init(8), 0);
    // The log is HTML: the quotation marks are escaped there.
    EXPECT_EQ(mLog.Count("Undefined buttons type. Invalid variable "), 1u);
    EXPECT_EQ(mLog.Count("ButtonsType&quot; value in CBaseMiniGame::Init(DWORD InitOptions)!"), 1u);
    EXPECT_EQ(mGame.GetBackdrop(), nullptr);
    EXPECT_EQ(mGame.GetForm(), nullptr);
    EXPECT_EQ(mGame.Load(3), 1) << "nothing registered to load";
}

TEST_F(MiniGameWindowTest, AMissingBackdropLeavesTheWindowBare)
{
    EXPECT_EQ(mGame.Init(8), 0);
    EXPECT_EQ(mLog.Count("minigame fail load model Alpha_ekran"), 1u);
    // Unlike Init, LoadWindow reports the missing file through a negative result.
    EXPECT_LT(mGame.LoadWindow(L"Data\\MiniGame\\MGButtons_v_01.xml"), 0);
    EXPECT_EQ(mGame.GetBackdrop(), nullptr);
    EXPECT_EQ(mGame.GetForm(), nullptr);
    // No result is checked here: drawing just has to get through with neither a backdrop nor a
    // form.
    mGame.RenderOverlay();
}
} // namespace
