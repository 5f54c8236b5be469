// Clips: the description file, subtitle timing and fades, the end with and without a video, the skip
// path through the overlay and its closing fade.
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/TextManager.h"
#include "engine/video/VideoObject3D.h"
#include "src/interface/RolikInterfaceMenu.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
namespace fs = std::filesystem;

// An overlay whose skip button is clicked on a chosen update; it keeps the fade it was drawn with.
class CClickedOverlay : public CRolikInterfaceMenu
{
public:
    CClickedOverlay() : CRolikInterfaceMenu(nullptr, nullptr) {}
    // Counts clickIn down and skips on the update that brings it to 0, so 1 means the very next
    // update. The test for > 0 comes first and keeps an unused counter at 0. On the click the base
    // update is not run.
    int Update(float dt, qelgame::CMouseCursor* cursor) override
    {
        if (clickIn > 0 && --clickIn == 0)
        {
            Skip();
            return 1;
        }
        return CRolikInterfaceMenu::Update(dt, cursor);
    }
    int Render() override
    {
        // Read before the base draws, so it is the fade that the clip had set for this draw.
        renderedFade = mSkipFade;
        return CRolikInterfaceMenu::Render();
    }
    int clickIn = 0;
    // -1 means that nothing has been drawn yet; a real fade lies between 0 and 1.
    float renderedFade = -1.0f;
};

// Gives each test an empty data folder, a core without a window, and an overlay and clip of its
// own. The clip reaches the overlay, the texts and the profile through globals, which the
// constructor sets and the destructor clears.
class RolikTest : public ::testing::Test
{
protected:
    RolikTest()
    {
        mCore.GetFileSystem()->SetRoot(mDir.Str());
        // The clip and the texts load through the current file system, so it is set before
        // anything is read.
        qelfile::CFileSystem::SetCurrent(mCore.GetFileSystem());
        mGameCore = &mCore;
        mTextManager = mCore.GetTextManager();
        // The expected height of the overlay bars is worked out from this 1024 x 768 size.
        mWidth2D = 1024.0f;
        mHeight2D = 768.0f;
        mGraphicsWidth = 1280.0f;
        mGraphicsHeight = 960.0f;
        // The subtitle keys of the tests are looked up in this table; it must be on disk before
        // the Load below.
        Write("Data/Texts.xml", R"(<Texts><Table Name="Video"><Text Key="a" Value="First"/>
                                   <Text Key="b" Value="Second"/></Table></Texts>)");
        mTextManager->Load(L"Data\\Texts.xml");
        mRolikInterfaceMenu = &mOverlay;
        // A blank profile, since the tests compare the whole list of seen clips.
        mCurrentProfile = CUserProfile{};
    }
    ~RolikTest() override
    {
        mRolikInterfaceMenu = nullptr;
        // The skip test points this at mClip, which is destroyed right after this body.
        mLevelRolik = nullptr;
        mCurrentProfile = CUserProfile{};
        mGameCore = nullptr;
        mTextManager = nullptr;
        qelfile::CFileSystem::SetCurrent(nullptr);
    }
    void Write(const std::string& file, const std::string& text)
    {
        merrow::test::WriteDataFile(mDir / file, text);
    }
    // A description in Data\Roliki\c.xml, loaded into mClip.
    void Describe(const std::string& body)
    {
        Write("Data/Roliki/c.xml", "<Rolik>" + body + "</Rolik>");
        // A null name keeps the file the clip already has, c.xml from its constructor. Each call
        // overwrites that file and reads it again.
        ASSERT_EQ(mClip.LoadFromXML(nullptr, 3), 1);
    }
    // The fixture clip: two seconds at 25 fps.
    void WithVideo(const std::string& more = "")
    {
        fs::create_directories(mDir / "Data" / "Videos");
        // copy_file throws if the target exists, so a test that calls this twice has to remove the
        // clip in between.
        fs::copy_file(fs::path(MERROW_FIXTURES) / "video" / "clip.ogv",
                      mDir / "Data" / "Videos" / "clip.ogv");
        // The video was copied without going through the file system, so its cache is dropped
        // before the clip looks for the file.
        qelfile::CFileSystem::GetCurrent().InvalidateCache();
        Describe(R"(<Video Name="Clip" File="Data\Videos\clip.ogv" Width="64" Height="48"/>)" + more);
        ASSERT_NE(mClip.GetVideo(), nullptr);
    }
    // Started, then one update of t seconds.
    void PlayTo(float t)
    {
        mClip.ResetPlay();
        // The first update starts the clip and counts as no time. Spending it on 0 s lets the next
        // one land exactly on t.
        mClip.Update(0.0f, nullptr);
        mClip.Update(t, nullptr);
    }
    // Updates of dt until the clip is finished; the seconds that took, -1 past limit.
    float SecondsToFinish(float dt, float limit)
    {
        for (float t = dt; t <= limit; t += dt)
        {
            mClip.Update(dt, nullptr);
            // Asked after each update. The answer has a side effect: a finished clip is entered in
            // the profile's list of seen clips.
            if (mClip.IsFinished())
                return t;
        }
        return -1.0f;
    }

