// The path mover: frame names, its speed across segments of different length, its runs, pauses and
// directions, the script's one run, its scale, and data that would stall or overrun it.

#include "src/objects/ROMoveSpline.h"

#include "engine/render/ImageCodec.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
using V = qelmath::Vec3<float>;

// Writes the models and paths that the tests share. The S_bird path has segments 100, 200 and 100
// long at one height, so it shows changes of speed but gives no height to scale by; P_climb rises
// evenly from 0 to 20 for that. P_one has too few points for a path. A model without a Spline
// attribute follows the path that bears its own name, which is why most tests name only S_bird.
struct Mover : SObjectFixture
{
    Mover()
    {
        Write("room.QELM", CModelWriter()
                               .Quad("S_bird", 10, 10)
                               .Quad("S_fish01", 10, 10)
                               .Quad("S_fish02", 10, 10)
                               .Quad("S_fish03", 10, 10)
                               .Quad("S_box", 10, 10, 300, 0, 300)
                               .Text());
        Write("room.QELP", CModelWriter()
                               .Points("S_bird", {{0, 0, 0}, {100, 0, 0}, {300, 0, 0}, {300, 0, 100}})
                               .Points("P_climb", {{0, 0, 0}, {100, 10, 0}, {200, 20, 0}})
                               .Points("P_one", {{5, 0, 5}})
                               .Text());
    }
    // Always writes both a Model and a Move element and expects a result of 0. Tests that need the
    // Move element absent, or another result from Load, build the mover themselves.
    std::unique_ptr<CROMoveSpline> Load(const std::string& model, const std::string& move)
    {
        auto m = std::make_unique<CROMoveSpline>(core);
        EXPECT_EQ(m->Load(Props("<Properties><Model " + model + "/><Move " + move + "/></Properties>"),
                          L"room.QELM", 0, nullptr),
                  0);
        return m;
    }
};

TEST_F(Mover, FramesAreTheModelNameNumberedFromOne)
{
    std::vector<std::wstring> names;
    Load(R"(Model="S_fish" CountKadr="3" Spline="S_bird")", "")->GetModelNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"S_fish01", L"S_fish02", L"S_fish03"}));
    // The same vector is passed again, so GetModelNames has to replace its contents, not add to
    // them. A single frame keeps the bare model name, without a number.
    Load(R"(Model="S_bird")", "")->GetModelNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"S_bird"});
}

TEST_F(Mover, SpeedStaysSteadyAcrossSegmentsOfDifferentLength)
{
    auto m = Load(R"(Model="S_bird")", R"(TimeMove="1" Rand="0" Loop="1")");
    m->Play(0);
    // The limit of 40 steps, 2 s for a segment of 1 s, makes a mover that never advances fail at
    // the assertion below instead of looping for ever.
    for (int i = 0; i < 40 && m->GetCurrentPoint() == 0; ++i)
        m->Update(0.05f, nullptr);
    // Into the second segment, twice as long as the first: half the rate at its start, rising to
    // the nominal rate at 40 % of it.
    ASSERT_EQ(m->GetCurrentPoint(), 1);
    const float start = m->GetProgress();
    // A step this small measures the rate at one spot. The rate climbs from 0.5 to 1 over 0.4 of
    // the segment, about 0.00125 in this step, which the tolerance of 2e-3 covers. At progress
    // 0.2, for example, s is 0.5 and the rate 0.75.
    m->Update(0.001f, nullptr);
    const float s = start / 0.4f;
    EXPECT_NEAR((m->GetProgress() - start) / 0.001f, 0.5f * (1.0f - s) + s, 2e-3f);
    while (m->GetProgress() < 0.45f)
        m->Update(0.05f, nullptr);
    // Past 0.4 the rate is the nominal one again: 0.05 s of a 1 s segment is 0.05 of progress.
    const float late = m->GetProgress();
    m->Update(0.05f, nullptr);
    EXPECT_NEAR(m->GetProgress() - late, 0.05f, 1e-4f);

    // Without a Move element a segment takes a second.
    auto defaults = std::make_unique<CROMoveSpline>(core);
    ASSERT_EQ(defaults->Load(Props(R"(<Properties><Model Model="S_bird"/></Properties>)"), L"room.QELM", 0,
                             nullptr),
              0);
    defaults->Play(0);
    defaults->Update(0.5f, nullptr);
    EXPECT_NEAR(defaults->GetProgress(), 0.5f, 1e-5f);
}

