/*
 * Carries an animated model, or a scene object handed in with SetTarget, along the points of a
 * path. Load reads the settings, builds the frames and the path and picks a starting point. Update
 * then waits out any pause, picks the animation frame, advances along the current segment and
 * writes the position, which Render sets again before drawing. The run state gates all of this:
 * Play starts a single run, Stop freezes the mover, and a freely running one starts over at each
 * end of the path. Frames and path belong to the mover, the target does not.
 */
#include "src/objects/ROMoveSpline.h"

#include "engine/base/GameRand.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace
{
bool Has(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name) != nullptr;
}

qelmath::Vec3<float> Flat(const qelmath::Vec3<float>& v)
{
    return {v.x, 0.0f, v.z};
}

// A vector of no length comes back unchanged instead of being divided by zero, so callers may pass
// the difference of two equal points.
qelmath::Vec3<float> Unit(qelmath::Vec3<float> v)
{
    const float l = v.Length();
    return l > 0.0f ? v / l : v;
}
} // namespace

CROMoveSpline::CROMoveSpline(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CROMoveSpline::~CROMoveSpline()
{
    CROMoveSpline::Release();
}

int CROMoveSpline::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    // Drops the old frames, path and target first, so a failed or partial second Load cannot leave
    // frames from the first one in their slots.
    Release();
    // A second Load starts from the defaults, as the first did.
    mCountKadr = 1;
    mTimeAnim = mAnimRate = mMoveRate = 1.0f;
    mTimeMove = 0.2f;
    mLoop = 0;
    mRand = 1;
    mMaxScale = mMinScale = mTimeStop1 = mTimeStop2 = 1.0f;
    mSmoothDir = 0;
    mUpKoef = mInfinity = 1;
    mModelName.clear();
    mSplineName.clear();
    mSplineFile.clear();
    mTextureMode = mZEnable = 0;
    mAlpha = 1.0f;
    mRunState = FREE;
    mPosition = mHeading = mPrevHeading = {0, 0, 0};
    mPrevLength = mLength = 0.0f;
    mPauseLength = 1.0f;
    mPauseElapsed = 0.0f;
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (render)
        mRenderSeting = render->GetRenderSetingID(L"MT_TEXTURE_ALPHA_CULL_NONE");
    mModelFile = file ? file : L"";
    if (!element)
        return 0;
    if (const TiXmlElement* model = element->FirstChildElementUpper("Model"))
    {
        mModelName = model->AttributeUtf8("Model", mModelName);
        mModelFile = model->AttributeUtf8("FileModel", mModelFile);
        mSplineName = mModelName;
        mSplineFile = mModelFile;
        // By default the path file is the model file with its last letter replaced, so "a.xyz"
        // gives "a.xyP". This runs before FileSpline is read, so an explicit name still wins.
        if (!mSplineFile.empty())
            mSplineFile.back() = L'P';
        mSplineName = model->AttributeUtf8("Spline", mSplineName);
        mSplineFile = model->AttributeUtf8("FileSpline", mSplineFile);
        mCountKadr = model->AttributeInt("CountKadr", mCountKadr);
        // Frames and textures live in fixed arrays of kMaxFrames slots and are indexed by this
        // count everywhere, so it must stay in range from here on.
        if (mCountKadr > kMaxFrames || mCountKadr < 1)
        {
            GAME_LOG_ERROR(L"ROMoveSpline: CountKadr = %d is outside 1..%d; it is clamped.", mCountKadr,
                           kMaxFrames);
            mCountKadr = std::clamp(mCountKadr, 1, kMaxFrames);
        }
        if (Has(model, "TimeAnim"))
        {
            mTimeAnim = model->AttributeFloat("TimeAnim");
            // The rate is the share of the whole animation played per time unit: TimeAnim 2 gives
            // 0.5, so all the frames pass in 2 units.
            if (mTimeAnim > 0.0f)
                mAnimRate = 1.0f / mTimeAnim;
            else
            {
                // 1/0 would never leave the phase loop: a still frame instead.
                GAME_LOG_ERROR(L"ROMoveSpline: TimeAnim = %g is not above 0; the frame stands still.",
                               static_cast<double>(mTimeAnim));
                mAnimRate = 0.0f;
            }
        }
        mAlpha = model->AttributeFloat("Alpha", mAlpha);
        mZEnable = model->AttributeInt("zEnable", mZEnable);
        if (Has(model, "Texture"))
        {
            mTextureMode = 1;
            const std::wstring base = model->AttributeUtf8("Texture");
            // Texture files count from 1 without padding (base1.tga, base2.tga) but are stored
            // from slot 0. Frame models below use two digits instead.
            for (int i = 1; i <= mCountKadr; ++i)
            {
                if (!render)
                    break;
                const std::wstring name = base + std::to_wstring(i) + L".tga";
                render->LoadTexture(name.c_str(), mTextures[static_cast<std::size_t>(i - 1)],
                                    (flags & 2) ? 1 : 0, 0);
            }
        }
    }
    if (const TiXmlElement* move = element->FirstChildElementUpper("Move"))
    {
        if (Has(move, "TimeMove"))
        {
            mTimeMove = move->AttributeFloat("TimeMove");
            // Written as a negation so that a value that is not a number is rejected too, before
            // the division below.
            if (!(mTimeMove > 0.0f))
            {
                GAME_LOG_ERROR(L"ROMoveSpline: TimeMove = %g is not above 0; 0.2 is used.",
                               static_cast<double>(mTimeMove));
                mTimeMove = 0.2f;
            }
            mMoveRate = 1.0f / mTimeMove;
        }
        mLoop = move->AttributeInt("Loop", mLoop);
        mRand = move->AttributeInt("Rand", mRand);
        mMaxScale = move->AttributeFloat("MaxScale", mMaxScale);
        mMinScale = move->AttributeFloat("MinScale", mMinScale);
        mTimeStop1 = move->AttributeFloat("TimeStop1", mTimeStop1);
        mTimeStop2 = move->AttributeFloat("TimeStop2", mTimeStop2);
        mSmoothDir = move->AttributeInt("SmoothDir", mSmoothDir);
        mUpKoef = move->AttributeInt("UpKoef", mUpKoef);
        mInfinity = move->AttributeInt("Infinity", mInfinity);
    }

    // The frames: one model (texture mode), or the model name numbered 01, 02, ... per frame.
    const int models = mTextureMode ? 1 : mCountKadr;
    for (int i = 0; i < models && !mModelName.empty(); ++i)
    {
        std::wstring name = mModelName;
        // A single frame uses the plain model name. With several, frame 0 gets the suffix 01 and
        // frame 11 gets 12.
        if (!mTextureMode && mCountKadr > 1)
        {
            wchar_t number[16];
            std::swprintf(number, 16, L"%.2d", i + 1);
            name += number;
        }
        auto frame = std::make_unique<qelgame::CStaticObject3D>(GetCore());
        // A frame that does not load leaves its slot empty and the others keep their numbers, so
        // the timing of the animation is not changed.
        if (!frame->LoadModel(mModelFile.c_str(), name.c_str(), flags | 8, data))
            continue;
        frame->SetRender2D(0);
        frame->GetMesh()->SetAllSmooth(false);
        frame->GetMesh()->SetAlphaAll(mAlpha);
        frame->SetWorldMatrix3D(GetPlacementMatrix3D());
        mFrames[static_cast<std::size_t>(i)] = std::move(frame);
    }

    mPath = std::make_unique<qelgame::CPointObject3D>(GetCore());
    // A path needs two points for a segment; fewer is a path that did not load.
    if (mSplineName.empty() || !mPath->LoadModel(mSplineFile.c_str(), mSplineName.c_str(), flags | 9, data) ||
        mPath->GetCountPoint() < 2)
    {
        mPath.reset();
        return 1;
    }
    const int count = mPath->GetCountPoint();
    // The height range of the path is measured once here, because ScaleAt needs it at each step.
    mHighY = mLowY = Point(0).y;
    for (int i = 1; i < count; ++i)
    {
        mHighY = std::max(mHighY, Point(i).y);
        mLowY = std::min(mLowY, Point(i).y);
    }

    mCurrentFrame = 0;
    mPhase = 0.0f;
    mCurrentPoint = 0;
    mProgress = 0.0f;
    mDirection = 1;
    if (mRand)
        NewDirection();
    // A looping mover never pauses. The times must be zeroed before NewPause, which then draws a
    // pause of length 0.
    if (mLoop)
        mTimeStop1 = mTimeStop2 = 0.0f;
    NewPause();

    // Enter the cycle at a random moment, so that movers of one scene do not run in step.
    const float total = static_cast<float>(count) * mTimeMove + mPauseLength;
    // The draw covers one pause plus the travel time. With 5 points, TimeMove 0.2 and a pause of 1
    // the total is 2: a draw of 1.5 skips the pause and gives point 2 (0.5 / 0.2, cut down), while
    // a draw of 0.4 keeps the whole pause.
    const float w = RandomFloat() * total;
    if (mPauseLength < w)
        mPauseElapsed = mPauseLength;
    int point = static_cast<int>((w - mPauseLength) / mTimeMove);
    point = std::clamp(point, 0, count - 1);
    // The starting point must have a neighbour in the direction of travel: at least 1 when going
    // back, at most count - 2 when going forward.
    point = mDirection < 0 ? std::max(point, 1) : std::min(point, count - 2);
    mCurrentPoint = point;
    // Negative lengths mean there is no earlier segment, so Update skips its speed blending. The
    // call with dt 0 then places the frame at once, unless a pause holds it.
    mPrevLength = mLength = -1.0f;
    Update(0.0f, nullptr);
    return 0;
}