    // Declared first and so destroyed last: the folder outlives the core, the overlay and the
    // clip.
    merrow::test::TempDir mDir;
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    CClickedOverlay mOverlay;
    CBaseRolik mClip{nullptr, L"Rolik_Test", L"c.xml"};
};

TEST_F(RolikTest, ReadsTheDescription)
{
    Describe(R"(<Video Name="V" File="Data\Videos\none.ogv" Width="200" Height="50"/><Sound Name="s"/>
                <Music Name="m"/><TimeToHide Value="3.5"/><HideOnLevel Value="1"/><BlackEnd Value="0"/>
                <Loop Value="1"/><VolumeAmbienBack Value="0.25"/><TimeEnd Value="9"/>
                <Text Key="a" Time1="1" Time2="2"/><Text Key="missing"/><Text Time2="7"/>)");
    EXPECT_TRUE(mClip.IsLoaded());
    EXPECT_EQ(mClip.GetVideoName(), L"V");
    // Height over width, 50 / 200.
    EXPECT_FLOAT_EQ(mClip.GetAspect(), 0.25f);
    EXPECT_EQ(mClip.GetSoundName(), L"s");
    EXPECT_EQ(mClip.GetMusicName(), L"m");
    EXPECT_FLOAT_EQ(mClip.TimeToHide, 3.5f);
    EXPECT_TRUE(mClip.GetHideOnLevel());
    EXPECT_EQ(mClip.GetBlackEnd(), 0);
    EXPECT_EQ(mClip.GetLoop(), 1);
    EXPECT_FLOAT_EQ(mClip.GetVolumeAmbienBack(), 0.25f);
    EXPECT_EQ(mClip.GetVideo(), nullptr) << "the video file does not exist";
    const auto& texts = mClip.GetTexts();
    // A Text with an unknown key or with no key at all still makes an entry, with an empty string,
    // so all three are counted.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Text, L"First");
    EXPECT_EQ(std::wstring(texts[0].Key.table), L"Video");
    // A Text without times takes those of the one before it.
    EXPECT_EQ(texts[1].Text, L"");
    EXPECT_FLOAT_EQ(texts[1].Time1, 1.0f);
    EXPECT_FLOAT_EQ(texts[1].Time2, 2.0f);
    EXPECT_FLOAT_EQ(texts[2].Time1, 1.0f);
    EXPECT_FLOAT_EQ(texts[2].Time2, 7.0f);
}

