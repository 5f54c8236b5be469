// Keyframe animation files: the exporter's XML baked into frames (samples, keyed tracks, the
// out-of-range fills, the parent node) and the ".anim" table with the files that must fall back.

#include "src/objects/MaxAnimFile.h"

#include "src/objects/MaxAnim.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// A node of n samples, sample i holding the numbers 100 i + 0 .. 100 i + 11.
std::string Samples(int n, int count = -1)
{
    std::string s = "<Samples count=\"" + std::to_string(count < 0 ? n : count) + "\">";
    for (int i = 0; i < n; ++i)
    {
        s += "<S v=\"";
        for (int k = 0; k < 12; ++k)
            s += std::to_string(100 * i + k) + (k < 11 ? " " : "");
        s += "\"/>";
    }
    return s + "</Samples>";
}

std::string Controller(const std::string& name, const std::string& keys, const std::string& extra = "",
                       const char* key = "Key")
{
    std::string s = "<Controller name=\"" + name + "\" " + extra + "><Keys count=\"9\">";
    std::size_t i = 0;
    while (i < keys.size())
    {
        const std::size_t bar = keys.find('|', i);
        const std::string k = keys.substr(i, bar == std::string::npos ? std::string::npos : bar - i);
        const std::size_t colon = k.find(':');
        s += std::string("<") + key + " t=\"" + k.substr(0, colon) + "\" v=\"" + k.substr(colon + 1) + "\"/>";
        i = bar == std::string::npos ? keys.size() : bar + 1;
    }
    return s + "</Keys></Controller>";
}

struct MaxAnimFile : SObjectFixture
{
    SMaxAnimTable Parse(const std::string& body,
                        const std::string& info = "frameRate=\"30\" ticksPerFrame=\"160\"",
                        const std::vector<qelmath::Vec3<float>>& mesh = {})
    {
        TiXmlDocument doc;
        EXPECT_TRUE(doc.Parse("<MaxAnimation><SceneInfo " + info + "/>" + body + "</MaxAnimation>"));
        SMaxAnimTable t;
        ParseMaxAnimXml(doc.RootElement(), L"Door", mesh, t);
        return t;
    }
};

TEST_F(MaxAnimFile, SamplesSwapTheExportersAxesAndGiveTheDuration)
{
    const SMaxAnimTable t =
        Parse("<Node name=\"Other\">" + Samples(3) + "</Node><Node name=\"Door\">" + Samples(31) + "</Node>");
    ASSERT_EQ(t.FrameCount(), 31);
    EXPECT_FLOAT_EQ(t.duration, 1.0f);
    const SMaxAnimFrame& f = t.frames[0];
    EXPECT_EQ(f.position, (qelmath::Vec3<float>{9, 11, 10}));
    EXPECT_EQ(f.direction, (qelmath::Vec3<float>{3, 5, 4}));
    EXPECT_EQ(f.up, (qelmath::Vec3<float>{6, 8, 7}));
    EXPECT_EQ(t.frames[30].position, (qelmath::Vec3<float>{3009, 3011, 3010}));
    EXPECT_EQ(f.scale, (qelmath::Vec3<float>{1, 1, 1}));
    EXPECT_FLOAT_EQ(f.alpha, 1.0f);
}

