// The sample's animations: the bat's baked .anim holds what its XML gives, and the bat, the torch's
// flip-book, the lantern's texture loop and the bird load from their rooms' _anim files and move.

#include "engine/file/FileSystem.h"
#include "src/objects/AnimObject3D.h"
#include "src/objects/AnimTexture3D.h"
#include "src/objects/MaxAnim.h"
#include "src/objects/ROAnimTextureLoop.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Loads animated objects from the sample's own data folder, so it checks that data together with
// the code that reads it. One test compares the bat's binary table with the table parsed from its
// XML, frame by frame. The other takes each object's Properties from its room's _anim file through
// Props, loads the object and steps it until something visible has changed. All objects share one
// scene, whose log must hold no error at the end.
struct SampleAnim : ::testing::Test
{
    // The order of these members matters, as they are initialised from top to bottom: core points
    // into scene, and paths registers the data folders through core.
    SNullScene scene{std::string(MERROW_SOURCE_DIR) + "/data/sample"};
    qelgame::CGameCore* core = &scene.core;
    // The folders of the sample's configuration that these objects need.
    const int paths = core->GetFileSystem()->InsertPath(L"Data\\Textures", 0, qelfile::CATEGORY_TEXTURES) +
                      core->GetFileSystem()->InsertPath(L"Data\\Models", 0, qelfile::CATEGORY_MODELS);

    // The Properties of the _anim object of that name.
    TiXmlElement* Props(const char* room, const wchar_t* name)
    {
        // The document is kept in a member because the element handed back lives inside it. The
        // next call replaces the document, so an element must be used before Props is called
        // again.
        doc = std::make_unique<TiXmlDocument>(std::string("Data\\Level\\") + room + "_anim.xml");
        EXPECT_TRUE(doc->LoadFile());
        for (TiXmlElement* o = doc->RootElement()->FirstChildElementUpper("Object"); o;
             o = doc->RootElement()->IterateChildrenElementUpper("Object", o))
            if (o->AttributeUtf8("NameObj") == name)
                return o->FirstChildElementUpper("Properties");
        // The failure is recorded here, and the caller gets null in place of an element.
        ADD_FAILURE() << "no object " << room;
        return nullptr;
    }
    std::unique_ptr<TiXmlDocument> doc;
};

TEST_F(SampleAnim, TheBatsAnimFileHoldsWhatItsXmlGives)
{
    TiXmlDocument xml(L"Data\\Animation\\B10_bat.xml");
    ASSERT_TRUE(xml.LoadFile());
    SMaxAnimTable fromXml, fromAnim;
    ParseMaxAnimXml(xml.RootElement(), L"B10_bat", {}, fromXml);
    // The binary's name is worked out from the XML's path and the animation's name, and the file
    // is then read through the game's file system.
    const auto bytes = qelfile::CFileSystem::GetCurrent().ReadFile(
        MaxAnimBinaryName(L"Data\\Animation\\B10_bat.xml", L"B10_bat").c_str());
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(ReadMaxAnimBinary(*bytes, fromAnim));
    // The loop below indexes both tables by the XML's frame count, so unequal counts have to end
    // the test here.
    ASSERT_EQ(fromAnim.FrameCount(), fromXml.FrameCount());
    // The rate must match exactly, while the duration, like the frames below, is allowed a small
    // rounding difference.
    EXPECT_EQ(fromAnim.frameRate, fromXml.frameRate);
    EXPECT_NEAR(fromAnim.duration, fromXml.duration, 1e-5f);
    for (int i = 0; i < fromXml.FrameCount(); ++i)
    {
        const SMaxAnimFrame& a = fromAnim.frames[static_cast<std::size_t>(i)];
        const SMaxAnimFrame& x = fromXml.frames[static_cast<std::size_t>(i)];
        for (auto [p, q] : {std::pair{a.position, x.position}, std::pair{a.direction, x.direction},
                            std::pair{a.up, x.up}, std::pair{a.scale, x.scale}})
        {
            EXPECT_NEAR(p.x, q.x, 1e-3f) << i;
            EXPECT_NEAR(p.y, q.y, 1e-3f) << i;
            EXPECT_NEAR(p.z, q.z, 1e-3f) << i;
        }
        EXPECT_NEAR(a.alpha, x.alpha, 1e-5f) << i;
    }
}

TEST_F(SampleAnim, TheRoomsAnimatedObjectsLoadAndMove)
{
    CMaxAnim bat(core);
    ASSERT_EQ(bat.Load(Props("Back_10", L"S_B10_keybat"), L"Back_10.QELM", 0, nullptr), 0);
    ASSERT_NE(bat.GetModel(), nullptr);
    EXPECT_EQ(bat.GetTable().FrameCount(), 61);
    // The start position is taken after Play, so the distance measured is the motion of the half
    // second alone.
    bat.Play(1);
    const auto start = bat.GetCurrentPosition();
    bat.Update(0.5f, nullptr);
    EXPECT_GT(std::abs(bat.GetCurrentPosition().x - start.x), 50.0f);

    CAnimTexture3D torch(core);
    ASSERT_EQ(torch.Load(Props("Back_10", L"S_B10_torch"), L"Back_10.QELM", 0, nullptr), 0);
    EXPECT_EQ(torch.GetFrameCount(), 6);
    torch.Update(0.2f, nullptr);
    EXPECT_EQ(torch.GetFrame(), 2);

    // Two frames a second through its four textures, every one of them found.
    CROAnimTextureLoop lantern(core);
    ASSERT_EQ(lantern.Load(Props("Back_2", L"S_B2_lantern"), L"Back_2.QELM", 0, nullptr), 0);
    EXPECT_EQ(lantern.GetCountKadr(), 4);
    // The first step settles the lantern on a frame. At two frames a second the next 0.5 s is one
    // frame's time, too short to go round all four and come back to the same one.
    lantern.Update(0.1f, nullptr);
    const int first = lantern.GetFrame();
    lantern.Update(0.5f, nullptr);
    EXPECT_NE(lantern.GetFrame(), first);

    CAnimObject3D bird(core);
    ASSERT_EQ(bird.Load(Props("Back_2", L"S_B2_bird"), L"Back_2.QELM", 0, nullptr), 0);
    ASSERT_NE(bird.GetAnimation(), nullptr);
    // No Play was called: loading alone sets the bird going.
    EXPECT_EQ(bird.IsState(), qelgame::E_STATE_ANIMATION_PLAY);
    // The wing tips move with the morph weights: the drawn vertices differ between frames.
    auto drawn = [&]()
    {
        // Draws left over from before are thrown away, so the first record below is the bird's.
        // With nothing drawn the result is an empty list, and no record is touched.
        scene.TakeDraws();
        bird.Render();
        const auto d = scene.TakeDraws();
        return d.empty() ? std::vector<std::uint8_t>() : d[0].vertexBytes;
    };
    const auto rest = drawn();
    // The comparison after the update means something only if the bird was drawn in the first
    // place.
    ASSERT_FALSE(rest.empty());
    bird.Update(0.2f, nullptr);
    EXPECT_NE(drawn(), rest);
    // The bat, the torch, the lantern and the bird all write to this log, so one count covers the
    // four loads.
    EXPECT_EQ(scene.log.Count("<td>Error</td>"), 0u) << scene.log.Text();
}
} // namespace
