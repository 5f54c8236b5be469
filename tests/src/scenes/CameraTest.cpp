// The zoom camera: its trajectories and limits, the rate of small zooms, the reveal fade, the
// CameraMove events it pops (also after a forced update), and script values that would never end.

#include "engine/objects/StaticObject3D.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <gtest/gtest.h>

using merrow::test::CFilled;

namespace
{
// Opens the protected camera state to the tests and supplies a real frame object for the zoom to
// move. In the camera state, mode 0 is idle, 1 zooming in, 2 holding the view and 3 zooming out.
class CCameraBack : public CFilled<CBaseBack>
{
public:
    CCameraBack(qelgame::CGameCore* core) : CFilled<CBaseBack>(core), frame(core) { mZoomFrame = &frame; }
    // The frame member is destroyed before the base destructor runs, so the pointer is cleared
    // here to keep the base from reaching a dead object.
    ~CCameraBack() override { mZoomFrame = nullptr; }
    SBackCamera& Camera() { return mCameraState; }
    std::deque<SCameraMoveJob>& Jobs() { return mCameraMoves; }
    void QueueMove(const std::wstring& mode, const qelmath::Vec3<float>& point, float zoom, float speed)
    {
        SCameraMoveJob job;
        job.Mode = mode;
        job.Point = point;
        job.Zoom = zoom;
        job.FrameScale = 2.0f;
        job.Speed = speed;
        // The job must be in the list before the event is queued: with an empty queue the event
        // starts at once and needs its job.
        mCameraMoves.push_back(job);
        QueueEvent(BACK_EVENT_CAMERA_MOVE, 0);
    }
    // Frames of dt until the mode changes (at most limit frames); the frames it took.
    int RunUntilModeChanges(float dt, int force, int limit = 10000)
    {
        // Remembers the mode at entry, so the loop ends on the first change, whichever mode
        // follows. The count starts at 1; a result of -1 means the move did not end within the
        // limit.
        const int mode = mCameraState.Mode;
        for (int i = 1; i <= limit; ++i)
        {
            UpdateCamera(dt, force);
            if (mCameraState.Mode != mode)
                return i;
        }
        return -1;
    }

    qelgame::CStaticObject3D frame;
};

struct Camera : merrow::test::SSceneFixture
{
    CCameraBack back{core};
};
} // namespace