TEST_F(MaxAnimFile, KeyedTracksBakeClampAndComeFromTheParentNode)
{
    const std::string vis = Controller("Door Visibility", "0:0|1600:1", "outOfRangeAfter=\"constant\"");
    const std::string far = Controller("Door Visibility", "0:0|99999:1");
    const std::string scale = Controller("Door Scale", "0:1 2 3|1600:3 4 5", "", "K");
    const std::string axis = Controller("Door X Scale", "0:7 7 7|1600:9 9 9", "", "K");
    const std::string uv =
        Controller("Door U Offset", "0:0|3200:1") + Controller("Door V Offset", "0:1|3200:0");

    SMaxAnimTable t = Parse("<Node name=\"Door\">" + Samples(31) + vis + scale + axis + uv + "</Node>");
    ASSERT_EQ(t.FrameCount(), 31);
    for (int f : {0, 5, 10, 20, 30})
        EXPECT_NEAR(t.frames[static_cast<std::size_t>(f)].alpha, std::min(f / 10.0f, 1.0f), 1e-5f) << f;
    // Scale keys are stored with y and z swapped; "X Scale" is not a scale track.
    EXPECT_EQ(t.frames[10].scale, (qelmath::Vec3<float>{3, 5, 4}));
    EXPECT_EQ(t.frames[5].scale, (qelmath::Vec3<float>{2, 4, 3}));
    EXPECT_EQ(t.uvFlag, 1);
    EXPECT_NEAR(t.frames[10].u, 0.5f, 1e-5f);
    EXPECT_NEAR(t.frames[10].v, 0.5f, 1e-5f);

    // A key past the samples lands on the last frame, with the track's warning.
    t = Parse("<Node name=\"Door\">" + Samples(31) + far + "</Node>");
    EXPECT_FLOAT_EQ(t.frames[30].alpha, 1.0f);
    EXPECT_NEAR(t.frames[15].alpha, 0.5f, 1e-5f);
    EXPECT_EQ(scene.log.Count("AnimKeyAlpha out of range"), 1u);

    // The parent's controllers, baked on the node's own frames; "Scene Root" is no parent.
    t = Parse("<Node name=\"Door\" parentNode=\"Frame\">" + Samples(31) + "</Node><Node name=\"Frame\">" +
              vis + "</Node>");
    EXPECT_NEAR(t.frames[5].alpha, 0.5f, 1e-5f);
    t = Parse("<Node name=\"Door\" parentNode=\"Scene Root\">" + Samples(31) +
              "</Node><Node name=\"Scene Root\">" + vis + "</Node>");
    EXPECT_FLOAT_EQ(t.frames[5].alpha, 1.0f);
}

TEST_F(MaxAnimFile, RatesAndCountsThatWouldBreakTheBakeTakeSafeValues)
{
    // ticksPerFrame 0 would divide by zero, frameRate 0 would last for ever.
    SMaxAnimTable t =
        Parse("<Node name=\"Door\">" + Samples(31) + Controller("Door Visibility", "0:0|1600:1") + "</Node>",
              "frameRate=\"0\" ticksPerFrame=\"0\"");
    EXPECT_EQ(t.ticksPerFrame, 160);
    EXPECT_EQ(t.frameRate, 30);
    EXPECT_FLOAT_EQ(t.duration, 1.0f);
    EXPECT_NEAR(t.frames[5].alpha, 0.5f, 1e-5f);
    // A count above the samples there are is cut to them; 0 gives no frames.
    EXPECT_EQ(Parse("<Node name=\"Door\">" + Samples(4, 40) + "</Node>").FrameCount(), 4);
    EXPECT_EQ(Parse("<Node name=\"Door\">" + Samples(4, 0) + "</Node>").FrameCount(), 0);
    // Two keys on one frame take the later key's value.
    t = Parse("<Node name=\"Door\">" + Samples(31) + Controller("Door Visibility", "320:0.25|320:0.75") +
              "</Node>");
    EXPECT_FLOAT_EQ(t.frames[2].alpha, 0.75f);
}

TEST_F(MaxAnimFile, VertexTracksMoveTheVerticesNearTheFirstKey)
{
    const std::vector<qelmath::Vec3<float>> mesh = {{0, 0, 0}, {10, 0, 0}, {10.5f, 0.5f, 0}};
    // Keys (x, y, z) stored as (x, z, y): from (10, 0, 0) to (20, 5, 0).
    const SMaxAnimTable t =
        Parse("<Node name=\"Door\">" + Samples(11) +
                  Controller("Door Vertex 7", "0:10 0 0|1600:20 0 5", "", "K") + "</Node>",
              "frameRate=\"30\" ticksPerFrame=\"160\"", mesh);
    ASSERT_EQ(t.hasVertices, 1);
    ASSERT_EQ(t.vertices.size(), 11u);
    EXPECT_EQ(t.vertices[5][0], mesh[0]);
    EXPECT_EQ(t.vertices[5][1], (qelmath::Vec3<float>{15, 2.5f, 0}));
    EXPECT_EQ(t.vertices[10][2], (qelmath::Vec3<float>{20, 5, 0}));
    // Without a model's vertices the track is left out.
    EXPECT_EQ(Parse("<Node name=\"Door\">" + Samples(11) +
                    Controller("Door Vertex 7", "0:1 1 1|160:2 2 2", "", "K") + "</Node>")
                  .hasVertices,
              0);
}