// Picks a direction and the matching end of the path together: 0 gives -1 from the last point, 1
// gives +1 from the first. It reads the point count, so the path must be loaded before.
void CROMoveSpline::NewDirection()
{
    const int r = qelcore::GameRand() % 2;
    mDirection = 2 * r - 1;
    mCurrentPoint = r == 1 ? 0 : std::max(GetPointCount() - 1, 0);
}

void CROMoveSpline::NewPause()
{
    // Uniform between the two stop times: with 1 and 3, a draw of 0.5 gives a pause of 2.
    mPauseLength = mTimeStop1 + RandomFloat() * (mTimeStop2 - mTimeStop1);
    mPauseElapsed = 0.0f;
}

qelmath::Vec3<float> CROMoveSpline::Point(int i) const
{
    // An index past either end reads the nearest end point. The clamp needs a path with at least
    // one point, which Load ensures by dropping shorter ones.
    return mPath ? mPath->GetPoint(std::clamp(i, 0, mPath->GetCountPoint() - 1), true)
                 : qelmath::Vec3<float>{};
}

qelmath::Vec3<float> CROMoveSpline::NextPoint() const
{
    const int count = GetPointCount();
    const int next = mCurrentPoint + mDirection;
    if (next >= 0 && next < count)
        return Point(next);
    // On a loop the last and first points are joined by a closing segment, so a loop of 5 points
    // has 5 segments where an open path has 4.
    if (mLoop)
        return Point(next < 0 ? count - 1 : 0);
    // Past the end of an open path the target lies one heading further on, so the difference to
    // the current point still gives a direction.
    return Point(mCurrentPoint) + mHeading;
}

