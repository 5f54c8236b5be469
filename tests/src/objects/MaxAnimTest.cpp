// Keyframe playback: the play modes and their ends, the frame pair of a time, what the target takes
// from a frame, what is drawn, and tables and speeds that would read outside the frames.

#include "src/objects/MaxAnim.h"

#include "engine/objects/StaticObject3D.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// The fixture writes a small room and a generated animation into the test directory, so that the
// tests can play it and compare numbers worked out by hand. WriteAnim gives frame i the position x
// = i, Make loads an object that uses the table, Run steps it, and X and Draws read back what the
// target took and how much was drawn. Files have to be written before Make is called. With 31
// frames the clip lasts 1 s, so x is simply 30 times the playback time.
struct MaxAnim : SObjectFixture
{
    MaxAnim()
    {
        // S_door starts at x = 50, outside the range 0 to 30 that the frames cover, so a position
        // taken from a frame can't be mistaken for the one in the room file. S_box is there to
        // serve as a second target.
        Write("room.QELM", CModelWriter().Quad("S_door", 20, 20, 50, 0, 60).Quad("S_box", 10, 10).Text());
        std::filesystem::create_directories(std::filesystem::path(dir.Str()) / "anim");
    }

    // frames frames at 30 fps over the duration given (default: as the frames make it); frame i at
    // x = i, facing (0, 0, 1) with up (1, 0, 0).
    void WriteAnim(int frames, float duration = -1.0f, int vertices = 0, float alpha = 1.0f)
    {
        SMaxAnimTable t;
        // A negative duration asks for the natural length: 31 frames give 30 / 30 = 1 s, and a
        // single frame gives 0 s. A duration of zero or more is stored as given, even when it
        // doesn't match the frame count.
        t.duration = duration >= 0.0f ? duration : (frames - 1) / 30.0f;
        for (int i = 0; i < frames; ++i)
        {
            SMaxAnimFrame f;
            f.position = {float(i), 0, 0};
            f.direction = {0, 0, 1};
            f.up = {1, 0, 0};
            f.scale = {2, 2, 2};
            f.alpha = alpha;
            t.frames.push_back(f);
            // Each vertex of frame i gets x = i, so interpolation shows in x, while y = 7 is the
            // same in all frames and marks a vertex as written from the table.
            if (vertices)
                t.vertices.emplace_back(static_cast<std::size_t>(vertices),
                                        qelmath::Vec3<float>{float(i), 7, 0});
        }
        t.hasVertices = vertices ? 1 : 0;
        const auto bytes = WriteMaxAnimBinary(t);
        // The name joins the stem of FileAnim and the NameAnim that Make passes, "door" and
        // "Door". The frames come from this binary, since the XML written next is an empty
        // element.
        std::ofstream(std::filesystem::path(dir.Str()) / "anim/door.Door.anim", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Write("anim/door.xml", "<MaxAnimation/>");
        // Tests call WriteAnim again with other tables under the same names, so the file system's
        // cache is dropped before the next Load.
        core->GetFileSystem()->InvalidateCache();
    }

    // The extra attributes land on the Anim element, not on Properties. Load has to report 0, but
    // that is an EXPECT, so a failed load is recorded and the object is still returned.
    std::unique_ptr<CMaxAnim> Make(const std::string& animAttrs = "")
    {
        auto anim = std::make_unique<CMaxAnim>(core);
        EXPECT_EQ(anim->Load(Props("<Properties NameModel=\"S_door\"><Anim FileAnim=\"anim\\door.xml\" "
                                   "NameAnim=\"Door\" " +
                                   animAttrs + "/></Properties>"),
                             L"room.QELM", 0, nullptr),
                  0);
        return anim;
    }

    // The number of updates is seconds / step, rounded up: 0.5 s gives 10 and 0 s gives none. The
    // 1e-4 slack is needed because the summed float steps can end just under the limit, which
    // would add an eleventh update.
    static void Run(CMaxAnim& anim, float seconds, float step = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            anim.Update(step, nullptr);
    }

    // Draws recorded earlier are taken and dropped first, so the count covers this one Render.
    std::size_t Draws(CMaxAnim& anim)
    {
        scene.TakeDraws();
        anim.Render();
        return scene.TakeDraws().size();
    }

    // Reads the target, which is not necessarily the model. As frame i lies at x = i, the result
    // reads as a fractional frame number.
    float X(CMaxAnim& anim) { return anim.GetTarget()->GetPosition3D().x; }
};

TEST_F(MaxAnim, PlayModesEndAsTheirModeSays)
{
    WriteAnim(31);
    struct Case
    {
        int mode;
        const char* attrs;
        float seconds;
        int state;
        float x;
        bool drawn;
    } cases[] = {
        {0, "", 0.5f, CMaxAnim::kOnce, 15, true},
        {0, "", 1.05f, CMaxAnim::kStopped, 0, false},
        {2, "", 1.2f, CMaxAnim::kHoldLast, 30, true},
        {3, "", 0.0f, CMaxAnim::kHoldLast, 30, true},
        {1, "", 1.25f, CMaxAnim::kLoop, 7.5f, true},
        {1, "Speed=\"2\"", 0.25f, CMaxAnim::kLoop, 15, true},
        {1, "Speed=\"2\"", 0.55f, CMaxAnim::kLoop, 3, true},
    };
    for (const Case& c : cases)
    {
        auto anim = Make(c.attrs);
        // Loading alone starts nothing: until Play the object is stopped and draws nothing.
        EXPECT_EQ(anim->GetState(), CMaxAnim::kStopped);
        EXPECT_EQ(Draws(*anim), 0u);
        anim->Play(c.mode);
        Run(*anim, c.seconds);
        EXPECT_EQ(anim->GetState(), c.state) << c.mode << " " << c.attrs << " " << c.seconds;
        EXPECT_NEAR(X(*anim), c.x, 1e-3f) << c.mode << " " << c.attrs << " " << c.seconds;
        EXPECT_EQ(Draws(*anim) > 0, c.drawn) << c.mode << " " << c.seconds;
        // Jumping to the end leaves the interpolated position alone.
        if (c.mode == 3)
        {
            EXPECT_EQ(anim->GetCurrentPosition().x, 0.0f);
        }
        else if (c.mode != 2)
        {
            EXPECT_EQ(anim->GetCurrentPosition().x, X(*anim));
        }
        // Once held or stopped, further updates change nothing.
        if (c.state != CMaxAnim::kOnce && c.state != CMaxAnim::kLoop)
        {
            Run(*anim, 0.5f);
            EXPECT_NEAR(X(*anim), c.x, 1e-3f);
        }
    }
}

// At 0.5 s the time falls exactly on frame 15, yet the expected pair is frame 14 with weight 1,
// not frame 15 with weight 0. Both give x = 15, so code that reads the index must take the weight
// with it. At time 0 the pair is frame 0 with weight 0.
TEST_F(MaxAnim, ATimeGivesItsFramePairWithTheBias)
{
    WriteAnim(31);
    auto anim = Make();
    anim->Play(1);
    EXPECT_EQ(anim->GetFrameIndex(), 0);
    EXPECT_FLOAT_EQ(anim->GetFrameWeight(), 0.0f);
    // One step of 0.5 s keeps the time exact; summed small steps could land on either side of the
    // frame.
    anim->Update(0.5f, nullptr);
    EXPECT_EQ(anim->GetFrameIndex(), 14);
    EXPECT_FLOAT_EQ(anim->GetFrameWeight(), 1.0f);
    EXPECT_FLOAT_EQ(X(*anim), 15.0f);
}

// No Update runs here, so Play itself has to apply a frame to the target. The alpha of the frame
// and the one set from outside multiply: 0.5 * 0.5 = 0.25.
TEST_F(MaxAnim, TheTargetTakesTheFramesAndRotateZeroKeepsItsOrientation)
{
    WriteAnim(31, -1.0f, 0, 0.5f);
    for (int rotate : {1, 0})
    {
        auto anim = Make("Rotate=\"" + std::to_string(rotate) + "\"");
        anim->SetAlpha(0.5f);
        anim->Play(1);
        qelgame::CBaseGeometryObject* t = anim->GetTarget();
        EXPECT_EQ(t->GetScale(), (qelmath::Vec3<float>{2, 2, 2}));
        EXPECT_FLOAT_EQ(t->GetAlpha(), 0.25f);
        // With Rotate 1 the target faces as the frame says, (0, 0, 1). With 0 it keeps (1, 0, 0),
        // while scale and alpha are still taken from the frame.
        const qelmath::Vec3<float> facing =
            rotate ? qelmath::Vec3<float>{0, 0, 1} : qelmath::Vec3<float>{1, 0, 0};
        EXPECT_EQ(t->GetDirection3D(), facing);
    }
    // Another scene object becomes the target; the model stays where the last frame left it.
    auto anim = Make();
    qelgame::CStaticObject3D box(core);
    ASSERT_TRUE(box.LoadModel(L"room.QELM", L"S_box", 0, nullptr));
    // The target is changed before Play, so the jump to the last frame moves the box to 30 and the
    // model keeps the x = 50 of the room file.
    anim->SetTarget(&box);
    anim->Play(3);
    EXPECT_FLOAT_EQ(box.GetPosition3D().x, 30.0f);
    EXPECT_FLOAT_EQ(anim->GetModel()->GetPosition3D().x, 50.0f);
}

// Stopping puts the target back to x = 0 from about x = 9. AlwaysVisible keeps the object drawn in
// the stopped state, where it would otherwise draw nothing.
TEST_F(MaxAnim, StoppingAndOverlaysDrawAsAsked)
{
    WriteAnim(31);
    auto anim = Make("AlwaysVisible=\"1\"");
    anim->Play(1);
    Run(*anim, 0.3f);
    anim->StopAnimation();
    EXPECT_EQ(anim->GetState(), CMaxAnim::kStopped);
    EXPECT_FLOAT_EQ(X(*anim), 0.0f);
    EXPECT_EQ(Draws(*anim), 1u);

    // Overlay only, then overlay on top of the normal draw.
    for (const auto& [attrs, draws] : {std::pair{"OverlayAlpha=\"0.5\"", 1u},
                                       std::pair{"OverlayAlpha=\"0.5\" OverlayWithNormal=\"1\"", 2u},
                                       std::pair{"OverlayAlpha=\"0.005\"", 1u}})
    {
        auto o = Make(attrs);
        o->Play(1);
        EXPECT_EQ(Draws(*o), draws) << attrs;
    }
}

// These tables and speeds lead the computed frame out of range unless it is limited. Ten frames
// over 5 s reach 4 * 30 = 120 after 4 s, and the result has to stay at frame 9; the looped row
// stops at 4.9 s, before the wrap. A single frame has a duration of 0, so looping must cope with a
// length of zero.
TEST_F(MaxAnim, PlaybackStaysInsideTheFrames)
{
    struct Case
    {
        int frames;
        float duration;
        const char* attrs;
        int mode;
        float seconds;
        float x;
    } cases[] = {
        {31, -1, "Speed=\"-1\"", 1, 1.0f, 0}, // time runs backwards
        {1, -1, "", 1, 1.0f, 0},              // one frame: a still picture, also looped
        {1, -1, "", 2, 1.0f, 0},
        {10, 5.0f, "", 0, 4.0f, 9}, // the duration outlasts the frames
        {10, 5.0f, "", 1, 4.9f, 9},
    };
    for (const Case& c : cases)
    {
        // The table is rewritten for each row and has to be on disk before Make loads it.
        WriteAnim(c.frames, c.duration);
        auto anim = Make(c.attrs);
        anim->Play(c.mode);
        Run(*anim, c.seconds);
        EXPECT_GE(anim->GetFrameIndex(), 0);
        EXPECT_LT(anim->GetFrameIndex(), c.frames);
        EXPECT_NEAR(X(*anim), c.x, 1e-3f) << c.frames << " " << c.attrs << " " << c.mode;
    }
}

// The quad has 6 vertices and the tables have fewer, as many and more. The smaller count limits
// the copy, and the vertex buffer keeps its 6 vertices in each case.
TEST_F(MaxAnim, VertexFramesWriteNoMoreVerticesThanBothHave)
{
    for (int vertices : {3, 6, 12})
    {
        WriteAnim(31, -1.0f, vertices);
        auto anim = Make();
        anim->Play(2);
        Run(*anim, 0.5f);
        const qelcore::CVertexBuffer& vb = anim->GetModel()->GetMesh()->GetSubMesh(0).vertices;
        ASSERT_EQ(vb.GetVertexCount(), 6);
        const auto v = Vertices(vb.Bytes(), 6);
        // Vertex 2 lies inside even the table of 3, so it is written each time and shows the
        // interpolated x of 15 at 0.5 s. Vertex 5 gets y = 7 only from tables of 6 or more; with 3
        // it keeps its own value.
        EXPECT_NEAR(v[2].x, 15.0f, 1e-3f) << vertices;
        EXPECT_FLOAT_EQ(v[2].y, 7.0f);
        EXPECT_EQ(v[5].y == 7.0f, vertices >= 6) << vertices;
    }
    // A table with vertices on an object whose model did not load touches no model.
    WriteAnim(31, -1.0f, 6);
    // Load still returns 0 when the model is missing. Time and the interpolated position go on as
    // usual, to x = 15 at 0.5 s, and only the drawing drops out.
    CMaxAnim anim(core);
    ASSERT_EQ(anim.Load(Props("<Properties NameModel=\"S_none\"><Anim FileAnim=\"anim\\door.xml\" "
                              "NameAnim=\"Door\"/></Properties>"),
                        L"room.QELM", 0, nullptr),
              0);
    EXPECT_EQ(anim.GetModel(), nullptr);
    anim.Play(1);
    Run(anim, 0.5f);
    EXPECT_FLOAT_EQ(anim.GetCurrentPosition().x, 15.0f);
    EXPECT_EQ(Draws(anim), 0u);
}
} // namespace
