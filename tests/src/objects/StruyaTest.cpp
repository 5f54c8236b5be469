// Streams: growing in, staying, shrinking out, the scrolling layers, the scene's stop, and the
// draws with their stage-0 texture transform.

#include "src/objects/Struya.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Follows a stream through its life: off (-1), growing (0), steady (2) and shrinking (3), then off
// again. Make loads a CStruya from the fixture's model with chosen times and layers, and Until
// steps it and measures how long a change takes. The later tests look at the scrolling of the
// layers and at what Render records for each. How a stream came to run matters: the scene's
// Stop(0) spares one that the file shows and ends one started by SetState.
struct Struya : SObjectFixture
{
    Struya() { Write("room.QELM", CModelWriter().Quad("S_stream", 40, 200, 30, 6, 100).Text()); }

    std::unique_ptr<CStruya> Make(const std::string& attrs,
                                  const std::string& body = "<Struya Speed=\"0.5\"/>")
    {
        auto o = std::make_unique<CStruya>(core);
        EXPECT_EQ(o->Load(Props("<Properties NameModel=\"S_stream\" " + attrs + ">" + body + "</Properties>"),
                          L"room.QELM", 0, nullptr),
                  0);
        return o;
    }
    // Steps of 0.05 s until the condition holds; the seconds it took (-1 after 10 s).
    template <typename F> float Until(CStruya& o, F done)
    {
        // The condition is tested after each step, so a change is seen up to 0.05 s late. The
        // tolerance of 0.051 s in the tests comes from this.
        for (int i = 1; i <= 200; ++i)
        {
            o.Update(0.05f, nullptr);
            if (done())
                return 0.05f * static_cast<float>(i);
        }
        return -1.0f;
    }
};

TEST_F(Struya, GrowsInLengthThenWidthWhileFadingInAndStays)
{
    // The length goes from 0.2 to 1 at a rate of 1 / TimeBegin, so 0.8 * 2 = 1.6 s. The width
    // follows from 0.5 to 1 at 1 / TimeScale, another 0.5 s. The fade is complete after the first
    // 0.4 s.
    auto o = Make(R"(State="0" TimeBegin="2" TimeScale="1" Time="1")");
    EXPECT_EQ(o->GetState(), 0);
    EXPECT_FLOAT_EQ(o->GetLength(), 0.2f);
    EXPECT_FLOAT_EQ(o->GetWidth(), 0.5f);
    EXPECT_NEAR(Until(*o, [&] { return o->GetFade() >= 1.0f; }), 0.4f, 0.051f);
    EXPECT_NEAR(Until(*o, [&] { return o->GetLength() >= 1.0f; }), 1.2f, 0.051f); // 1.6 s in all
    EXPECT_NEAR(Until(*o, [&] { return o->GetState() == 2; }), 0.5f, 0.051f);
    EXPECT_FLOAT_EQ(o->GetWidth(), 1.0f);
    // A condition that never holds just lets ten seconds pass, far more than the Time of 1 s.
    Until(*o, [] { return false; }); // loaded streams keep their steady period for good
    EXPECT_EQ(o->GetState(), 2);
}

TEST_F(Struya, StopShrinksOutAfterTheSteadyPeriodThenFadesAndGoesOff)
{
    auto o = Make(R"(State="2" Time="0.5" TimeEnd="1")");
    // Stop(1) starts the way out: the steady period of 0.5 s runs first, then the width shrinks
    // from 1 to 0.2 in 0.8 s with TimeEnd 1. The fade happens only over the last stretch, from 0.2
    // to 0.1.
    o->Stop(1);
    EXPECT_NEAR(Until(*o, [&] { return o->GetState() == 3; }), 0.5f, 0.051f);
    // The small margin allows for the rounding of many subtracted steps; without it the width
    // could miss 0.2 by a hair and be noticed a step later.
    EXPECT_NEAR(Until(*o, [&] { return o->GetWidth() <= 0.2f + 1e-4f; }), 0.8f, 0.051f);
    EXPECT_FLOAT_EQ(o->GetFade(), 1.0f);
    EXPECT_NEAR(Until(*o, [&] { return o->GetState() == -1; }), 0.1f, 0.051f);
    EXPECT_FLOAT_EQ(o->GetWidth(), 0.1f);
    EXPECT_FLOAT_EQ(o->GetFade(), 0.0f);
    o->Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
}

TEST_F(Struya, TheScenesStopLeavesTheFilesStateAndStopsAStreamStartedLater)
{
    // The scene stops every object when it starts: a stream the file shows stays shown.
    auto shown = Make(R"(State="2" Time="1")");
    shown->Update(0.3f, nullptr);
    shown->Stop(0);
    EXPECT_EQ(shown->GetState(), 2);
    EXPECT_FLOAT_EQ(shown->GetFade(), 1.0f);

    // Without a State the stream is off after loading. Once SetState has shown it, the same
    // Stop(0) that left the first stream alone turns this one off.
    auto later = Make("");
    EXPECT_EQ(later->GetState(), -1);
    later->SetState(1, 2, 1);
    EXPECT_EQ(later->GetState(), 2);
    later->Stop(0);
    EXPECT_EQ(later->GetState(), -1);

    // Numbers outside the known states are not kept: the stream is simply off.
    for (const char* bad : {"State=\"3\"", "State=\"-4\""})
        EXPECT_EQ(Make(bad)->GetState(), -1) << bad;
}

