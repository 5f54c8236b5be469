// The flip-book: its timing in every play state (half-length end frames), the start modes and the
// engine stop, mirrored frames under a scale, the overlay's range, its frames from a list or a
// numbered template, and the scene's "FrameAnim" Run and Stop lines.

#include "src/objects/SimpleFrameAnim.h"

#include "src/playerdata/ActionCodes.h"
#include "src/playerdata/ActionLine.h"
#include "src/scenes/BaseLevel.h"
#include "tests/src/objects/ObjectTestSupport.h"

#include <cmath>

using merrow::test::GltfModels;

namespace
{
// Frame i of the clock stands at z = 10 i, so a draw tells which frame it is.
class SimpleFrameAnim : public merrow::test::ObjectTest
{
protected:
    // Steps a flip-book by hand and checks its position, current frame, play state and the frame
    // drawn. The fixture writes five clock models and a single one, each at its own height, so
    // DrawnZ can tell from one draw which frame is showing. Clock builds the five-frame object,
    // and Make takes any Properties text. Most tests call the play and stop methods directly; the
    // last builds a whole level and sends the same commands as action lines.
    SimpleFrameAnim()
    {
        std::vector<std::pair<std::string, float>> frames;
        for (int i = 1; i <= 5; ++i)
            frames.emplace_back("S_clock_0" + std::to_string(i), 10.0f * i);
        frames.emplace_back("S_single_01", 100.0f);
        Write("room.QELM", GltfModels(frames));
    }
    std::unique_ptr<CSimpleFrameAnim> Make(const std::string& properties)
    {
        auto anim = std::make_unique<CSimpleFrameAnim>(&core);
        EXPECT_EQ(anim->Load(Element(properties), L"room.QELM", 0, nullptr), 0);
        return anim;
    }
    std::unique_ptr<CSimpleFrameAnim> Clock(const std::string& attrs = "")
    {
        // The extra attributes land inside the same tag. Tests that pass SetFactorSpeed="1" make a
        // pass last one second, so their time steps read directly as shares of the pass.
        return Make(R"(<Properties TemplateModelName="S_clock_" NumOfFrames="5" )" + attrs + "/>");
    }
    // The z of the one frame drawn now (-1: nothing drawn).
    float DrawnZ(CSimpleFrameAnim& anim)
    {
        qelcore::CRenderSystem& rs = *core.GetRender();
        rs.Begin();
        anim.Render();
        // The records are copied before the second Begin clears them, so the copy can still be
        // read below.
        const auto draws = rs.GetDrawRecords();
        rs.Begin();
        // Two or more draws also give -1, so a frame drawn twice cannot pass for a right one.
        return draws.size() == 1 ? draws[0].world.m[3][2] : -1.0f;
    }
};

// One row of the timing table: start is the play method to call, followed by steps updates of dt
// seconds each. The states are 0 stopped, 1 forward, 2 backward, 3 loop and 4 up and down; rising
// is 1 while the position climbs.
struct STiming
{
    const char* what;
    void (CSimpleFrameAnim::*start)();
    float dt;
    int steps;
    float position;
    int frame;
    int state;
    int rising;
};

TEST_F(SimpleFrameAnim, EachStateMovesThePositionAndTheFrameRoundsHalfUp)
{
    // The loop makes 0.6 + 0.6 = 1.2 and restarts at 0, not at 0.2. Up and down keeps the excess:
    // 1.5 comes back to 0.5 falling, and 2.25 has turned twice and stands at 0.25 rising. A step
    // of 5 does not fold that way, which would give 1; it is held at 0, still falling.
    const STiming cases[] = {
        {"forward, below half a frame", &CSimpleFrameAnim::Play, 0.1f, 1, 0.1f, 0, 1, 1},
        {"forward, half a frame rounds up", &CSimpleFrameAnim::Play, 0.125f, 1, 0.125f, 1, 1, 1},
        {"forward ends on the last frame", &CSimpleFrameAnim::Play, 0.4f, 3, 1.0f, 4, 0, 1},
        {"backward starts on the last frame", &CSimpleFrameAnim::PlayBack, 0.125f, 1, 0.875f, 4, 2, 1},
        {"backward ends on the first frame", &CSimpleFrameAnim::PlayBack, 0.6f, 2, 0.0f, 0, 0, 1},
        {"the loop drops the overshoot", &CSimpleFrameAnim::PlayLoop, 0.6f, 2, 0.0f, 0, 3, 1},
        {"up and down turns at the top", &CSimpleFrameAnim::PlayLoopUpDown, 0.75f, 2, 0.5f, 2, 4, 0},
        {"up and down turns at the bottom", &CSimpleFrameAnim::PlayLoopUpDown, 0.75f, 3, 0.25f, 1, 4, 1},
        {"a step beyond a pass lands inside", &CSimpleFrameAnim::PlayLoopUpDown, 5.0f, 1, 0.0f, 0, 4, 0},
    };
    for (const STiming& c : cases)
    {
        // Each row gets a new object, so no position or direction carries over from the row
        // before.
        auto anim = Clock(R"(SetFactorSpeed="1")");
        (anim.get()->*c.start)();
        for (int i = 0; i < c.steps; ++i)
            anim->Update(c.dt, nullptr);
        EXPECT_NEAR(anim->GetPlayPosition(), c.position, 1e-5f) << c.what;
        EXPECT_EQ(anim->GetCurrentFrame(), c.frame) << c.what;
        EXPECT_EQ(anim->GetState(), c.state) << c.what;
        EXPECT_EQ(anim->IsRising(), c.rising) << c.what;
        // The model names count from 1 and the frames from 0, so frame 4 is S_clock_05 at z = 50.
        EXPECT_FLOAT_EQ(DrawnZ(*anim), 10.0f * (c.frame + 1)) << c.what;
    }
}

TEST_F(SimpleFrameAnim, APassLastsOneOverTheSpeedWhateverTheFrames)
{
    // The default speed: about 1.52 s for five frames or one.
    for (const char* props : {R"(<Properties TemplateModelName="S_clock_" NumOfFrames="5"/>)",
                              R"(<Properties TemplateModelName="S_single_" NumOfFrames="1"/>)"})
    {
        auto anim = Make(props);
        EXPECT_FLOAT_EQ(anim->GetSpeed(), 0.66f);
        anim->Play();
        float t = 0.0f;
        // The limit of 5 s ends the loop even if the state never changes, and the check on t then
        // fails.
        while (anim->GetState() == CSimpleFrameAnim::STATE_FORWARD && t < 5.0f)
        {
            anim->Update(0.01f, nullptr);
            t += 0.01f;
        }
        // 1 / 0.66 is about 1.515 s. The end is noticed only at a whole step of 0.01 s, so t may
        // be one step late, with a little room for rounding.
        EXPECT_NEAR(t, 1.0f / 0.66f, 0.011f) << props;
        EXPECT_EQ(anim->GetCurrentFrame(), anim->GetFrameCount() - 1) << props;
    }
    auto single = Make(R"(<Properties TemplateModelName="S_single_" NumOfFrames="1" SetFactorSpeed="2"/>)");
    single->PlayBack();
    // At speed 2 a pass takes 0.5 s. After 0.4 s one fifth is left, so the object still plays,
    // though its one frame never changes; the next 0.2 s goes past the end.
    single->Update(0.4f, nullptr);
    EXPECT_EQ(single->GetState(), CSimpleFrameAnim::STATE_BACKWARD);
    EXPECT_FLOAT_EQ(DrawnZ(*single), 100.0f);
    single->Update(0.2f, nullptr);
    EXPECT_EQ(single->GetState(), CSimpleFrameAnim::STATE_STOPPED);
}

TEST_F(SimpleFrameAnim, RunningPlaysAreNotRewoundAndTheDirectionSurvivesAStop)
{
    auto anim = Clock(R"(SetFactorSpeed="1")");
    anim->Play();
    anim->Update(0.3f, nullptr);
    // Asking for the play that is already running changes nothing, so the position stays at 0.3. A
    // change of direction does start afresh: PlayBack jumps to 1.
    anim->Play();
    EXPECT_FLOAT_EQ(anim->GetPlayPosition(), 0.3f);
    anim->PlayBack();
    EXPECT_FLOAT_EQ(anim->GetPlayPosition(), 1.0f);
    anim->Update(0.3f, nullptr);
    anim->PlayBack();
    EXPECT_FLOAT_EQ(anim->GetPlayPosition(), 0.7f);

    // Up to the top and back down a little, stopped, then played again: it goes on falling.
    anim->PlayLoopUpDown();
    // From 0.7 the position climbs 0.3 to the top and falls 0.2, which leaves it at 0.8.
    anim->Update(0.5f, nullptr);
    EXPECT_EQ(anim->IsRising(), 0);
    anim->StopAt(0);
    // The half second passes while stopped and must leave the position alone.
    anim->Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(anim->GetPlayPosition(), 0.8f);
    anim->PlayLoopUpDown();
    // Falling from 0.8 gives 0.6. Had the direction been reset to rising, the position would be at
    // the top instead.
    anim->Update(0.2f, nullptr);
    EXPECT_FLOAT_EQ(anim->GetPlayPosition(), 0.6f);
}

TEST_F(SimpleFrameAnim, StartModesAndTheEngineStop)
{
    // The table expects OnStart to win over Infinity: PlayLoop with Infinity 2 still loops. An
    // OnStart that is not recognised also shuts Infinity out, and only without OnStart do 1 and 2
    // choose the loop and the up and down play. A start mode of -1 means none.
    struct SCase
    {
        const char* attrs;
        int state;
        int startMode;
    } const cases[] = {
        {R"(OnStart="Play")", 1, 1},
        {R"(OnStart="PlayBack")", 2, 2},
        {R"(OnStart="PlayLoop" Infinity="2")", 3, 3},
        {R"(OnStart="PlayLoopUpDown")", 4, 4},
        // Compared with case: nothing starts, and the start mode is none.
        {R"(OnStart="play" Infinity="1")", 0, -1},
        {R"(Infinity="1")", 3, 3},
        {R"(Infinity="2")", 4, 4},
        {R"(Infinity="7")", 0, -1},
        {"", 0, -1},
    };
    for (const SCase& c : cases)
    {
        auto anim = Clock(c.attrs);
        // Nothing has been played yet: the state comes from the load itself.
        EXPECT_EQ(anim->GetState(), c.state) << c.attrs;
        EXPECT_EQ(anim->GetStartMode(), c.startMode) << c.attrs;
        // Moving on first makes the rewind by Stop visible; at the start position it could not be
        // told from doing nothing.
        anim->Update(0.9f, nullptr);
        // The stop goes back to the start mode (or stays stopped) with the first frame current.
        anim->Stop(0);
        EXPECT_EQ(anim->GetState(), c.startMode == -1 ? 0 : c.startMode) << c.attrs;
        // This holds for PlayBack too: the stop puts the position at 0, although the state is
        // backward again.
        EXPECT_FLOAT_EQ(anim->GetPlayPosition(), 0.0f) << c.attrs;
        EXPECT_EQ(anim->GetCurrentFrame(), 0) << c.attrs;
    }
}

TEST_F(SimpleFrameAnim, OverlayRangeAndItsDrawing)
{
    // Values outside 0 to 1 are pulled to the nearer end.
    const std::pair<const char*, float> cases[] = {{"-0.5", 0.0f}, {"0.4", 0.4f}, {"3", 1.0f}};
    for (const auto& [value, stored] : cases)
        EXPECT_FLOAT_EQ(Clock(std::string("Overlay=\"") + value + "\"")->GetOverlay(), stored) << value;
    auto plain = Clock();
    auto overlay = Clock(R"(Overlay="0.4")");
    qelcore::CRenderSystem& rs = *core.GetRender();
    rs.Begin();
    plain->Render();
    overlay->Render();
    const auto draws = rs.GetDrawRecords();
    rs.Begin();
    ASSERT_EQ(draws.size(), 2u);
    // Both objects show the same frame, so the pair of blend factors is what sets the two draws
    // apart.
    EXPECT_NE(std::make_pair(draws[0].srcBlend, draws[0].dstBlend),
              std::make_pair(draws[1].srcBlend, draws[1].dstBlend))
        << "the overlay is drawn added on top";
}

TEST_F(SimpleFrameAnim, FramesFromAListMirroredFramesStayMirroredUnderAScale)
{
    // The names of the entries do not matter, only their ModelName attribute. Of the four, F and G
    // become frames 0 and 1.
    auto anim = Make(R"(<Properties><Frames FileName="room.QELM">
        <F ModelName="S_clock_02"/><Missing ModelName="S_none"/><G ModelName="S_clock_04" FlipX=""/>
        <H modelname="S_clock_05"/></Frames></Properties>)");
    ASSERT_EQ(anim->GetFrameCount(), 2) << "a missing model is left out, a name with other case is none";
    // The stale name must be gone afterwards: the call replaces the list.
    std::vector<std::wstring> names{L"stale"};
    anim->GetModelNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"S_clock_02", L"S_clock_04"}));
    EXPECT_FLOAT_EQ(anim->GetFrame(1)->GetScale().x, -1.0f);
    // The frame with FlipX starts at x scale -1, so a scale of 2 has to become -2; storing a plain
    // 2 would undo the mirroring. The y of 5 is ignored.
    anim->SetScale(qelmath::Vec3<float>{2.0f, 5.0f, 3.0f});
    EXPECT_FLOAT_EQ(anim->GetFrame(0)->GetScale().x, 2.0f);
    EXPECT_FLOAT_EQ(anim->GetFrame(1)->GetScale().x, -2.0f);
    EXPECT_FLOAT_EQ(anim->GetFrame(1)->GetScale().z, 3.0f);
    EXPECT_FLOAT_EQ(anim->GetFrame(1)->GetScale().y, 1.0f) << "y is left alone";
    EXPECT_FLOAT_EQ(anim->GetScale().x, 2.0f);

    // Placement reaches every frame; the object's position is the first frame's.
    anim->SetPosition3D({7.0f, 0.0f, -4.0f});
    EXPECT_FLOAT_EQ(anim->GetFrame(1)->GetPosition3D().x, 7.0f);
    EXPECT_FLOAT_EQ(anim->GetPosition3D().z, -4.0f);

    // Without frames: nothing drawn, no names, neutral placement.
    auto empty = Make("<Properties TemplateModelName=\"S_clock_\" NumOfFrames=\"0\"/>");
    // The list still holds the two names from above, so an empty result shows that it is cleared
    // even without frames.
    empty->GetModelNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_FLOAT_EQ(DrawnZ(*empty), -1.0f);
    EXPECT_FLOAT_EQ(empty->GetScale().y, 1.0f);
    // With no frame to step to, the update only has to return.
    empty->Update(1.0f, nullptr);
}