TEST_F(Mover, RunsPausesAndDirections)
{
    // Rand 0: every run from point 0 forwards; an open path pauses (hidden) between runs.
    auto forward = Load(R"(Model="S_bird")", R"(TimeMove="0.5" Rand="0" TimeStop1="1" TimeStop2="1")");
    bool paused = false, drawnWhilePaused = false;
    // 10 s in all. A run takes about 1.5 s and its pause 1 s, so the loop sees several of both.
    for (int i = 0; i < 200; ++i)
    {
        forward->Update(0.05f, nullptr);
        EXPECT_EQ(forward->GetDirection(), 1);
        if (forward->IsPausing())
        {
            paused = true;
            // The mover is already back at the start of the next run while it waits.
            EXPECT_EQ(forward->GetCurrentPoint(), 0);
            forward->Render();
            drawnWhilePaused |= !scene.TakeDraws().empty();
        }
    }
    EXPECT_TRUE(paused);
    EXPECT_FALSE(drawnWhilePaused);

    // Rand 1: some runs go backwards, with the model's up negated; Loop never pauses.
    bool backwards = false;
    auto random =
        Load(R"(Model="S_bird")", R"(TimeMove="0.1" Rand="1" Loop="0" TimeStop1="0" TimeStop2="0")");
    // The direction is drawn for each run, so the loop goes on until a backward one turns up; 20 s
    // at roughly 0.3 s a run leaves room for dozens.
    for (int i = 0; i < 400 && !backwards; ++i)
    {
        random->Update(0.05f, nullptr);
        if (random->GetDirection() < 0)
        {
            backwards = true;
            EXPECT_LT(random->GetFrame(0)->GetUp3D().y, 0.0f);
        }
    }
    EXPECT_TRUE(backwards);
    // The 5 s stops would show up as pauses if Loop did not override them.
    auto loop = Load(R"(Model="S_bird")", R"(TimeMove="0.1" Rand="0" Loop="1" TimeStop1="5" TimeStop2="5")");
    for (int i = 0; i < 100; ++i)
    {
        loop->Update(0.05f, nullptr);
        EXPECT_FALSE(loop->IsPausing());
    }
}