TEST_F(RolikTest, DefaultsAndMissingParts)
{
    // The first Text without times starts at 0 instead of taking an unset value.
    Describe(R"(<Video Width="300"/><Text Key="a"/>)");
    EXPECT_FLOAT_EQ(mClip.GetAspect(), 0.5f) << "a width alone keeps the aspect";
    // Nothing in the description sets the black end or the ambient volume, so these are the
    // defaults.
    EXPECT_EQ(mClip.GetBlackEnd(), 1);
    EXPECT_FLOAT_EQ(mClip.GetVolumeAmbienBack(), 1.0f);
    ASSERT_EQ(mClip.GetTexts().size(), 1u);
    EXPECT_FLOAT_EQ(mClip.GetTexts()[0].Time1, 0.0f);
    EXPECT_FLOAT_EQ(mClip.GetTexts()[0].Time2, 0.0f);

    Write("Data/Roliki/norolik.xml", "<Clip/>");
    // The file can be read, but its root is not Rolik, and that fails just as a missing file does.
    EXPECT_EQ(mClip.LoadFromXML(L"norolik.xml", 3), 0);
    EXPECT_EQ(mClip.LoadFromXML(L"absent.xml", 3), 0);
    // The new name is kept even though the load failed.
    EXPECT_EQ(mClip.GetFile(), L"absent.xml");
    EXPECT_TRUE(mClip.GetTexts().empty()) << "the failed read released the old subtitles";
    // Unloading succeeds after a failed load too, and leaves the clip marked as not loaded.
    EXPECT_EQ(mClip.UnLoad(3), 1);
    EXPECT_FALSE(mClip.IsLoaded());
}

TEST_F(RolikTest, AnAbsurdPictureSizeKeepsTheQuadBounded)
{
    // 1e30 / 1e-30 is 1e60, far above what a float can hold, so an unchecked division would give
    // infinity. The aspect must stay at 16 or below and the clip must still load.
    Describe(R"(<Video Width="1e-30" Height="1e30"/>)");
    EXPECT_LE(mClip.GetAspect(), 16.0f);
    EXPECT_EQ(mClip.Load(3), 1);
}

