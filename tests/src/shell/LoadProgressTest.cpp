#include "src/shell/LoadProgress.h"

#include "engine/base/TextCodec.h"
#include "engine/file/FileSystem.h"
#include "src/shell/Logo.h"
#include "src/shell/ShellGlobals.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
TEST(LogoPlayerTest, FadesInHoldsAndFadesOutEachImage)
{
    CLogoPlayer logo(1.0f, 2.0f, 1.0f, 0);
    logo.SetImageCount(2);
    ASSERT_TRUE(logo.Tick(0.5f, false));
    EXPECT_EQ(logo.GetPhase(), 1);
    EXPECT_FLOAT_EQ(logo.GetAlpha(), 0.25f);
    EXPECT_EQ(logo.GetVertexAlpha(), 63u); // 0.25 * 254, truncated
    // The fade-in ends and the rest of the tick already counts for the hold.
    ASSERT_TRUE(logo.Tick(0.6f, false));
    EXPECT_EQ(logo.GetPhase(), 0);
    EXPECT_FLOAT_EQ(logo.GetAlpha(), 1.0f);
    ASSERT_TRUE(logo.Tick(1.3f, false));
    EXPECT_EQ(logo.GetPhase(), 0);
    ASSERT_TRUE(logo.Tick(0.5f, false)); // the hold ends; fading out by 0.5 s
    EXPECT_EQ(logo.GetPhase(), -1);
    EXPECT_FLOAT_EQ(logo.GetAlpha(), 0.75f);
    ASSERT_TRUE(logo.Tick(0.6f, false));
    EXPECT_EQ(logo.GetCurrentImage(), 1);
    EXPECT_EQ(logo.GetPhase(), 1);
    // The last image runs out: no more logos.
    EXPECT_TRUE(logo.Tick(1.0f, false));
    EXPECT_FALSE(logo.Tick(5.0f, false));
    EXPECT_FALSE(logo.Tick(0.1f, false));
    EXPECT_EQ(logo.Draw(0), 0);
}

class LoadProgressTest : public ::testing::Test
{
protected:
    LoadProgressTest()
    {
        std::filesystem::create_directories(mDir / "user");
        mUserDataFolder = qelcore::Utf8ToWide((mDir / "user").string());
        mAppFolder = qelcore::Utf8ToWide(mDir.Str());
    }
    merrow::test::TempDir mDir;
    qelfile::CFileSystem mFs{mDir.Str()};
};

TEST_F(LoadProgressTest, NeedsItsDescriptionAndStopsOnceCancelled)
{
    CLoadProgress progress;
    EXPECT_EQ(progress.Init(), 0);
    std::filesystem::create_directories(mDir / "Data" / "Interface");
    std::ofstream(mDir / "Data" / "Interface" / "LoadProgress.xml")
        << R"(<Models QELM="lp.qelm"><Model Name="Back"/><Model NameKV="Bar" Alpha="1"/><Model/></Models>)";
    ASSERT_EQ(progress.Init(), 1);
    // No logo images: the bar alone, and the loading screen may end once the load is done.
    EXPECT_EQ(progress.GetLogo(), nullptr);
    EXPECT_EQ(progress.GetState(), 1);
    EXPECT_EQ(progress.Step(0), 1);
    EXPECT_EQ(progress.Step(1), 1);
    progress.Finish();
    EXPECT_FLOAT_EQ(progress.GetShown(), 100.0f);
    EXPECT_TRUE(std::filesystem::exists(mDir / "user" / "progressInfo"));

    progress.Cancel();
    EXPECT_EQ(progress.Step(0), 0);
    EXPECT_EQ(progress.Step(1), 0);
}

TEST_F(LoadProgressTest, LogosKeepTheLoadingScreenUntilTheyEnd)
{
    CLoadProgress progress;
    auto* logo = new CLogoPlayer(0.1f, 0.1f, 0.1f, 0);
    logo->SetImageCount(1);
    progress.SetLogo(logo);
    EXPECT_EQ(progress.GetState(), 0);
    progress.SetLogo(nullptr);
    EXPECT_EQ(progress.GetState(), 1);
}
} // namespace