TEST_F(Mover, TheScriptsOneRunEndsAtThePathsEnd)
{
    auto m = Load(R"(Model="S_bird")", R"(TimeMove="0.5" Rand="0" TimeStop1="3" TimeStop2="3")");
    m->Play(0);
    EXPECT_EQ(m->GetRunState(), CROMoveSpline::ONE_RUN);
    EXPECT_EQ(m->GetCurrentPoint(), 0);
    // The run needs about 1.5 s of these 5 s. It has to end in STOPPED and not in the 3 s pause
    // that follows a free run.
    for (int i = 0; i < 100; ++i)
        m->Update(0.05f, nullptr);
    EXPECT_EQ(m->GetRunState(), CROMoveSpline::STOPPED);
    const V end = m->GetPosition();
    m->Render();
    EXPECT_EQ(scene.TakeDraws().size(), 1u) << "a stopped mover is drawn where it stands";

    // Mode 2 goes on from where it stands, also out of a pause.
    auto resumed = Load(R"(Model="S_bird")", R"(TimeMove="0.5" Rand="0" TimeStop1="3" TimeStop2="3")");
    resumed->Restart();
    resumed->Update(0.6f, nullptr);
    // Play(2) must keep this point, where Play(0) would go back to point 0. The 0.05 s step after
    // it is a tenth of a segment's time, so that the comparison is not upset by normal progress.
    const int point = resumed->GetCurrentPoint();
    resumed->Play(2);
    resumed->Update(0.05f, nullptr);
    EXPECT_EQ(resumed->GetCurrentPoint(), point);
    EXPECT_EQ(resumed->GetRunState(), CROMoveSpline::ONE_RUN);
    for (int i = 0; i < 100; ++i)
        resumed->Update(0.05f, nullptr);
    EXPECT_EQ(resumed->GetRunState(), CROMoveSpline::STOPPED);
    EXPECT_NEAR(resumed->GetPosition().x, end.x, 1e-3f);

    // Stop 1 stops; other values only with Infinity 0.
    auto still = Load(R"(Model="S_bird")", "");
    // Infinity is 1 by default, so this call leaves the mover running.
    still->Stop(0);
    EXPECT_EQ(still->GetRunState(), CROMoveSpline::FREE);
    still->Stop(1);
    EXPECT_EQ(still->GetRunState(), CROMoveSpline::STOPPED);
    auto finite = Load(R"(Model="S_bird")", R"(Infinity="0")");
    finite->Stop(0);
    EXPECT_EQ(finite->GetRunState(), CROMoveSpline::STOPPED);
}

TEST_F(Mover, ScaleFollowsTheHeightOnThePath)
{
    auto climb =
        Load(R"(Model="S_bird" Spline="P_climb")", R"(TimeMove="1" Rand="0" MinScale="1" MaxScale="3")");
    climb->Play(0);
    climb->Update(0.5f, nullptr);
    // Half-way along the first segment the height is 5 of the path's 20, a share of 0.25, so the
    // scale is 1 + 0.25 * (3 - 1) = 1.5.
    EXPECT_NEAR(climb->GetScaleNow(), 1.5f, 1e-4f);
    auto flat = Load(R"(Model="S_bird")", R"(MinScale="1" MaxScale="3")");
    flat->Restart();
    // Every point of this path has the same height, so there is no range to take a share of; the
    // scale is the middle of 1 and 3.
    EXPECT_FLOAT_EQ(flat->GetScaleNow(), 2.0f);
    auto same = Load(R"(Model="S_bird" Spline="P_climb")", R"(MinScale="2" MaxScale="2")");
    for (int i = 0; i < 10; ++i)
        same->Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(same->GetScaleNow(), 2.0f);
}

TEST_F(Mover, CarriesATargetInPlaceOfItsFrames)
{
    // Declared before the mover, so it is destroyed after it and the pointer given to SetTarget
    // stays valid throughout.
    qelgame::CStaticObject3D box(core);
    ASSERT_TRUE(box.LoadModel(L"room.QELM", L"S_box", 0, nullptr));
    auto m = Load(R"(Model="S_bird")", R"(TimeMove="1" Rand="0")");
    m->SetTarget(&box);
    m->Play(0);
    m->Update(0.5f, nullptr);
    m->Render();
    const auto draws = scene.TakeDraws();
    // One draw means the box takes the place of the bird's frame and is not added to it.
    ASSERT_EQ(draws.size(), 1u);
    // Half of the first segment, 0 to 100, is x = 50. The 300 the box was modelled at is replaced
    // by the path position, not added to it.
    EXPECT_NEAR(draws[0].world.m[3][0], 50.0f, 1e-3f);
    m->SetTarget(nullptr);
}