// Splits each target between view and frame: the view goes as far as its limit and the frame
// covers the rest, scaled by the zoom. For "far right" the view stops at 512 * 0.5 = 256 and the
// frame shifts by (512 - 256) * 2 = 512. For "far down" z is taken as -284, the view stops at -270
// * 0.5 = -135, and the frame shifts by -298.
TEST_F(Camera, TheViewStopsAtTheLimitsAndTheFrameShiftsOverTheTarget)
{
    struct SCase
    {
        const char* what;
        qelmath::Vec3<float> target;
        float zoom;
        float viewX, viewZ, frameX, frameZ;
    };
    const SCase cases[] = {
        // x 900 is taken as 512; with k = 0.5 the view holds at 256 and the frame moves the rest.
        {"far right", {900, 0, 0}, 2.0f, 256.0f, 0.0f, 512.0f, 0.0f},
        {"inside the limits", {100, 0, 100}, 2.0f, 100.0f, 100.0f, 0.0f, 0.0f},
        // The low z limit of the view is 270k, not 284k.
        {"far down", {0, 0, -1000}, 2.0f, 0.0f, -135.0f, 0.0f, (-284.0f + 135.0f) * 2.0f},
        // Zoom 1: k = 0, the view never moves.
        {"zoom 1", {300, 0, 0}, 1.0f, 0.0f, 0.0f, 300.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous case ended holding its zoom, and a start is refused unless the camera is
        // idle.
        back.Camera() = SBackCamera{};
        ASSERT_TRUE(back.StartCameraMove(c.target, c.zoom, 2.0f, 1.0f, 1));
        back.RunUntilModeChanges(0.01f, 1);
        ASSERT_EQ(back.Camera().Mode, 2);
        EXPECT_NEAR(back.Camera().Position.x, c.viewX, 1e-3f);
        EXPECT_NEAR(back.Camera().Position.z, c.viewZ, 1e-3f);
        EXPECT_NEAR(back.Camera().FrameOffset.x, c.frameX, 1e-3f);
        EXPECT_NEAR(back.Camera().FrameOffset.z, c.frameZ, 1e-3f);
        // The matrix moves the scene against the view, in zoomed units: a view at 256 with zoom 2
        // gives -512.
        EXPECT_NEAR(back.BackMatrix().m[3][0], -c.viewX * c.zoom, 1e-3f);
        EXPECT_NEAR(back.BackMatrix().m[0][0], c.zoom, 1e-6f);
        EXPECT_NEAR(back.frame.GetPosition3D().x, c.frameX, 1e-3f);
    }
}

// At zoom 1.5 a step of 0.1 counts as 0.1 * 2 / 1.5 = 0.1333, the 0.4 / 3 of the third pair. Zooms
// 2 and 3 both advance by the plain 0.1, so larger targets are not slowed down.
TEST_F(Camera, SmallZoomsMoveFaster)
{
    // Below a zoom target of 2 time runs 2 / target as fast.
    for (const auto& [zoom, progress] :
         {std::pair{2.0f, 0.1f}, std::pair{3.0f, 0.1f}, std::pair{1.5f, 0.4f / 3.0f}})
    {
        back.Camera() = SBackCamera{};
        ASSERT_TRUE(back.StartCameraMove({0, 0, 0}, zoom, 2.0f, 1.0f, 1));
        back.UpdateCamera(0.1f, 1);
        EXPECT_NEAR(back.Camera().T, progress, 1e-6f) << zoom;
    }
}

TEST_F(Camera, RevealedObjectsStayHiddenUntilTheZoomOutAndFadeInOverItsFirstHalf)
{
    const int index = back.Add(L"Secret", L"");
    auto* object = new qelgame::CStaticObject3D(core);
    back.At(index).RenderObject = object;
    // Listing the object hides it at once, before any zoom has started.
    ASSERT_EQ(back.AddCameraReveal(L"object", L"", L"Secret"), 1);
    EXPECT_EQ(back.AddCameraReveal(L"object", L"", L"Secret"), 0) << "listed once";
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.0f);

    ASSERT_TRUE(back.StartCameraMove({0, 0, 0}, 2.0f, 2.0f, 1.0f, 1));
    back.RunUntilModeChanges(0.1f, 1);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.0f) << "held";
    ASSERT_TRUE(back.EndCameraMove());
    // A quarter of the way out gives alpha 0.5, twice the progress. The next step reaches 0.55,
    // where the value is capped at 1, and the last one passes the end and returns the camera to
    // idle.
    back.UpdateCamera(0.25f, 1);
    EXPECT_NEAR(object->GetAlpha(), 0.5f, 1e-5f);
    back.UpdateCamera(0.3f, 1);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);
    back.UpdateCamera(0.5f, 1);
    EXPECT_EQ(back.Camera().Mode, 0);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);
    EXPECT_EQ(back.AddCameraReveal(L"object", L"", L"Secret"), 1) << "the list is emptied at the end";
}

// Traces two queued moves by time. The zoom-in still runs at 0.4 and has ended by 0.6; the same
// update pops its event and starts the end event. The zoom-out then still runs after 0.9 and is
// over by 1.1.
TEST_F(Camera, EachCameraMoveEventPopsAtTheEndOfItsMove)
{
    back.QueueMove(L"start", {100, 0, 0}, 2.0f, 1.0f);
    back.QueueMove(L"end", {}, 0.0f, 1.0f);
    ASSERT_EQ(back.Camera().Mode, 1) << "the start event started the zoom-in";
    back.UpdateCamera(0.4f, 0);
    EXPECT_EQ(back.Events().size(), 2u);
    back.UpdateCamera(0.2f, 0);
    ASSERT_EQ(back.Events().size(), 1u) << "the zoom-in ended: its event popped and the end event started";
    EXPECT_EQ(back.Camera().Mode, 3);
    back.UpdateCamera(0.9f, 0);
    EXPECT_EQ(back.Events().size(), 1u);
    back.UpdateCamera(0.2f, 0);
    EXPECT_TRUE(back.Events().empty());
    EXPECT_EQ(back.Camera().Mode, 0);
}