TEST_F(Struya, LayersScrollAFullHeightInOneOverSpeedSeconds)
{
    // The second layer's tag is in capitals and still counts. It gives no dv and scrolls the other
    // way because its speed is negative.
    auto o = Make(R"(State="2" Time="100")", R"(<Struya dv="0.25" Speed="0.5"/><STRUYA Speed="-0.25"/>)");
    ASSERT_EQ(o->GetLayers().size(), 2u);
    // In a two-dimensional texture matrix the third row holds the shift, and its second entry
    // moves the picture along the height.
    EXPECT_FLOAT_EQ(o->GetLayers()[0].texture.m[2][1], 0.25f);
    // Offsets that differ by whole heights show the same picture.
    auto picture = [](float dv) { return std::remainder(dv, 1.0f); };
    // One second at speed 0.5 takes dv from 0.25 to -0.25. After the next second it is -0.75,
    // which shows the same picture as 0.25.
    for (int i = 0; i < 20; ++i)
        o->Update(0.05f, nullptr);
    EXPECT_NEAR(picture(o->GetLayers()[0].dv), -0.25f, 1e-4f);
    for (int i = 0; i < 20; ++i)
        o->Update(0.05f, nullptr);
    EXPECT_NEAR(picture(o->GetLayers()[0].dv), 0.25f, 1e-4f);
    EXPECT_NEAR(picture(o->GetLayers()[1].dv), 0.5f, 1e-4f);
    // Five more seconds scroll by 2.5 heights, so the offset has to wrap several times and stay in
    // range after every step.
    for (int i = 0; i < 100; ++i)
    {
        o->Update(0.05f, nullptr);
        EXPECT_GT(o->GetLayers()[0].dv, -1.0f); // wrapped at -1
        EXPECT_LE(o->GetLayers()[0].dv, 0.25f);
    }
    EXPECT_FLOAT_EQ(o->GetLayers()[0].texture.m[2][1], o->GetLayers()[0].dv);
}

TEST_F(Struya, DrawsEachLayerScaledFromItsSourceWithTheLayersTextureMatrix)
{
    auto o = Make(R"(State="0" TimeBegin="2" TimeScale="1")", R"(<Struya Speed="0.5"/><Struya dv="0.5"/>)");
    o->SetAlpha(2.0f);
    EXPECT_FLOAT_EQ(o->GetAlpha(), 1.0f);
    // No update has run yet, so the draws show the starting size and a fade of 0, which makes them
    // fully transparent although the object's alpha is 1.
    o->Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    const int seting = rs.GetRenderSetingID(L"MT_STRUYA");
    for (const auto& d : draws)
    {
        EXPECT_EQ(d.info.settingId, seting);
        EXPECT_TRUE(d.stage[0].transform);
        // Scrolling moves the texture coordinates outside 0 to 1, so the texture has to repeat;
        // clamping would smear its edge.
        EXPECT_FALSE(d.stage[0].clamp);
        EXPECT_FLOAT_EQ(d.world.m[0][0], 0.5f);  // width
        EXPECT_FLOAT_EQ(d.world.m[2][2], 0.2f);  // length
        EXPECT_FLOAT_EQ(d.world.m[3][0], 30.0f); // from the model's own place
        EXPECT_FLOAT_EQ(d.world.m[3][2], 100.0f);
        EXPECT_FLOAT_EQ(d.colour.w, 0.0f); // not faded in yet
    }
    // The layers are drawn in file order, so the dv of 0.5 belongs to the second draw.
    EXPECT_FLOAT_EQ(draws[1].stage[0].matrix.m[2][1], 0.5f);
    // The texture transform is a device state that lasts beyond the draw. Left on, it would shift
    // the textures of whatever is drawn next.
    EXPECT_EQ(rs.GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_DISABLE);

    // The placement is added to the model's own place: 30 + 10 = 40.
    o->SetPosition3D({10, 0, 0}); // the placement moves the stream
    o->Render();
    EXPECT_FLOAT_EQ(scene.TakeDraws()[0].world.m[3][0], 40.0f);
}

TEST_F(Struya, BadEntriesFailOrLeaveTheStreamOff)
{
    CStruya o(core);
    // Without a model name the load fails with a negative result. A name that matches no model, as
    // in the next load, returns 0 but leaves the stream off despite State 2.
    EXPECT_LT(o.Load(Props(R"(<Properties State="2"/>)"), L"room.QELM", 0, nullptr), 0);
    EXPECT_EQ(o.Load(Props(R"(<Properties nameModel="S_none" State="2"/>)"), L"room.QELM", 0, nullptr), 0);
    EXPECT_EQ(o.GetState(), -1);
    // Stop(0) must not bring back the file's state of 2 for a stream that has no model.
    o.Stop(0);
    EXPECT_EQ(o.GetState(), -1);
    const std::string log = scene.log.Text();
    EXPECT_NE(log.find("No find attribute  NameModel"), std::string::npos);
    EXPECT_NE(log.find("Load struya model."), std::string::npos);
}
} // namespace