TEST_F(Mover, DataThatWouldStallOrOverrunIsTamed)
{
    // Load still returns 0 here, although the file has only three of the numbered fish models. The
    // 50 frames asked for are cut to 40.
    auto m = Load(R"(Model="S_fish" CountKadr="50" TimeAnim="0" Spline="S_bird")", R"(TimeMove="0")");
    EXPECT_EQ(m->GetCountKadr(), 40);
    for (int i = 0; i < 50; ++i)
    {
        m->Update(0.05f, nullptr);
        // A segment time of 0 used as a divisor would show up here as an infinite or NaN position.
        EXPECT_TRUE(std::isfinite(m->GetPosition().x));
        EXPECT_GE(m->GetCurrentFrame(), 0);
        EXPECT_LT(m->GetCurrentFrame(), 40);
        m->Render();
    }
    EXPECT_NE(scene.log.Text().find("TimeMove = 0"), std::string::npos);
    EXPECT_NE(scene.log.Text().find("TimeAnim = 0"), std::string::npos);

    // A path of one point is no path: the mover stands where it is.
    auto one = std::make_unique<CROMoveSpline>(core);
    EXPECT_EQ(one->Load(Props(R"(<Properties><Model Model="S_bird" Spline="P_one"/></Properties>)"),
                        L"room.QELM", 0, nullptr),
              1);
    // The single point is dropped, so the count is 0 and not 1. The calls after this only have to
    // get through without a path to follow.
    EXPECT_EQ(one->GetPointCount(), 0);
    one->Play(0);
    one->Update(0.5f, nullptr);
    one->Render();
    // Without a Model element nothing loads, and nothing fails.
    auto empty = std::make_unique<CROMoveSpline>(core);
    // Any result that is not negative counts as success here, not just 0.
    EXPECT_GE(empty->Load(Props("<Properties/>"), L"room.QELM", 0, nullptr), 0);
    empty->Update(0.1f, nullptr);
    empty->Render();
}

TEST_F(Mover, InTextureModeOneModelRunsThroughTheNumberedTextures)
{
    // Sixteen bytes are 2 x 2 pixels of four bytes. The files hold PNG data under .tga names,
    // numbered from 1 without a leading zero, unlike the model frames.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(qelcore::WritePng((dir / ("wing" + std::to_string(i) + ".tga")).string(), 2, 2,
                                      std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(60 * i))));
    auto m = Load(R"(Model="S_bird" Texture="wing" CountKadr="3" TimeAnim="0.3")", R"(Loop="1")");
    std::vector<std::wstring> names;
    m->GetModelNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"S_bird"}) << "one model, not numbered";
    std::vector<std::wstring> seen;
    for (int i = 0; i < 12; ++i) // two passes of 0.3 s
    {
        m->Update(0.05f, nullptr);
        // The frame index stays 0 because there is one model; what changes is the texture on its
        // mesh.
        EXPECT_EQ(m->GetCurrentFrame(), 0);
        seen.push_back(m->GetFrame(0)->GetMesh()->GetTexture(0, 0).GetFileName());
    }
    // Three textures share 0.3 s, so each lasts 0.1 s, two steps, and appears about four times in
    // two passes. Three is accepted in case a change falls on the edge of a step. The name is
    // searched for within the file name, so a folder or extension around it does not matter.
    for (int i = 1; i <= 3; ++i)
        EXPECT_GE(std::count_if(seen.begin(), seen.end(),
                                [&](const std::wstring& f)
                                { return f.find(L"wing" + std::to_wstring(i)) != std::wstring::npos; }),
                  3)
            << "texture " << i;
}

TEST_F(Mover, ASecondLoadStartsFromTheDefaults)
{
    auto m =
        Load(R"(Model="S_fish" CountKadr="3" Spline="S_bird")", R"(TimeMove="0.5" Loop="1" Infinity="0")");
    ASSERT_EQ(m->Load(Props(R"(<Properties><Model Model="S_bird"/></Properties>)"), L"room.QELM", 0, nullptr),
              0);
    std::vector<std::wstring> names;
    m->GetModelNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"S_bird"});
    m->Stop(0);
    EXPECT_EQ(m->GetRunState(), CROMoveSpline::FREE) << "Infinity is 1 again";
    m->Play(0);
    m->Update(0.5f, nullptr);
    EXPECT_NEAR(m->GetProgress(), 0.5f, 1e-5f) << "a second a segment again";
}
} // namespace
