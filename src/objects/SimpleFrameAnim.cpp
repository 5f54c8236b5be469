/*
 * Plays a row of static models like a flip-book. Load fills the frame list from a Frames element
 * or from numbered names, then sets the start mode, speed and drawing options. Update moves a
 * position between 0 and 1 according to the state and derives the current frame from it, and
 * Render draws that frame alone. The play and stop methods change just the state and position, so
 * their effect shows after the next Update; Stop runs one itself.
 */
#include "src/objects/SimpleFrameAnim.h"

#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr std::size_t kTemplateMax = 259;

// "OnStart": the play it starts and the start mode it leaves (compared with case).
struct SOnStart
{
    const wchar_t* name;
    void (CSimpleFrameAnim::*play)();
    int mode;
};
// The mode is stored next to the method because Stop has to return to it after the running state
// has changed.
const SOnStart kOnStart[] = {
    {L"Play", &CSimpleFrameAnim::Play, CSimpleFrameAnim::STATE_FORWARD},
    {L"PlayBack", &CSimpleFrameAnim::PlayBack, CSimpleFrameAnim::STATE_BACKWARD},
    {L"PlayLoop", &CSimpleFrameAnim::PlayLoop, CSimpleFrameAnim::STATE_LOOP},
    {L"PlayLoopUpDown", &CSimpleFrameAnim::PlayLoopUpDown, CSimpleFrameAnim::STATE_UP_DOWN},
};
} // namespace

CSimpleFrameAnim::CSimpleFrameAnim(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CSimpleFrameAnim::~CSimpleFrameAnim()
{
    ClearFrames();
}

void CSimpleFrameAnim::ClearFrames()
{
    // The two lists are paired by index and must be cleared together.
    mFrames.clear();
    mBaseScales.clear();
}

bool CSimpleFrameAnim::AddFrame(const wchar_t* file, const wchar_t* model, void* data, bool flipX)
{
    auto frame = std::make_unique<qelgame::CStaticObject3D>(GetCore());
    // A model that does not load adds nothing to either list, so later frames move up and the
    // indexes stay paired.
    if (!frame->LoadModel(file, model, 9, data))
        return false;
    // The load flags draw a frame on the 2D path, as the scene draws its own models; the engine's
    // loads select nothing by their flags, so it is set here ("Smooth" sets it back).
    frame->SetRender2D(1);
    if (flipX)
        frame->SetScaleX(-1.0f);
    // SetScale multiplies by this entry, which is how the mirroring outlives later scaling.
    mBaseScales.push_back({flipX ? -1.0f : 1.0f, 1.0f, 1.0f});
    mFrames.push_back(std::move(frame));
    return true;
}

int CSimpleFrameAnim::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    // Just the frames are dropped. State, position, speed and overlay keep their values from
    // before unless an attribute below sets them.
    ClearFrames();
    if (!element)
        return 0;
    const TiXmlAttributeSet& a = element->Attributes();
    // A Frames child wins over the numbered template, even if it yields no frame.
    if (TiXmlElement* frames = element->FirstChildElementUpper("Frames"))
        LoadFrames(frames);
    else if (a.FindUpper("TemplateModelName") && element->AttributeInt("NumOfFrames", 0) > 0)
    {
        std::wstring base = element->AttributeUtf8("TemplateModelName");
        if (base.size() > kTemplateMax)
            base.resize(kTemplateMax);
        const int count = element->AttributeInt("NumOfFrames", 0);
        for (int i = 1; i <= count; ++i)
        {
            wchar_t number[16];
            // Pads to at least two digits and counts from 1: "Door" gives Door01, Door02 and so on
            // to Door10, and Door100 after Door99.
            std::swprintf(number, 16, L"%.2d", i);
            AddFrame(file, (base + number).c_str(), data, false);
        }
    }

    if (a.FindUpper("OnStart"))
    {
        const std::wstring onStart = element->AttributeUtf8("OnStart");
        // A name not in the table leaves -1, with which Stop simply stops. Infinity is looked at
        // only when OnStart is absent.
        mStartMode = -1;
        for (const SOnStart& s : kOnStart)
            if (onStart == s.name)
            {
                (this->*s.play)();
                mStartMode = s.mode;
            }
    }
    else if (a.FindUpper("Infinity"))
    {
        const int infinity = element->AttributeInt("Infinity", -1);
        if (infinity == 1)
        {
            PlayLoop();
            mStartMode = STATE_LOOP;
        }
        else if (infinity == 2)
        {
            PlayLoopUpDown();
            mStartMode = STATE_UP_DOWN;
        }
    }
    if (a.FindUpper("SetFactorSpeed"))
        SetFactorSpeed(element->AttributeFloat("SetFactorSpeed", mSpeed));
    // The presence of the attribute is what counts; its value is not read.
    if (a.FindUpper("Smooth"))
        for (auto& frame : mFrames)
            frame->SetRender2D(0);
    if (a.FindUpper("Overlay"))
        mOverlay = std::clamp(element->AttributeFloat("Overlay", 0.0f), 0.0f, 1.0f);
    Load(flags | 8);
    return 0;
}