TEST_F(RolikTest, SubtitleFadesInAndOut)
{
    Describe(R"(<Text Key="a" Time1="2.0" Time2="5.0"/>)");
    // Each fade takes 0.5 s. At 2.25 the subtitle is 0.25 s in, so alpha is 0.5; at 4.9 it has 0.1
    // s left, so 0.2. Both end points are outside: at exactly 2.0 and 5.0 nothing shows. An alpha
    // of -1 stands for no subtitle.
    const struct
    {
        float t;
        const wchar_t* text;
        float alpha;
    } cases[] = {{1.0f, L"", -1},        {2.0f, L"", -1},        {2.25f, L"First", 0.5f},
                 {2.5f, L"First", 1.0f}, {4.5f, L"First", 1.0f}, {4.9f, L"First", 0.2f},
                 {5.0f, L"", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        // Overwrites the alpha of the case before, so a value that was not set again cannot pass.
        mOverlay.SetTextAlpha(-1.0f);
        PlayTo(c.t);
        EXPECT_EQ(mOverlay.GetText(), c.text);
        EXPECT_EQ(mClip.GetCurrentText(), c.alpha < 0 ? -1 : 0);
        if (c.alpha >= 0)
        {
            EXPECT_NEAR(mOverlay.GetTextAlpha(), c.alpha, 1e-4);
        }
    }
}

TEST_F(RolikTest, OfOverlappingSubtitlesTheLaterShows)
{
    // The second subtitle lies inside the first. At 1.5 s only the first runs, at 2.5 s both do
    // and the later entry wins, and at 3.5 s the second is over and the first comes back.
    Describe(R"(<Text Key="a" Time1="1" Time2="4"/><Text Key="b" Time1="2" Time2="3"/>)");
    PlayTo(1.5f);
    EXPECT_EQ(mOverlay.GetText(), L"First");
    mClip.Update(1.0f, nullptr);
    EXPECT_EQ(mOverlay.GetText(), L"Second");
    mClip.Update(1.0f, nullptr);
    EXPECT_EQ(mOverlay.GetText(), L"First");
}

TEST_F(RolikTest, WithoutAVideoItIsFinishedAtOnceAndSeenOnce)
{
    Describe(R"(<Video Name="Clip" File="Data\Videos\none.ogv"/>)");
    ASSERT_EQ(mClip.GetVideo(), nullptr);
    mClip.ResetPlay();
    // Asked twice on purpose: the first answer enters the clip in the profile and the second must
    // not enter it again. The list holds the Name of the Video, not the name the clip was built
    // with.
    EXPECT_EQ(mClip.IsFinished(), 1);
    EXPECT_EQ(mClip.IsFinished(), 1);
    EXPECT_EQ(mCurrentProfile.SeenRoliki, (std::vector<std::wstring>{L"Clip"}));
}

TEST_F(RolikTest, PlaysTheVideoAndEndsAfterTheClosingFade)
{
    WithVideo();
    mClip.ResetPlay();
    // The clip asks for (0.75 x 1024 - 512) / 2 = 128; the overlay leaves each bar 56 units.
    EXPECT_FLOAT_EQ(mOverlay.GetBarOffset(), 768.0f / 2 - 256.0f - 56.0f);
    // Half a second is passed in, yet the video still stands at 0, so starting late in a long
    // frame loses none of the picture.
    mClip.Update(0.5f, nullptr);
    EXPECT_FALSE(mClip.GetVideo()->IsStopped()) << "the first update starts the video";
    EXPECT_FLOAT_EQ(mClip.GetVideo()->GetTimeToDisplay(), 0.0f) << "and counts as no time";
    // Two seconds of video; the overlay's fade starts once more than 2 s have played and takes 1 s.
    const float t = SecondsToFinish(0.1f, 10.0f);
    // 2 s of video and 1 s of fade make 3 s. The fade waits for more than 2 s and the clip ends
    // past the fade's end, which costs a few steps of 0.1 s.
    EXPECT_GT(t, 2.9f);
    EXPECT_LT(t, 3.4f);
    EXPECT_EQ(mCurrentProfile.SeenRoliki, (std::vector<std::wstring>{L"Clip"}));
}

TEST_F(RolikTest, SkipStopsTheVideoAndEndsAfterTheFade)
{
    for (const char* blackEnd : {"1", "0"})
    {
        SCOPED_TRACE(blackEnd);
        WithVideo(std::string(R"(<BlackEnd Value=")") + blackEnd + R"("/>)");
        // Makes this the level's running clip, so that the skip can be seen to clear the pointer.
        mLevelRolik = &mClip;
        mClip.ResetPlay();
        mClip.Update(0.0f, nullptr);
        mClip.Update(0.2f, nullptr);
        mOverlay.clickIn = 1;
        // The 0.1 s of the click's own update does not count towards the fade: after another 0.5 s
        // it stands at exactly 0.5.
        mClip.Update(0.1f, nullptr);
        EXPECT_TRUE(mClip.GetVideo()->IsStopped());
        EXPECT_EQ(mLevelRolik, nullptr);
        EXPECT_EQ(mClip.IsFinished(), 0) << "the closing fade runs first";
        mClip.Update(0.5f, nullptr);
        mClip.Render();
        // With BlackEnd 0 the overlay is drawn without the fade, although the fade still runs and
        // times the end. The clip therefore sets mSkipFade to 0 for the draw and puts it back
        // afterwards, as the next check shows.
        EXPECT_FLOAT_EQ(mOverlay.renderedFade, blackEnd[0] == '1' ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(mOverlay.mSkipFade, 0.5f) << "the fade value is kept across the draw";
        EXPECT_EQ(mClip.IsFinished(), 0);
        // The fade is now at 1.0 exactly. The clip ends when the time goes past that, hence the
        // further 0.05 s.
        mClip.Update(0.5f, nullptr);
        EXPECT_EQ(mClip.IsFinished(), 0) << "the fade has only just reached its end";
        mClip.Update(0.05f, nullptr);
        EXPECT_EQ(mClip.IsFinished(), 1);
        // Clears the way for the second pass, whose copy would fail on an existing file.
        fs::remove(mDir / "Data" / "Videos" / "clip.ogv");
    }
}
} // namespace