float CROMoveSpline::ScaleAt(float y) const
{
    if (mHighY - mLowY > 0.01f)
    {
        // Linear in height: with a range of 0 to 10, MinScale 1 and MaxScale 3, a height of 2.5
        // gives 0.75 * 1 + 0.25 * 3 = 1.5. An almost level path takes the mean instead, which
        // avoids dividing by a tiny range.
        const float u = std::clamp((y - mLowY) / (mHighY - mLowY), 0.0f, 1.0f);
        return (1.0f - u) * mMinScale + u * mMaxScale;
    }
    return (mMinScale + mMaxScale) / 2.0f;
}

void CROMoveSpline::PlaceFrame(qelgame::CBaseGeometryObject& object, bool withScale)
{
    if (withScale)
        object.SetScale(mScaleNow, 1.0f, mScaleNow);
    object.SetPosition3D(mPosition);
    // A heading of no length (a path point repeated) would flatten the model.
    if (mSmoothDir && mHeading.LengthSq() > 0.0f)
        object.SetDirection3D(mHeading);
    // The up vector changes sign with the direction of travel, so a mover going back is placed
    // with the opposite up from one going forward.
    object.SetUp3D({0.0f, static_cast<float>(mDirection < 0 ? -mUpKoef : mUpKoef), 0.0f});
}