void CSimpleFrameAnim::LoadFrames(TiXmlElement* frames)
{
    if (!frames)
        return;
    const TiXmlAttribute* fileName = frames->Attributes().Find("FileName");
    if (!fileName)
        return;
    // These frames come from the file named here, not from the model file given to Load.
    const std::wstring file = fileName->ValueUtf8();
    for (TiXmlElement* child = frames->IterateChildrenElement(nullptr); child;
         child = frames->IterateChildrenElement(child))
    {
        const TiXmlAttribute* model = child->Attributes().Find("ModelName");
        if (model)
            AddFrame(file.c_str(), model->ValueUtf8().c_str(), nullptr,
                     child->Attributes().Find("FlipX") != nullptr);
    }
    if (frames->Attributes().Find("Smooth"))
        for (auto& frame : mFrames)
            frame->SetRender2D(0);
}

int CSimpleFrameAnim::Load(int flags)
{
    for (auto& frame : mFrames)
        frame->Load(flags);
    return 1;
}

int CSimpleFrameAnim::UnLoad(int flags)
{
    for (auto& frame : mFrames)
        frame->UnLoad(flags);
    return 1;
}

int CSimpleFrameAnim::Render()
{
    // Without frames GetFrame returns null and nothing is drawn.
    if (qelgame::CStaticObject3D* frame = GetFrame(mCurrentFrame))
    {
        if (mOverlay > 0.0f)
            frame->RenderAsOverlay(mOverlay);
        else
            frame->Render();
    }
    return 0;
}

int CSimpleFrameAnim::Update(float dt, qelgame::CMouseCursor*)
{
    // The speed is in whole passes per second: at the default 0.66 a pass takes about 1.5 seconds,
    // however many frames there are.
    const float step = mSpeed * dt;
    switch (mState)
    {
    case STATE_FORWARD:
        mPosition += step;
        if (mPosition > 1.0f)
        {
            mPosition = 1.0f;
            mState = STATE_STOPPED;
        }
        break;
    case STATE_BACKWARD:
        mPosition -= step;
        if (mPosition < 0.0f)
        {
            mPosition = 0.0f;
            mState = STATE_STOPPED;
        }
        break;
    case STATE_LOOP:
        mPosition += step;
        // The overshoot is thrown away, so each loop starts exactly at the first frame.
        if (mPosition > 1.0f)
            mPosition = 0.0f;
        break;
    case STATE_UP_DOWN:
        mPosition += mRising ? step : -step;
        if (mPosition > 1.0f)
        {
            // The overshoot is mirrored back so that the turn loses no time: 1.1 becomes 0.9, and
            // below, -0.1 becomes 0.1.
            mPosition = 2.0f - mPosition;
            mRising = !mRising;
        }
        else if (mPosition < 0.0f)
        {
            mPosition = -mPosition;
            mRising = !mRising;
        }
        break;
    default:
        break;
    }
    // A step longer than a whole pass (or a NaN from a bad speed) still lands inside 0..1.
    mPosition = std::isnan(mPosition) ? 0.0f : std::clamp(mPosition, 0.0f, 1.0f);
    const int n = GetFrameCount();
    // Rounded half up: the end frames show for half as long as the inner ones.
    const float at = mPosition * static_cast<float>(std::max(n - 1, 0));
    // With 5 frames a position of 0.3 gives 1.2 and shows frame 1, and 0.4 gives 1.6 and shows
    // frame 2. Frame 0 holds up to 0.125, while an inner frame covers 0.25.
    const float whole = std::floor(at);
    const int frame = static_cast<int>(whole) + (at - whole >= 0.5f ? 1 : 0);
    // Without frames this is 0, an index that GetFrame then refuses.
    mCurrentFrame = std::clamp(frame, 0, std::max(n - 1, 0));
    return 0;
}

