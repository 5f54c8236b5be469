/*
 * Plays a set of meshes as an animation by drawing one of them at a time. Loading from XML fills
 * the frame slots and turns the frame rate and pauses into one position scale, where a pass is 1
 * unit long and a pause stretches the range beyond it. Update moves and wraps the position,
 * CurrentFrame maps it to a slot or to -1, and Render draws that slot. The placement belongs to
 * the object, and the frames follow a move only once UpdateTempMatrix has run.
 */
#include "src/objects/ROAnimModelLoop.h"

#include "engine/render/Mesh.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectModels.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
// Tells an absent attribute from one written as 0, so that an absent one leaves the member as it
// was.
bool Has(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name) != nullptr;
}
} // namespace

CROAnimModelLoop::CROAnimModelLoop(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CROAnimModelLoop::~CROAnimModelLoop()
{
    CROAnimModelLoop::Release();
}

int CROAnimModelLoop::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    if (!element)
        return 0;
    const std::wstring stem = element->AttributeUtf8("NameModel");
    const std::wstring modelFile = element->AttributeUtf8("FileModel", file ? file : L"");
    mCountKadr = std::clamp(element->AttributeInt("CountKadr", mCountKadr), 0, kMaxFrames);
    if (Has(element, "CountKadrSek"))
    {
        // A rate per frame count: without frames there is nothing to divide by.
        const float perSecond = element->AttributeFloat("CountKadrSek", 0.0f);
        // Passes per second: 24 frames a second over 12 frames give a speed of 2.
        if (mCountKadr > 0)
            mSpeed = perSecond / static_cast<float>(mCountKadr);
        else
            GAME_LOG_WARNING(L"ROAnimModelLoop %s: CountKadrSek without frames; the speed stays %g.",
                             stem.c_str(), static_cast<double>(mSpeed));
    }
    mDirection = element->AttributeInt("Napr", mDirection);
    mPlayState = element->AttributeInt("Play", mPlayState);
    mInfinity = element->AttributeInt("Infinity", mInfinity);
    // Infinity 0 overrides the Play attribute read above: the loop waits in state 2 until Play is
    // called.
    if (mInfinity == 0)
        mPlayState = 2;
    mOverlay = element->AttributeInt("Overlay", mOverlay);
    // Pauses are kept in position units, with the speed and direction known at this point.
    const float unit = mSpeed * static_cast<float>(mDirection);
    // Three seconds at speed 2 become 6 units forwards or -6 backwards, the sign Update expects
    // for each direction.
    if (Has(element, "TimeStop"))
        mPauseLength = element->AttributeFloat("TimeStop", 0.0f) * unit;
    if (Has(element, "TimeStop1"))
        mTimeStop1 = element->AttributeFloat("TimeStop1", 0.0f) * unit;
    if (Has(element, "TimeStop2"))
        mTimeStop2 = element->AttributeFloat("TimeStop2", 0.0f) * unit;
    mAlpha = element->AttributeFloat("Alpha", mAlpha);
    mStopRender = element->AttributeInt("StopRender", mStopRender);
    // Overrides TimeStop with a random blend: at speed 2 forwards, TimeStop1 = 1 and TimeStop2 = 3
    // are stored as 2 and 6.
    if (mTimeStop2 > 0.1f)
        mPauseLength = mTimeStop1 + (mTimeStop2 - mTimeStop1) * RandomFloat();

    for (int i = 0; i < mCountKadr; ++i)
    {
        wchar_t name[260];
        if (mCountKadr == 1)
            FormatString(name, L"%s", stem.c_str());
        else
            FormatString(name, L"%s%.2d", stem.c_str(), i + 1);
        // A frame that fails to load leaves its slot null without shifting the others, so drawing
        // code has to test the slot.
        mFrames[i] = LoadStaticModel(GetCore(), modelFile, name, flags | 8, data);
        if (!mFrames[i])
            continue;
        mFrames[i]->SetRender2D(0);
        mFrames[i]->GetMesh()->SetAllSmooth(false);
    }
    mPosition = 0.0f;
    return 0;
}