int CROMoveSpline::Update(float dt, qelgame::CMouseCursor*)
{
    if (mRunState == STOPPED)
        return 0;
    const int count = GetPointCount();
    // Time spent here moves neither the animation nor the position. The update that ends the pause
    // falls through and uses its full dt for moving. Play leaves the elapsed time at or past the
    // pause length, so a single run does not stop here.
    if (mPath && !mLoop && mPauseElapsed < mPauseLength)
    {
        mPauseElapsed += dt;
        if (mRunState == ONE_RUN)
        {
            mRunState = STOPPED;
            return 0;
        }
        if (mPauseElapsed < mPauseLength)
            return 0;
    }

    mPhase += dt * mAnimRate;
    // Whole turns are taken off, so a long dt only skips animation cycles.
    while (mPhase > 1.0f)
        mPhase -= 1.0f;
    // The small subtraction keeps a phase of exactly 1 on the last frame: with 4 frames 3.999 cuts
    // down to 3. The clamp guards both ends of the array.
    mCurrentFrame =
        std::clamp(static_cast<int>(static_cast<float>(mCountKadr) * mPhase - 0.001f), 0, mCountKadr - 1);
    if (mTextureMode)
    {
        qelcore::CTexture& texture = mTextures[static_cast<std::size_t>(mCurrentFrame)];
        if (mFrames[0] && !texture.IsEmpty())
        {
            texture.Load();
            mFrames[0]->GetMesh()->SetTexture(0, 0, texture);
        }
        // The index has chosen a texture by now. Only slot 0 holds a model in this mode, so the
        // code below must see frame 0.
        mCurrentFrame = 0;
    }

    if (mPath)
    {
        float rate = mMoveRate;
        // Progress is a share of a segment, so segments of different length would make the speed
        // jump at a joint. The rate starts at the value that keeps the old speed, at most doubled,
        // and blends to the normal rate over the first 0.4 of the segment. After a length of 2, a
        // segment of 4 starts at half rate and runs at 0.75 of it at progress 0.2.
        if (mPrevLength > 0.1f)
        {
            float b = mMoveRate;
            if (mLength > 0.1f)
                b = std::min(mMoveRate * mPrevLength / mLength, 2.0f * mMoveRate);
            const float s = std::min(mProgress / 0.4f, 1.0f);
            rate = (1.0f - s) * b + s * mMoveRate;
        }
        mProgress += dt * rate;

        if (mProgress > 1.0f)
        {
            // Length and heading of the finished segment are saved before the new ones are
            // computed below, since both blends start from them. The progress left over carries
            // on: 1.2 becomes 0.2 of the next segment.
            mPrevLength = mLength;
            mPrevHeading = mHeading;
            mCurrentPoint += mDirection;
            mProgress -= 1.0f;
            // At most one segment per update: a huge rate must not run the position off the path.
            mProgress = std::min(mProgress, 1.0f);
            if (!mLoop)
            {
                // On an open path either end finishes the run, whichever way it went. A single run
                // returns at once and keeps the position of the update before.
                if (mCurrentPoint <= 0 || mCurrentPoint >= count - 1)
                {
                    if (mRunState == ONE_RUN)
                    {
                        mRunState = STOPPED;
                        return 0;
                    }
                    mCurrentPoint = 0;
                    // A new run must not blend from the old one: the lengths are cleared, and the
                    // old heading is replaced once the new direction and starting point are known.
                    // The jump to the start is not seen while a pause lasts, because Render draws
                    // nothing then.
                    mPrevLength = mLength = 0.0f;
                    if (mRand)
                        NewDirection();
                    NewPause();
                    mPrevHeading = Unit(NextPoint() - Point(mCurrentPoint));
                }
            }
            else if (mCurrentPoint > count - 1 || mCurrentPoint < 0)
            {
                // The closing segment is done, so the index wraps to the other end. A single run
                // stops here but is still placed by the code below.
                mCurrentPoint = mCurrentPoint < 0 ? count - 1 : 0;
                if (mRunState == ONE_RUN)
                    mRunState = STOPPED;
            }
        }

        const qelmath::Vec3<float> p0 = Point(mCurrentPoint);
        const qelmath::Vec3<float> p1 = NextPoint();
        mPosition = p0 * (1.0f - mProgress) + p1 * mProgress;
        const float k = std::min(mProgress, 1.0f);
        // Turns from the old heading to the horizontal direction of this segment, reaching it at
        // progress 1. The result is not brought back to unit length: halfway from (1,0,0) to
        // (0,0,1) it is (0.5,0,0.5), and between opposite directions it can vanish, which
        // PlaceFrame checks for.
        mHeading = mPrevHeading * (1.0f - k) + Unit(Flat(p1 - p0)) * k;
        mLength = Flat(p1 - p0).Length();
        mScaleNow = ScaleAt(mPosition.y);
        if (qelgame::CStaticObject3D* frame = GetFrame(mCurrentFrame))
            frame->SetScale(mScaleNow, 1.0f, mScaleNow);
        if (mTarget)
            mTarget->SetScale(mScaleNow, 1.0f, mScaleNow);
    }

    if (qelgame::CStaticObject3D* frame = GetFrame(mCurrentFrame))
        PlaceFrame(*frame, false);
    // A carried object gets only its position and scale while moving. Its direction and up vector
    // are set in Restart.
    if (mTarget)
        mTarget->SetPosition3D(mPosition);
    return 0;
}