TEST_F(MaxAnimFile, OutOfRangeFillsFollowTheirKeyword)
{
    // Keys on frames 2 and 5 of 10, the baked span 20, 30, 40, 50; S = 30. After the last key
    // relativeRepeat runs as loop does, shifted by S.
    const std::vector<float> base = {-1, -1, 20, 30, 40, 50, -1, -1, -1, -1};
    struct Case
    {
        const char* before;
        const char* after;
        std::vector<float> want;
    } cases[] = {
        {"constant", "constant", {20, 20, 20, 30, 40, 50, 50, 50, 50, 50}},
        {"loop", "loop", {40, 50, 20, 30, 40, 50, 20, 30, 40, 50}},
        {"cycle", "cycle", {40, 50, 20, 30, 40, 50, 20, 30, 40, 50}},
        {"oscillate", "oscillate", {40, 30, 20, 30, 40, 50, 40, 30, 20, 30}},
        {"linear", "linear", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"relativeRepeat", "relativeRepeat", {0, 10, 20, 30, 40, 50, 50, 60, 70, 80}},
        {"", "bounce", base},
    };
    for (const Case& c : cases)
    {
        std::vector<float> v = base;
        FillOutOfRange(v, 2, 5, c.before, c.after);
        EXPECT_EQ(v, c.want) << c.before << " / " << c.after;
    }
    // Empty source cycles end constant: F0 = F1 for every keyword, and a span of 1 for relativeRepeat.
    for (const char* k : {"loop", "oscillate", "linear", "relativeRepeat"})
    {
        std::vector<float> v = {-1, -1, 7, -1, -1};
        FillOutOfRange(v, 2, 2, k, k);
        EXPECT_EQ(v, (std::vector<float>{7, 7, 7, 7, 7})) << k;
    }
    std::vector<float> v = {-1, 1, 2, -1};
    FillOutOfRange(v, 1, 2, "relativeRepeat", "relativeRepeat");
    EXPECT_EQ(v, (std::vector<float>{1, 1, 2, 2}));
}

