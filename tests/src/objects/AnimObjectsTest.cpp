// The flip-book's frame series and timing, and the engine animation object's play modes.

#include "engine/render/ImageCodec.h"
#include "src/objects/AnimObject3D.h"
#include "src/objects/AnimTexture3D.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Fixture for the flip-book: a scene file with the single quad S_fire, to which each test adds the
// numbered pictures it needs.
struct AnimTexture : SObjectFixture
{
    AnimTexture() { Write("room.QELM", CModelWriter().Quad("S_fire", 20, 20, 10, 0, 5).Text()); }

    // Writes one small picture per number, padded to two digits: 4 becomes fire04.png. That
    // matches the BaseTexture "fire" and ExtTexture ".png" given in Make.
    void Frames(const std::vector<int>& numbers)
    {
        // Four pixels of four bytes each, all white and opaque, for a 2 by 2 picture.
        const std::vector<std::uint8_t> px(4 * 4, 0xFF);
        for (int n : numbers)
        {
            char name[32];
            std::snprintf(name, sizeof name, "fire%02d.png", n);
            ASSERT_TRUE(qelcore::WritePng((std::filesystem::path(dir.Str()) / name).string(), 2, 2, px));
        }
        // The file system caches what it has looked up, so it must be told about files written
        // without it. The same holds after a file is removed.
        core->GetFileSystem()->InvalidateCache();
    }
    // Loads a flip-book with a period of 0.1 s by default. Passing an empty string leaves
    // DeltaTime out altogether.
    std::unique_ptr<CAnimTexture3D> Make(const std::string& attrs = "DeltaTime=\"0.1\"")
    {
        auto o = std::make_unique<CAnimTexture3D>(core);
        EXPECT_EQ(o->Load(Props("<Properties NameModel=\"S_fire\" BaseTexture=\"fire\" ExtTexture=\".png\" " +
                                attrs + "/>"),
                          L"room.QELM", 0, nullptr),
                  0);
        return o;
    }
};

// Frames are counted from 1 until a number is missing. With fire04.png gone the count falls from
// 12 to 3, although 5 to 12 are still in the folder. Reaching the end of the series is normal and
// must not log a "not found".
TEST_F(AnimTexture, TheSeriesEndsAtTheFirstMissingNumber)
{
    std::vector<int> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(i);
    Frames(twelve);
    EXPECT_EQ(Make()->GetFrameCount(), 12);
    std::filesystem::remove_all(dir.Str() + "/fire04.png");
    core->GetFileSystem()->InvalidateCache();
    auto o = Make();
    EXPECT_EQ(o->GetFrameCount(), 3);
    EXPECT_EQ(scene.log.Count("not found"), 0u);
    // Without BaseTexture or NameModel the object fails; without the mesh it stays, with no frames.
    CAnimTexture3D bad(core);
    EXPECT_EQ(bad.Load(Props("<Properties NameModel=\"S_fire\"/>"), L"room.QELM", 0, nullptr), E_FAIL);
    EXPECT_EQ(bad.Load(Props("<Properties BaseTexture=\"fire\"/>"), L"room.QELM", 0, nullptr), E_FAIL);
    EXPECT_EQ(
        bad.Load(Props("<Properties NameModel=\"S_none\" BaseTexture=\"fire\"/>"), L"room.QELM", 0, nullptr),
        0);
    EXPECT_EQ(bad.GetFrameCount(), 0);
    // Discards the draws recorded so far, so that the next TakeDraws holds only what this object's
    // Render adds.
    scene.TakeDraws();
    bad.Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
}

// The accumulator carries the remainder over between updates. 0.35 s is three periods of 0.1 with
// 0.05 left, giving frame 3. Adding 0.06 makes 0.11, one more period, and frame 4 of a four-frame
// series wraps to 0.
TEST_F(AnimTexture, FramesAdvanceByWholePeriodsAndWrap)
{
    Frames({1, 2, 3, 4});
    auto o = Make();
    o->Update(0.35f, nullptr);
    EXPECT_EQ(o->GetFrame(), 3);
    EXPECT_NEAR(o->GetAccumulator(), 0.05f, 1e-5f);
    o->Update(0.06f, nullptr);
    EXPECT_EQ(o->GetFrame(), 0);
    // The current frame's texture is the one drawn.
    o->Update(0.1f, nullptr);
    scene.TakeDraws();
    o->Render();
    const auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].texture[0], 0u);
    // No DeltaTime freezes the first frame.
    auto still = Make("");
    still->Update(5.0f, nullptr);
    EXPECT_EQ(still->GetFrame(), 0);
}

// Fixture for the animation object: the walker clip is copied to Data/Animation under the root,
// and the quad S_walker gives the object its place at x = 300.
struct AnimObject : SObjectFixture
{
    AnimObject()
    {
        std::filesystem::create_directories(std::filesystem::path(dir.Str()) / "Data/Animation");
        std::filesystem::copy_file(std::string(MERROW_FIXTURES) + "/anim/Data/Animation/walker.gltf",
                                   std::filesystem::path(dir.Str()) / "Data/Animation/walker.gltf");
        Write("room.QELM", CModelWriter().Quad("S_walker", 20, 20, 300, 0, 40).Text());
    }
    std::unique_ptr<CAnimObject3D> Make(const std::string& attrs)
    {
        auto o = std::make_unique<CAnimObject3D>(core);
        EXPECT_EQ(
            o->Load(
                Props("<Properties NameModel=\"S_walker\" NameAnimXml=\"walker.gltf\" NameAnim=\"Walker\" " +
                      attrs + "/>"),
                L"room.QELM", 0, nullptr),
            0)
            << attrs;
        return o;
    }
};

