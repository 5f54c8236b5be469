#include "src/shell/LoadProgress.h"

#include "engine/base/ByteIO.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/shell/AppConfig.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameApp.h"
#include "src/shell/Logo.h"
#include "src/shell/ShellGlobals.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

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
    mFs.InvalidateCache(); // the file system lists a folder once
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

// The loading fixture on a core whose render system records its draws instead of drawing.
class LoadingScreenTest : public ::testing::Test
{
protected:
    LoadingScreenTest()
    {
        std::filesystem::create_directories(mDir / "user");
        mUserDataFolder = qelcore::Utf8ToWide((mDir / "user").string());
        mCore.GetFileSystem()->SetRoot(std::string(MERROW_FIXTURES) + "/shell/loading");
        qelfile::CFileSystem::SetCurrent(mCore.GetFileSystem());
        mRender.Init(nullptr, merrow::test::Params(1024, 768));
        mRender.Set2DSizeInfo(1024, 768);
        mRender.Set2DOrthoInfo(1024, 768);
        mRender.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1);
        mGameCore = &mCore;
        mRenderSys = &mRender;
        mInputSys = mCore.GetInput();
    }
    ~LoadingScreenTest() override
    {
        mGameCore = nullptr;
        mRenderSys = nullptr;
        mInputSys = nullptr;
        qelfile::CFileSystem::SetCurrent(nullptr);
    }
    std::vector<qelcore::SDrawRecord> TakeDraws()
    {
        std::vector<qelcore::SDrawRecord> d = mRender.GetDrawRecords();
        mRender.Begin();
        return d;
    }
    // The vertex alpha byte of a recorded 24-byte vertex.
    static unsigned VertexAlpha(const qelcore::SDrawRecord& r, int vertex)
    {
        return r.vertexBytes.at(static_cast<std::size_t>(vertex) * 24 + 15);
    }

    merrow::test::TempDir mDir;
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    qelcore::CRenderSystem& mRender = *mCore.GetRender();
};

TEST_F(LoadingScreenTest, LogosShowInOrderUpToTheFirstMissingNumberEachAtItsOwnSize)
{
    CLogoPlayer logo(1.0f, 1.0f, 1.0f, 0);
    ASSERT_EQ(logo.Load(L"DataLoc\\Logo", &mRender, mInputSys), 1);
    EXPECT_EQ(logo.GetImageCount(), 2); // Logo004 lies beyond the gap
    // The end of the list is no missing file.
    EXPECT_EQ(mLog.Count("Logo003"), 0u) << mLog.Text();
    EXPECT_FLOAT_EQ(logo.GetQuadWidth(), 64.0f);
    EXPECT_FLOAT_EQ(logo.GetQuadHeight(), 32.0f);

    mRender.Begin();
    ASSERT_TRUE(logo.Tick(0.5f, false));
    ASSERT_EQ(logo.Draw(1), 1);
    std::vector<qelcore::SDrawRecord> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, 5);
    EXPECT_EQ(draws[0].primCount, 2);
    EXPECT_TRUE(draws[0].info.render2D);
    EXPECT_NE(draws[0].info.texture[0].find(L"Logo001"), std::wstring::npos);
    EXPECT_EQ(VertexAlpha(draws[0], 0), 63u); // (0.5 / 1)^2 * 254
    EXPECT_EQ(VertexAlpha(draws[0], 3), 63u);

    // Fade in, hold, fade out: the second image takes its own size.
    ASSERT_TRUE(logo.Tick(2.6f, false));
    EXPECT_EQ(logo.GetCurrentImage(), 1);
    EXPECT_FLOAT_EQ(logo.GetQuadWidth(), 32.0f);
    EXPECT_FLOAT_EQ(logo.GetQuadHeight(), 48.0f);
    ASSERT_EQ(logo.Draw(0), 1); // a frame of its own
    draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].info.texture[0].find(L"Logo002"), std::wstring::npos);
    EXPECT_FALSE(logo.Tick(3.1f, false));
    EXPECT_EQ(logo.Draw(1), 0);
}