void CSimpleFrameAnim::SetAlpha(float alpha)
{
    for (auto& frame : mFrames)
        frame->SetAlpha(alpha);
}

void CSimpleFrameAnim::Stop(int)
{
    mPosition = 0.0f;
    mState = mStartMode == -1 ? STATE_STOPPED : mStartMode;
    // A step of zero moves nothing but brings the current frame in line with the new position, so
    // the next draw is already right.
    Update(0.0f, nullptr);
}

void CSimpleFrameAnim::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    for (auto& frame : mFrames)
        frame->SetWorldMatrix3D(GetPlacementMatrix3D());
}

void CSimpleFrameAnim::SetPosition3D(const qelmath::Vec3<float>& p)
{
    // The position is kept in the frames and not in this object, which is why GetPosition3D asks
    // the first frame.
    for (auto& frame : mFrames)
        frame->SetPosition3D(p);
}

void CSimpleFrameAnim::SetPositionX3D(float x)
{
    for (auto& frame : mFrames)
        frame->SetPositionX3D(x);
}

void CSimpleFrameAnim::SetDirection3D(const qelmath::Vec3<float>& d)
{
    for (auto& frame : mFrames)
        frame->SetDirection3D(d);
}

void CSimpleFrameAnim::SetUp3D(const qelmath::Vec3<float>& u)
{
    for (auto& frame : mFrames)
        frame->SetUp3D(u);
}

qelmath::Vec3<float> CSimpleFrameAnim::GetPosition3D() const
{
    return mFrames.empty() ? qelmath::Vec3<float>{0.0f, 0.0f, 0.0f} : mFrames.front()->GetPosition3D();
}

void CSimpleFrameAnim::SetScale(const qelmath::Vec3<float>& s)
{
    for (std::size_t i = 0; i < mFrames.size(); ++i)
    {
        // A scale of 2 gives a mirrored frame 2 * -1 = -2, so it grows without flipping back.
        mFrames[i]->SetScaleX(s.x * mBaseScales[i].x);
        mFrames[i]->SetScaleZ(s.z * mBaseScales[i].z);
    }
}

qelmath::Vec3<float> CSimpleFrameAnim::GetScale() const
{
    return mFrames.empty() ? qelmath::Vec3<float>{1.0f, 1.0f, 1.0f} : mFrames.front()->GetScale();
}

void CSimpleFrameAnim::PlayFromCurrent()
{
    mState = STATE_FORWARD;
}

void CSimpleFrameAnim::PlayLoopFromCurrent()
{
    mState = STATE_LOOP;
}

void CSimpleFrameAnim::Play()
{
    // Calling this on every tick is harmless while the play runs. Once it has reached the end the
    // state is stopped, and the next call starts again from 0.
    if (mState == STATE_FORWARD)
        return;
    mState = STATE_FORWARD;
    mPosition = 0.0f;
}

void CSimpleFrameAnim::PlayBack()
{
    if (mState == STATE_BACKWARD)
        return;
    mState = STATE_BACKWARD;
    mPosition = 1.0f;
}

void CSimpleFrameAnim::PlayLoop()
{
    // The position is left alone, so a loop can take over from another play without a jump.
    mState = STATE_LOOP;
}

void CSimpleFrameAnim::PlayLoopUpDown()
{
    // The direction flag is left alone too, and it starts out as rising.
    mState = STATE_UP_DOWN;
}

void CSimpleFrameAnim::StopAt(int type)
{
    if (type == 1)
        StopAtLastFrame();
    else if (type == 2)
        StopAtFirstFrame();
    else
        mState = STATE_STOPPED;
}

void CSimpleFrameAnim::StopAtFirstFrame()
{
    mState = STATE_STOPPED;
    mPosition = 0.0f;
}

void CSimpleFrameAnim::StopAtLastFrame()
{
    mState = STATE_STOPPED;
    mPosition = 1.0f;
}

void CSimpleFrameAnim::GetModelNames(std::vector<std::wstring>& names) const
{
    names.clear();
    for (const auto& frame : mFrames)
        names.push_back(frame->GetMesh()->GetNameModel());
}