void CROMoveSpline::Restart()
{
    mProgress = 0.0f;
    mCurrentPoint = 0;
    mDirection = 1;
    mCurrentFrame = 0;
    mPhase = 0.0f;
    // Puts the elapsed time just past the pause, so the run starts with the next update.
    mPauseElapsed = mPauseLength + 0.001f;
    if (!mPath)
        return;
    mPosition = Point(0);
    mHeading = Unit(Flat(Point(1) - Point(0)));
    mLength = Flat(Point(1) - Point(0)).Length();
    mScaleNow = ScaleAt(mPosition.y);
    if (mFrames[0])
        PlaceFrame(*mFrames[0], true);
    if (mTarget)
        PlaceFrame(*mTarget, true);
}

void CROMoveSpline::Play(int mode)
{
    if (mode != 2)
        Restart();
    else if (mPauseElapsed < mPauseLength)
        mPauseElapsed = mPauseLength; // a resumed mover does not wait out its pause
    mRunState = ONE_RUN;
}

// Only the run state changes; point and progress stay, so Play(2) can go on from the same place.
void CROMoveSpline::Stop(int mode)
{
    if (mode == 1 || mInfinity == 0)
        mRunState = STOPPED;
}

void CROMoveSpline::SetTarget(qelgame::CBaseGeometryObject* target)
{
    // The pointer is borrowed and never deleted here. The object must outlive its use by the
    // mover, or be taken away with a null target or Release.
    mTarget = target;
    if (mTarget)
        mTarget->SetRender2D(0);
}

