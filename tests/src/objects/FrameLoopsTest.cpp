// The model frame loop, the texture frame loop and the texture scroller: timing and pauses, frame
// names and caps, indexes that stay inside the frames whatever the direction, and what is drawn.

#include "src/objects/ROAnimModelLoop.h"
#include "src/objects/ROAnimTextureLoop.h"
#include "src/objects/ROMoveTexture.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Builds a small scene on disk, then steps the frame loops and the scroller through it by hand.
// The fixture's constructor writes one model file and four textures before a test body runs, and
// Make loads an object against them from an attribute string. The tests move time with Update, ask
// for the frame, offset or play state, and call Render, whose draws the shared scene records until
// TakeDraws hands them over and empties the list. A test that checks draws therefore takes them
// before it renders again.
struct FrameLoops : SObjectFixture
{
    FrameLoops()
    {
        CModelWriter w;
        w.Quad("S_drop", 10, 10, 0, 5, 0);
        for (int i = 1; i <= 60; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof name, "S_drop%02d", i);
            w.Quad(name, 10, 10, 30, 5, 40);
        }
        w.Quad("S_water", 100, 50, -40, 3, 20);
        Write("room.QELM", w.Text());
        for (int i = 1; i <= 4; ++i)
            WritePng("tex" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
    }
    // A separate void method because ASSERT_TRUE returns from the function it stands in, which a
    // constructor does not allow. A failure ends only this call; the constructor goes on to the
    // next texture.
    void WritePng(const std::string& name)
    {
        const std::vector<std::uint8_t> px(4 * 4 * 4, 255);
        ASSERT_TRUE(qelcore::WritePng((dir / name).string(), 4, 4, px));
    }
    // Uses EXPECT_EQ since an ASSERT cannot stand in a function that returns a value. After a
    // failed load the object is still returned, so later checks in the test may fail as well.
    template <class T> std::unique_ptr<T> Make(const std::string& attrs)
    {
        auto o = std::make_unique<T>(core);
        EXPECT_EQ(o->Load(Props("<Properties " + attrs + "/>"), L"room.QELM", 0, nullptr), 0);
        return o;
    }
};

TEST_F(FrameLoops, AModelLoopPassesAtItsRateAndHidesDuringItsPause)
{
    auto o = Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="12" CountKadrSek="24" TimeStop="1")");
    // A pass takes 0.5 s, then 1 s of nothing, then the next pass.
    struct Sample
    {
        float at;
        int frame;
    } samples[] = {{0.01f, 0}, {0.25f, 5}, {0.45f, 10}, {0.75f, -1}, {1.4f, -1}, {1.75f, 5}, {2.25f, -1}};
    // One period is 12 / 24 = 0.5 s of frames plus the 1 s pause. So 0.75 and 1.4 fall in the
    // first pause, 1.75 is 0.25 s into the second pass and 2.25 is in the second pause; -1 stands
    // for no frame.
    float t = 0.0f;
    for (const Sample& s : samples)
    {
        // The half step of 0.005 absorbs the rounding of the summed 0.01 steps, so the count of
        // updates does not hang on the last bit of t.
        while (t + 0.005f < s.at)
        {
            o->Update(0.01f, nullptr);
            t += 0.01f;
        }
        EXPECT_EQ(o->CurrentFrame(), s.frame) << s.at;
    }
    // The last sample, 2.25 s, left the loop in its pause, so nothing may be drawn here.
    o->Render();
    EXPECT_TRUE(scene.TakeDraws().empty());

    // A pause range draws a new pause after each forward pass.
    auto ranged = Make<CROAnimModelLoop>(
        R"(NameModel="S_drop" CountKadr="12" CountKadrSek="24" TimeStop1="0.5" TimeStop2="2")");
    std::vector<float> pauses{ranged->GetPauseLength()};
    // 20 s in all. The longest cycle is 0.5 s of frames and 2 s of pause, so about eight passes
    // fit in even with the longest pauses, enough for more than five entries. Two equal draws in a
    // row would count as one.
    for (int i = 0; i < 2000; ++i)
    {
        ranged->Update(0.01f, nullptr);
        if (ranged->GetPauseLength() != pauses.back())
            pauses.push_back(ranged->GetPauseLength());
    }
    EXPECT_GT(pauses.size(), 5u);
    for (float p : pauses)
    {
        // The bounds are the seconds times 2, the passes per second at 24 / 12, so 0.5 s to 2 s
        // becomes 1 to 4 pass lengths.
        EXPECT_GE(p, 0.5f * 2.0f);
        EXPECT_LE(p, 2.0f * 2.0f);
    }
}