int CROAnimModelLoop::Update(float dt, qelgame::CMouseCursor*)
{
    if (mPlayState != 1 || mCountKadr <= 0)
        return 0;
    mPosition += mSpeed * dt * static_cast<float>(mDirection);
    bool passEnded = false;
    // With a pause of 6, position 7.2 gives over = 1.2 and restarts at 0.2, so the overshoot
    // carries into the next pass.
    if (mDirection == 1 && mPosition > mPauseLength + 1.0f)
    {
        const float over = mPosition - mPauseLength;
        mPosition = over - std::floor(over);
        passEnded = true;
    }
    else if (mDirection == -1 && mPosition < mPauseLength - 1.0f)
    {
        // The mirror image on negative positions: with a pause of -6, position -7.2 restarts at
        // -0.2.
        const float over = mPauseLength - mPosition;
        mPosition = -(over - std::floor(over));
        passEnded = true;
    }
    if (passEnded && mTimeStop2 > 0.1f)
        mPauseLength = mTimeStop1 + (mTimeStop2 - mTimeStop1) * RandomFloat();
    return 0;
}

int CROAnimModelLoop::CurrentFrame() const
{
    if (mCountKadr <= 0)
        return -1;
    // Beyond one unit the loop is in its pause; StopRender keeps the end frame visible through the
    // clamp below.
    if ((mPosition < -1.0f || mPosition > 1.0f) && !mStopRender)
        return -1;
    const float p = std::clamp(mPosition, -1.0f, 1.0f);
    // Just under the count, so that a full pass stays in range: with 12 frames, p = 1 gives 11.999
    // and index 11.
    const float n = static_cast<float>(mCountKadr) - 0.001f;
    // Backwards the position falls from 0 to -1, which p + 1 turns into last frame to first.
    const float at = mDirection == -1 ? (p + 1.0f) * n : p * n;
    // A direction changed mid-pass, or a step beyond one, would index outside the frames.
    return std::clamp(static_cast<int>(at), 0, mCountKadr - 1);
}

int CROAnimModelLoop::Render()
{
    const int i = CurrentFrame();
    if (i < 0 || !mFrames[i])
        return 0;
    qelgame::CStaticObject3D& frame = *mFrames[i];
    if (!mOverlay)
    {
        frame.Render();
        return 0;
    }
    // mAlpha acts only on overlay drawing; SetAlpha writes to the meshes instead.
    for (int pass = 0; pass < 2; ++pass)
        frame.RenderAsOverlay(frame.GetAlpha() * mAlpha);
    return 0;
}

void CROAnimModelLoop::Play(int back)
{
    mPlayState = 1;
    mDirection = back ? -1 : 1;
}

// Rewinds in every case, but an endless loop keeps its play state unless mode is 1, and so runs on
// from the start.
void CROAnimModelLoop::Stop(int mode)
{
    mPosition = 0.0f;
    if (mode == 1 || mInfinity == 0)
        mPlayState = 2;
}

// Keeps the position, so Render goes on drawing the same frame and Play can resume from it.
void CROAnimModelLoop::Pause()
{
    mPlayState = 0;
}

void CROAnimModelLoop::SetAlpha(float alpha)
{
    for (auto& f : mFrames)
    {
        if (f)
            f->GetMesh()->SetAlphaAll(alpha);
    }
}

void CROAnimModelLoop::GetModelNames(std::vector<std::wstring>& names) const
{
    names.clear();
    for (int i = 0; i < mCountKadr; ++i)
    {
        if (mFrames[i])
            names.push_back(mFrames[i]->GetMesh()->GetNameModel());
    }
}

void CROAnimModelLoop::LoadTransformForMesh()
{
    for (auto& f : mFrames)
    {
        if (f)
            f->SetLocationMatrix3D(qelmath::Mat4<float>::Identity());
    }
    for (auto& f : mFrames)
    {
        if (!f)
            continue;
        // The first frame's file placement is the object's; every frame is drawn through it.
        f->LoadTransformForMesh();
        TakeOverPlacement(*this, *f);
        for (auto& other : mFrames)
        {
            if (other)
                PutAtRest(*other);
        }
        break;
    }
    UpdateTempMatrix();
}

// The base call comes first so that the frames receive the updated placement.
void CROAnimModelLoop::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    for (auto& f : mFrames)
    {
        if (f)
            f->SetWorldMatrix3D(GetPlacementMatrix3D());
    }
}

int CROAnimModelLoop::Load(int flags)
{
    for (auto& f : mFrames)
    {
        if (f)
            f->Load(flags);
    }
    return 1;
}

int CROAnimModelLoop::UnLoad(int flags)
{
    for (auto& f : mFrames)
    {
        if (f)
            f->UnLoad(flags);
    }
    return 1;
}

int CROAnimModelLoop::Release()
{
    for (auto& f : mFrames)
        f.reset();
    return qelgame::CBaseGeometryObject::Release();
}