TEST_F(LoadingScreenTest, TheBarShrinksItsMaskAndFadesTheGlowsAsTheLoadAdvances)
{
    // Last run's load points at 1, 2, 3 and 4 s: the steps show 25 %, 50 %, 75 %.
    qelcore::ByteWriter times;
    for (float t : {1.0f, 2.0f, 3.0f, 4.0f})
        times.WriteF32(t);
    std::ofstream(mDir / "user" / "progressInfo", std::ios::binary)
        .write(reinterpret_cast<const char*>(times.Bytes().data()),
               static_cast<std::streamsize>(times.Bytes().size()));

    CLoadProgress progress;
    ASSERT_EQ(progress.Init(), 1);
    // The model the file lacks is logged and leaves its slot empty.
    EXPECT_GT(mLog.Count("LP_Missing"), 0u) << mLog.Text();
    progress.SetLogo(nullptr); // the logos have their own test

    mRender.Begin();
    auto step = [&]
    {
        // Load points closer than 10 ms give no new value.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        return progress.Step(1);
    };
    ASSERT_EQ(step(), 1); // the first step only records where the bar starts (25 %)
    EXPECT_TRUE(TakeDraws().empty());
    ASSERT_EQ(step(), 1); // 50 %: a third of the way from 25 % to 100 %
    std::vector<qelcore::SDrawRecord> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 4u);
    const float v = 1.0f - 25.0f / 75.0f;
    EXPECT_TRUE(draws[0].colourWrite);
    EXPECT_FALSE(draws[1].colourWrite) << "the fill model is a depth mask";
    EXPECT_NEAR(draws[1].world.m[0][0], v, 1e-4f);
    EXPECT_NEAR(draws[0].world.m[0][0], 1.0f, 1e-4f);
    for (int i : {2, 3})
    {
        EXPECT_TRUE(draws[i].depthTest);
        EXPECT_NEAR(draws[i].colour.w, v, 1e-4f);
    }
    EXPECT_NEAR(draws[0].colour.w, 1.0f, 1e-4f);
    EXPECT_EQ(progress.GetState(), 1);
}

TEST_F(LoadingScreenTest, LogoFramesOfTheirOwnKeepToTheFrameLimit)
{
    // Last run's load points every 10 ms: nearly every step below brings a new percent.
    qelcore::ByteWriter times;
    for (int i = 1; i <= 100; ++i)
        times.WriteF32(0.01f * static_cast<float>(i));
    std::ofstream(mDir / "user" / "progressInfo", std::ios::binary)
        .write(reinterpret_cast<const char*>(times.Bytes().data()),
               static_cast<std::streamsize>(times.Bytes().size()));

    CLoadProgress progress;
    ASSERT_EQ(progress.Init(), 1);
    auto* logo = new CLogoPlayer(5.0f, 5.0f, 5.0f, 0);
    ASSERT_EQ(logo->Load(L"DataLoc\\Logo", &mRender, mInputSys), 1);
    progress.SetLogo(logo);

    TakeDraws();
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    for (int i = 0; i < 30; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        ASSERT_EQ(progress.Step(0), 1);
        if (!TakeDraws().empty())
            ++frames;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(progress.GetLogo(), logo) << "the logo is still showing";
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, static_cast<int>(ms / 40.0) + 1) << "a logo frame at every percent step";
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
TEST_F(LoadProgressTest, LogosStandStillWhileTheGameIsInactive)
{
    mGameApp = new CGameApp();
    CLoadProgress progress;
    auto* logo = new CLogoPlayer(0.01f, 0.01f, 0.01f, 0);
    logo->SetImageCount(1);
    progress.SetLogo(logo);

    mGameApp->mActive = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(progress.Step(1), 1);
    ASSERT_EQ(progress.GetLogo(), logo);
    EXPECT_EQ(logo->GetPhase(), 1);
    EXPECT_FLOAT_EQ(logo->GetAlpha(), 0.0f);

    mGameApp->mActive = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(progress.Step(1), 1);
    EXPECT_EQ(progress.GetLogo(), nullptr); // in, hold and out within one step

    delete mGameApp;
    mGameApp = nullptr;
}
} // namespace