// The ".anim" file beside the XML, read by CMaxAnim.
struct MaxAnimBinary : SObjectFixture
{
    MaxAnimBinary()
    {
        std::filesystem::create_directories(std::filesystem::path(dir.Str()) / "anim");
        Write("anim/door.xml", "<MaxAnimation><SceneInfo frameRate=\"30\"/><Node name=\"Door\">" +
                                   Samples(5) + "</Node></MaxAnimation>");
    }
    void WriteBinary(const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(std::filesystem::path(dir.Str()) / "anim/door.Door.anim", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        core->GetFileSystem()->InvalidateCache();
    }
    SMaxAnimTable Load()
    {
        CMaxAnim anim(core);
        EXPECT_TRUE(anim.LoadAnimation(L"anim\\door.xml", L"Door"));
        return anim.GetTable();
    }
    static SMaxAnimTable Table(int frames, int vertices)
    {
        SMaxAnimTable t;
        t.frameRate = 10;
        t.duration = (frames - 1) / 10.0f;
        t.uvFlag = 1;
        for (int i = 0; i < frames; ++i)
        {
            SMaxAnimFrame f;
            f.position = {float(i), 2.0f, 3.0f};
            f.alpha = 0.5f;
            f.u = 0.25f;
            t.frames.push_back(f);
            if (vertices)
                t.vertices.emplace_back(static_cast<std::size_t>(vertices),
                                        qelmath::Vec3<float>{float(i), 0, 1});
        }
        t.hasVertices = vertices ? 1 : 0;
        return t;
    }
};

TEST_F(MaxAnimBinary, NamesAreCutAtTheFirstDot)
{
    EXPECT_EQ(MaxAnimBinaryName(L"anim\\door.xml", L"Door"), L"anim\\door.Door.anim");
    EXPECT_EQ(MaxAnimBinaryName(L"Data\\v1.2\\door.xml", L"Door"), L"Data\\v1.Door.anim");
    EXPECT_EQ(MaxAnimBinaryName(L"..\\door.xml", L"D"), L"..\\door.D.anim");
}

TEST_F(MaxAnimBinary, RecordsReadFieldByFieldWithTheirVertices)
{
    const SMaxAnimTable written = Table(4, 3);
    const std::vector<std::uint8_t> bytes = WriteMaxAnimBinary(written);
    EXPECT_EQ(bytes.size(), 20 + 4 * 64 + 8 + 4 * 3 * 12u);
    // The pointer field at offset 52 of a record holds anything; it is not a value of the frame.
    std::vector<std::uint8_t> junk = bytes;
    for (int i = 0; i < 4; ++i)
        std::memset(&junk[20 + 64 * static_cast<std::size_t>(i) + 52], 0xAB, 4);
    WriteBinary(junk);
    const SMaxAnimTable t = Load();
    ASSERT_EQ(t.FrameCount(), 4);
    EXPECT_EQ(t.frameRate, 10);
    EXPECT_EQ(t.uvFlag, 1);
    EXPECT_EQ(t.frames[3].position, (qelmath::Vec3<float>{3, 2, 3}));
    EXPECT_FLOAT_EQ(t.frames[3].u, 0.25f);
    ASSERT_EQ(t.vertices.size(), 4u);
    EXPECT_EQ(t.vertices[2][1], (qelmath::Vec3<float>{2, 0, 1}));
}

TEST_F(MaxAnimBinary, FilesThatCannotGiveAnAnimationFallBackToACleanXmlParse)
{
    const std::vector<std::uint8_t> good = WriteMaxAnimBinary(Table(40, 6));
    std::vector<std::uint8_t> zero = good;
    std::memset(zero.data(), 0, 4);
    std::vector<std::uint8_t> huge = good;
    const std::int32_t big = 0x7FFFFFFF;
    std::memcpy(huge.data(), &big, 4);
    std::vector<std::uint8_t> hugeVertices = good;
    std::memcpy(&hugeVertices[20 + 40 * 64 + 4], &big, 4);
    const std::vector<std::uint8_t> cases[] = {
        zero,                                                                      // no frames
        std::vector<std::uint8_t>(good.begin(), good.begin() + 20 + 64 * 10 + 30), // cut in the frames
        std::vector<std::uint8_t>(good.begin(), good.end() - 5),                   // cut in the vertices
        huge,                                                                      // a count beyond the file
        hugeVertices,
        {},
    };
    for (const auto& bytes : cases)
    {
        WriteBinary(bytes);
        const SMaxAnimTable t = Load();
        EXPECT_EQ(t.FrameCount(), 5) << bytes.size();
        EXPECT_EQ(t.frameRate, 30);
        EXPECT_EQ(t.uvFlag, 0);
        EXPECT_EQ(t.hasVertices, 0);
        EXPECT_TRUE(t.vertices.empty());
        EXPECT_EQ(t.frames[0].position, (qelmath::Vec3<float>{9, 11, 10}));
    }
}

TEST_F(MaxAnimBinary, AnAnimationWithoutAnyFileFailsTheObject)
{
    Write("room.QELM", CModelWriter().Quad("S_door", 20, 20).Text());
    CMaxAnim anim(core);
    EXPECT_EQ(anim.Load(Props("<Properties NameModel=\"S_door\"><Anim FileAnim=\"anim\\none.xml\" "
                              "NameAnim=\"Door\"/></Properties>"),
                        L"room.QELM", 0, nullptr),
              E_FAIL);
    // Without an Anim child the object loads, with its model and no frames.
    EXPECT_EQ(anim.Load(Props("<Properties nameMODEL=\"S_door\"/>"), L"room.QELM", 0, nullptr), 0);
    EXPECT_NE(anim.GetModel(), nullptr);
    EXPECT_EQ(anim.GetTable().FrameCount(), 0);
}
} // namespace