TEST_F(Camera, AZoomInEndedUnderForceIsPoppedByTheNextUnforcedUpdate)
{
    back.QueueMove(L"start", {0, 0, 0}, 2.0f, 1.0f);
    back.UpdateCamera(1.0f, 1);
    ASSERT_EQ(back.Camera().Mode, 2);
    EXPECT_EQ(back.Events().size(), 1u) << "nothing is popped under force";
    // A step of no time is enough: the finished zoom-in is noticed by the mode, not by further
    // progress.
    back.UpdateCamera(0.0f, 0);
    EXPECT_TRUE(back.Events().empty());
    EXPECT_EQ(back.Camera().Mode, 2) << "the view still holds";
}

TEST_F(Camera, AMoveStartedDirectlyPopsNoEventOfAnotherKind)
{
    // A portal click starts its move without an event; a pause waits in front meanwhile.
    ASSERT_TRUE(back.StartCameraMove({0, 0, 0}, 2.0f, 2.0f, 1.0f, 0));
    // Pushed straight into the queue, not through QueueEvent, so the pause is never started and
    // has no job. It must survive both ends of the directly started move.
    back.Events().push_back(BACK_EVENT_PAUSE);
    back.UpdateCamera(1.0f, 1);
    ASSERT_EQ(back.Camera().Mode, 2);
    ASSERT_TRUE(back.EndCameraMove());
    back.UpdateCamera(2.0f, 1);
    EXPECT_EQ(back.Camera().Mode, 0);
    ASSERT_EQ(back.Events().size(), 1u);
    EXPECT_EQ(back.Events().front(), BACK_EVENT_PAUSE);
}

TEST_F(Camera, ScriptValuesThatWouldNeverEndAllEnd)
{
    struct SCase
    {
        float zoom, speed;
    };
    // The pairs are a negative zoom, a zero speed, a negative speed and a zero zoom. A zoom that
    // isn't positive is replaced by 2, and a speed that isn't positive must still bring both moves
    // to an end within the frame limit.
    for (const SCase& c : {SCase{-1.0f, 1.0f}, SCase{2.0f, 0.0f}, SCase{2.0f, -1.0f}, SCase{0.0f, 1.0f}})
    {
        back.Camera() = SBackCamera{};
        ASSERT_TRUE(back.StartCameraMove({0, 0, 0}, c.zoom, 2.0f, c.speed, 1));
        EXPECT_GT(back.RunUntilModeChanges(0.1f, 1), 0) << c.zoom << " " << c.speed;
        EXPECT_EQ(back.Camera().ZoomTarget, c.zoom > 0.0f ? c.zoom : 2.0f);
        ASSERT_TRUE(back.EndCameraMove());
        EXPECT_GT(back.RunUntilModeChanges(0.1f, 1), 0);
        EXPECT_EQ(back.Camera().Mode, 0);
    }
}

TEST_F(Camera, StartIsRefusedUnlessIdleAndEndUnlessHolding)
{
    EXPECT_FALSE(back.EndCameraMove());
    ASSERT_TRUE(back.StartCameraMove({50, 0, 0}, 2.0f, 2.0f, 1.0f, 1));
    // A copy, not a reference, so that it keeps the values from before the refused start.
    const SBackCamera before = back.Camera();
    EXPECT_FALSE(back.StartCameraMove({-50, 0, 0}, 3.0f, 2.0f, 1.0f, 1));
    EXPECT_EQ(back.Camera().Target.x, before.Target.x) << "a refused start changes nothing";
    EXPECT_EQ(back.Camera().ZoomTarget, before.ZoomTarget);
    EXPECT_FALSE(back.EndCameraMove()) << "still zooming in";
    back.RunUntilModeChanges(0.1f, 1);
    EXPECT_TRUE(back.EndCameraMove());
    EXPECT_FALSE(back.StartCameraMove({0, 0, 0}, 2.0f, 2.0f, 1.0f, 1)) << "zooming out";
}