// The scene's lines reach the object by name: Run 0..5 start their plays, 6 does nothing; Stop 1
// leaves the last frame, 2 the first, 0 and 3 where it stood.
TEST_F(SimpleFrameAnim, TheScenesRunAndStopLines)
{
    // The level lists S_clock_01 as a plain render object, and the _anim file gives that same name
    // a flip-book. LoadBack gets only the first path and has to find the second by itself.
    Write("Data/Level/Back_F.xml", R"(<Level FileRender="room.QELM" FileTriangle="room.QELM"><RenderObject>
        <Object NameModel="S_clock_01"/></RenderObject></Level>)");
    Write("Data/Level/Back_F_anim.xml", R"(<Objects><Object Type="frame_anim" NameObj="S_clock_01">
        <Properties TemplateModelName="S_clock_" NumOfFrames="5" SetFactorSpeed="1"/></Object></Objects>)");
    CBaseLevel level(&core);
    ASSERT_EQ(level.LoadBack(L"Data\\Level\\Back_F.xml"), 1);
    ASSERT_EQ(level.Load(1), 1);
    auto* anim = level.GetObjectAs<CSimpleFrameAnim>(L"S_clock_01");
    ASSERT_NE(anim, nullptr) << log.Text();
    // Sends one command the way a level script does, with the object's name in par1 and the mode
    // in par_i1. The level has to find the object and translate the mode, so both are under test.
    const auto line = [&](EActionName verb, int mode)
    {
        SActionLine l;
        l.verb = verb;
        l.object = EActionType::FrameAnim;
        l.par1 = L"S_clock_01";
        l.par_i1 = mode;
        level.ExecuteActionLine(l, ACTION_RUN_NORMAL, 1);
    };
    // Each row gives the mode, the position to stop at before the Run, and the state and position
    // expected after it. Modes 0 and 4 both play forward, but 0 rewinds to 0 while 4 goes on from
    // 0.5. Mode 1 plays backward from the end at 1, and 2, 3 and 5 keep the 0.5.
    struct SRun
    {
        int mode;
        float from;
        int state;
        float position;
    } const runs[] = {
        {0, 0.5f, 1, 0.0f}, {1, 0.5f, 2, 1.0f}, {2, 0.5f, 3, 0.5f}, {3, 0.5f, 4, 0.5f},
        {4, 0.5f, 1, 0.5f}, {5, 0.5f, 3, 0.5f}, {6, 0.5f, 0, 0.5f},
    };
    for (const SRun& r : runs)
    {
        // Every round begins from the first frame and plays to the middle, so the result of one
        // mode cannot leak into the next.
        anim->StopAtFirstFrame();
        anim->Play();
        anim->Update(r.from, nullptr);
        // Stop 0 keeps the position, so the Run line meets a stopped object standing halfway.
        line(EActionName::Stop, 0);
        line(EActionName::Run, r.mode);
        EXPECT_EQ(anim->GetState(), r.state) << "Run " << r.mode;
        EXPECT_FLOAT_EQ(anim->GetPlayPosition(), r.position) << "Run " << r.mode;
    }
    // Half a second at speed 1 reaches 0.5, which is frame 2 of 0 to 4. The pairs give the Stop
    // mode and the frame that must be left showing.
    const std::pair<int, int> stops[] = {{0, 2}, {1, 4}, {2, 0}, {3, 2}};
    for (const auto& [mode, frame] : stops)
    {
        anim->StopAtFirstFrame();
        anim->Play();
        anim->Update(0.5f, nullptr);
        line(EActionName::Stop, mode);
        // More time passes after the stop, so an object that was still playing would have moved
        // off its frame.
        anim->Update(0.5f, nullptr);
        EXPECT_EQ(anim->GetState(), 0) << "Stop " << mode;
        EXPECT_EQ(anim->GetCurrentFrame(), frame) << "Stop " << mode;
    }
    // The scene leaves the frames' drawing to the object: one draw per frame shown.
    EXPECT_EQ(log.Count("<td>Error</td>"), 0u) << log.Text();
}
} // namespace