void CROMoveSpline::DrawFrame(qelgame::CStaticObject3D& frame)
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || frame.GetMesh()->IsEmpty())
        return;
    if (mZEnable)
        render->SetZEnable(1);
    render->SetTransform(256, frame.GetTempMatrix3D());
    render->BindRenderSeting(mRenderSeting, 1, 0, 1);
    render->RenderMeshEx(*frame.GetMesh(), 0, 1, 1, 1, 1);
    if (mZEnable)
        render->SetZEnable(0);
}

int CROMoveSpline::Render()
{
    qelgame::CStaticObject3D* frame = GetFrame(mCurrentFrame);
    // A stopped mover skips both the pause check and the repositioning, so it stays visible where
    // it was last placed.
    if (mRunState != STOPPED)
    {
        if (mPath && IsPausing())
            return 0;
        if (mTarget)
            mTarget->SetPosition3D(mPosition);
        else if (frame)
            frame->SetPosition3D(mPosition);
    }
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (mTarget)
    {
        if (mZEnable && render)
            render->SetZEnable(1);
        mTarget->Render();
        if (mZEnable && render)
            render->SetZEnable(0);
    }
    else if (frame)
        DrawFrame(*frame);
    return 0;
}

int CROMoveSpline::Load(int flags)
{
    for (auto& f : mFrames)
        if (f)
            f->Load(flags);
    // Textures follow the flag bit 2, the same bit that Load with an element turns into the load
    // argument of LoadTexture.
    if (mTextureMode && (flags & 2))
        for (int i = 0; i < mCountKadr; ++i)
            mTextures[static_cast<std::size_t>(i)].Load();
    if (mTarget)
        mTarget->Load(flags);
    return 1;
}

int CROMoveSpline::UnLoad(int flags)
{
    if (mTextureMode && (flags & 2))
        for (int i = 0; i < mCountKadr; ++i)
            mTextures[static_cast<std::size_t>(i)].UnLoad();
    for (auto& f : mFrames)
        if (f)
            f->UnLoad(flags);
    if (mTarget)
        mTarget->UnLoad(flags);
    return 1;
}

int CROMoveSpline::Release()
{
    mTarget = nullptr;
    for (auto& f : mFrames)
        f.reset();
    mPath.reset();
    return 0;
}

void CROMoveSpline::SetAlpha(float alpha)
{
    qelgame::CBaseGeometryObject::SetAlpha(alpha);
    // The alpha from the settings stays a factor of its own: 0.5 there and 0.5 here give 0.25.
    // Empty slots are skipped, which also covers texture mode.
    for (int i = 0; i < mCountKadr; ++i)
        if (mFrames[static_cast<std::size_t>(i)])
            mFrames[static_cast<std::size_t>(i)]->GetMesh()->SetAlphaAll(alpha * mAlpha);
    if (mTarget)
        mTarget->SetAlpha(alpha * mAlpha);
}

void CROMoveSpline::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    if (mTarget)
        mTarget->LoadTransformForMesh();
}

void CROMoveSpline::UpdateTempMatrix()
{
    // The base class goes first, because the placement matrix handed to the frames and the target
    // is read after it.
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    for (auto& f : mFrames)
        if (f)
            f->SetWorldMatrix3D(GetPlacementMatrix3D());
    if (mTarget)
        mTarget->SetWorldMatrix3D(GetPlacementMatrix3D());
}

void CROMoveSpline::GetModelNames(std::vector<std::wstring>& names) const
{
    names.clear();
    for (int i = 0; i < mCountKadr; ++i)
        if (const auto& f = mFrames[static_cast<std::size_t>(i)])
            names.push_back(f->GetMesh()->GetNameModel());
}