TEST_F(FrameLoops, FrameNamesAndCaps)
{
    std::vector<std::wstring> names;
    Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="1")")->GetModelNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"S_drop"}));
    // The same vector goes in again with one name still in it; exactly 12 names afterwards shows
    // that the call replaces the content and does not append.
    Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="12")")->GetModelNames(names);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names.front(), L"S_drop01");
    EXPECT_EQ(names.back(), L"S_drop12");
    EXPECT_EQ(Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="80")")->GetCountKadr(), 60);
    EXPECT_EQ(Make<CROAnimTextureLoop>(R"(NameModel="S_water" CountKadr="40")")->GetCountKadr(), 32);
    // A rate without frames divides by nothing: the speed stays and a warning says so.
    auto none = Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="0" CountKadrSek="24")");
    none->Update(1.0f, nullptr);
    none->Render();
    EXPECT_NE(scene.log.Text().find("CountKadrSek without frames"), std::string::npos);
}

TEST_F(FrameLoops, IndexesStayInsideTheFramesWhateverTheDirection)
{
    // Turned backwards mid-pass (the backward formula on a forward position), and steps of two.
    auto turned = Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="60" CountKadrSek="60")");
    // A pass of 60 frames at 60 a second lasts 1 s, so this stops halfway through.
    turned->Update(0.5f, nullptr);
    turned->Play(1);
    EXPECT_EQ(turned->CurrentFrame(), 59);
    turned->Render();
    for (const char* napr : {"2", "-2"})
    {
        auto m =
            Make<CROAnimModelLoop>(std::string("NameModel=\"S_drop\" CountKadr=\"60\" CountKadrSek=\"30\" "
                                               "StopRender=\"1\" Napr=\"") +
                                   napr + "\"");
        auto t =
            Make<CROAnimTextureLoop>(std::string("NameModel=\"S_water\" TextreName=\"tex\" "
                                                 "TextreName2=\".png\" CountKadr=\"4\" CountKadrSek=\"8\" "
                                                 "Napr=\"") +
                                     napr + "\"");
        // 7 s in steps that do not match a frame length: 0.07 s is 2.1 model frames or 0.56
        // texture frames at the plain rate. Both loops run over their ends several times, and
        // rendering at each step makes the index pick a real frame.
        for (int i = 0; i < 100; ++i)
        {
            m->Update(0.07f, nullptr);
            t->Update(0.07f, nullptr);
            EXPECT_GE(m->CurrentFrame(), 0) << napr;
            EXPECT_LT(m->CurrentFrame(), 60) << napr;
            EXPECT_GE(t->GetFrame(), 0) << napr;
            EXPECT_LT(t->GetFrame(), 4) << napr;
            m->Render();
            t->Render();
        }
    }
    scene.TakeDraws();
}

TEST_F(FrameLoops, ModelLoopDrawsItsFrameOnceOrAsTwoOverlaysAndStopsByItsInfinity)
{
    auto plain = Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="4" CountKadrSek="4")");
    plain->LoadTransformForMesh();
    plain->Update(0.3f, nullptr);
    plain->Render();
    auto draws = scene.TakeDraws();
    // Stops the test on a wrong count, because indexing an empty vector below would be undefined.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].info.mode, qelcore::EDrawMode::Normal);
    EXPECT_FLOAT_EQ(draws[0].world.m[3][0], 30.0f); // where the frames stand in the file
    EXPECT_FLOAT_EQ(draws[0].world.m[3][2], 40.0f);

    auto overlay = Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="4" Overlay="1" Alpha="0.5")");
    overlay->Render();
    draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].info.mode, qelcore::EDrawMode::Overlay);

    plain->Stop(0); // Infinity 1: rewinds, plays on
    EXPECT_EQ(plain->GetPlayState(), 1);
    EXPECT_FLOAT_EQ(plain->GetPosition(), 0.0f);
    plain->Stop(1);
    EXPECT_EQ(plain->GetPlayState(), 2);
    auto once = Make<CROAnimModelLoop>(R"(NameModel="S_drop" CountKadr="4" Infinity="0")");
    EXPECT_EQ(once->GetPlayState(), 2);
    // Infinity 0 loads stopped, so it has to be started first; otherwise the state 2 after Stop
    // (0) would prove nothing.
    once->Play(0);
    once->Stop(0);
    EXPECT_EQ(once->GetPlayState(), 2);
}