// Without Infinity the clip loops, and Blend alone changes neither the looping nor the 2D flag.
// Infinity="0" plays it once, and only together with Blend="1" does GetRender2D become 0.
TEST_F(AnimObject, PlaysLoopedOrOnceByInfinityAndBlend)
{
    using qelgame::E_STATE_ANIMATION_END;
    using qelgame::E_STATE_ANIMATION_IDLE;
    using qelgame::E_STATE_ANIMATION_PLAY;
    // The walker's clip lasts 2 s: a loop still plays after 3 s, a once-play is back at rest.
    struct Case
    {
        const char* attrs;
        qelgame::E_STATE_ANIMATION after3s;
        int render2D;
    } cases[] = {
        {"", E_STATE_ANIMATION_PLAY, 1},
        {"Blend=\"1\"", E_STATE_ANIMATION_PLAY, 1},
        {"Infinity=\"0\"", E_STATE_ANIMATION_END, 1},
        {"Infinity=\"0\" Blend=\"1\"", E_STATE_ANIMATION_END, 0},
    };
    for (const Case& c : cases)
    {
        auto o = Make(c.attrs);
        ASSERT_NE(o->GetAnimation(), nullptr);
        EXPECT_EQ(o->IsState(), E_STATE_ANIMATION_PLAY) << c.attrs;
        EXPECT_EQ(o->GetAnimation()->GetRender2D(), c.render2D) << c.attrs;
        // Sixty steps of 0.05 s make 3 s, which is past the end of the 2 s clip.
        for (int i = 0; i < 60; ++i)
            o->Update(0.05f, nullptr);
        EXPECT_EQ(o->IsState(), c.after3s) << c.attrs;
    }
    // The scene model's place is the object's: the animation is drawn through its matrix.
    auto o = Make("");
    // The fourth matrix row holds the translation, so this is the x of the S_walker quad.
    EXPECT_FLOAT_EQ(o->GetAnimation()->GetWorldMatrix3D().m[3][0], 300.0f);

    // Stop 0 stops only a once-play; Stop 1 stops any.
    auto loop = Make("");
    loop->Stop(0);
    EXPECT_EQ(loop->IsState(), E_STATE_ANIMATION_PLAY);
    loop->Stop(1);
    EXPECT_EQ(loop->IsState(), E_STATE_ANIMATION_IDLE);
    auto once = Make("Infinity=\"0\"");
    once->Stop(0);
    EXPECT_EQ(once->IsState(), E_STATE_ANIMATION_IDLE);
    // Each play mode starts the clip again from the rest pose.
    for (auto play : {&CAnimObject3D::PlayOnce, &CAnimObject3D::PlayLoop, &CAnimObject3D::PlayBlend,
                      &CAnimObject3D::PlayBlendLoop})
    {
        (loop.get()->*play)();
        EXPECT_EQ(loop->IsState(), E_STATE_ANIMATION_PLAY);
        // Stopping brings the object back to idle, so the playing state seen on the next pass can
        // only come from that pass's own call.
        loop->Stop(1);
    }
}

// A missing NameModel or NameAnimXml, an unknown file or an unknown animation name fails the load.
// Leaving out NameAnim alone does not: the load succeeds with no animation.
TEST_F(AnimObject, MissingPartsFailOrLeaveNothingToDraw)
{
    // One object goes through all the loads, so each failure must also leave it without an
    // animation.
    CAnimObject3D o(core);
    for (const char* props :
         {"<Properties NameAnimXml=\"walker.gltf\" NameAnim=\"Walker\"/>",
          "<Properties NameModel=\"S_walker\" NameAnim=\"Walker\"/>",
          "<Properties NameModel=\"S_walker\" NameAnimXml=\"none.gltf\" NameAnim=\"Walker\"/>",
          "<Properties NameModel=\"S_walker\" NameAnimXml=\"walker.gltf\" NameAnim=\"Nobody\"/>"})
    {
        EXPECT_EQ(o.Load(Props(props), L"room.QELM", 0, nullptr), E_FAIL) << props;
        EXPECT_EQ(o.GetAnimation(), nullptr);
    }
    EXPECT_EQ(o.Load(Props("<Properties NameModel=\"S_walker\" NameAnimXml=\"walker.gltf\"/>"), L"room.QELM",
                     0, nullptr),
              0);
    EXPECT_EQ(o.GetAnimation(), nullptr);
    EXPECT_EQ(o.IsState(), qelgame::E_STATE_ANIMATION_IDLE);
    // With no animation loaded, the play, stop and render calls must still be accepted, and Render
    // returns 0.
    o.PlayDefault();
    o.Stop(1);
    EXPECT_EQ(o.Render(), 0);
}
} // namespace