TEST_F(FrameLoops, TextureLoopSwapsTexturesAndTintsByItsColour)
{
    auto o = Make<CROAnimTextureLoop>(R"(NameModel="S_water" TextreName="tex" TextreName2=".png"
                                        CountKadr="4" CountKadrSek="4" Color="0x80FF8000")");
    // At 4 frames a second, 0.3 s is 1.2 frames and gives frame 1, and 0.8 s is 3.2 and gives
    // frame 3. The third step passes the end of the 1 s pass and is back on frame 0.
    for (const auto& [dt, frame] : {std::pair{0.3f, 1}, std::pair{0.5f, 3}, std::pair{0.45f, 0}})
    {
        o->Update(dt, nullptr);
        EXPECT_EQ(o->GetFrame(), frame);
        o->Render();
        const auto draws = scene.TakeDraws();
        ASSERT_EQ(draws.size(), 1u);
        // Compares the last nine characters, the length of "tex02.png", so the folder in front
        // does not matter. File numbers start at 1, hence frame + 1.
        EXPECT_EQ(draws[0].info.texture[0].substr(draws[0].info.texture[0].size() - 9),
                  L"tex0" + std::to_wstring(frame + 1) + L".png");
        // The colour reads as alpha, red, green, blue: 0x80 is the 128 / 255 in w, 0xFF the full
        // red, 0x80 the green and 0x00 the blue.
        EXPECT_NEAR(draws[0].colour.x, 1.0f, 1e-3f);
        EXPECT_NEAR(draws[0].colour.y, 128.0f / 255.0f, 1e-3f);
        EXPECT_NEAR(draws[0].colour.z, 0.0f, 1e-3f);
        EXPECT_NEAR(draws[0].colour.w, 128.0f / 255.0f, 1e-3f);
    }
    // The object's alpha multiplies the colour's own: 0.5 * 128 = 64.
    o->SetAlpha(0.5f);
    o->Render();
    EXPECT_NEAR(scene.TakeDraws()[0].colour.w, 64.0f / 255.0f, 1e-3f);
}

TEST_F(FrameLoops, ScrollerShiftsTheRepeatingTextureAndWrapsWithoutAJump)
{
    auto o = Make<CROMoveTexture>(R"(NameModel="S_water" Vu="0.5" Dx="0.25")");
    EXPECT_FLOAT_EQ(o->GetOffsetU(), 0.25f);
    o->Play(0); // from 0, not from Dx
    EXPECT_FLOAT_EQ(o->GetOffsetU(), 0.0f);
    for (int i = 0; i < 10; ++i)
        o->Update(0.1f, nullptr);
    EXPECT_NEAR(o->GetOffsetU(), 0.5f, 1e-4f);
    for (int i = 0; i < 11; ++i)
        o->Update(0.1f, nullptr);
    EXPECT_NEAR(o->GetOffsetU(), 0.05f, 1e-4f); // past 1: a whole width back, the same picture
    o->Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].stage[0].transform);
    // The shift sits in the third row because Direct3D extends a two-dimensional texture
    // coordinate with a 1 in third place.
    EXPECT_NEAR(draws[0].stage[0].matrix.m[2][0], 0.05f, 1e-4f);
    EXPECT_FALSE(draws[0].stage[0].clamp);
    EXPECT_FLOAT_EQ(draws[0].world.m[3][0], -40.0f);
    // Render has to switch the transform off again, or later draws on stage 0 would be shifted
    // too.
    EXPECT_EQ(rs.GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_DISABLE);

    // Play restarts from 0 in this direction as well: 0.5 s at 0.5 gives -0.25, where going on
    // from 0.05 would give -0.2.
    o->Play(1);
    o->Update(0.5f, nullptr);
    EXPECT_NEAR(o->GetOffsetU(), -0.25f, 1e-4f);
    o->Stop(0); // Infinity 1: only Stop (1) stops
    EXPECT_EQ(o->GetPlayState(), 1);
    o->Stop(1);
    EXPECT_EQ(o->GetPlayState(), 2);

    auto overlay = Make<CROMoveTexture>(R"(NameModel="S_water" Vu="0.5" AsOverlay="2")");
    overlay->Render();
    draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& d : draws)
        EXPECT_EQ(d.info.mode, qelcore::EDrawMode::Overlay);
}
} // namespace
