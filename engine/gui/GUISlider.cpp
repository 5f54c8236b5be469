/*
 * Turns a press on the track or the handle into a drag that maps the cursor's x to a value, and
 * the value back to the handle's place. Update first lets the base and the handle process input,
 * then starts, continues or ends the drag from their events. SetValue is the common path for
 * loading, dragging and outside callers, so handle and value stay in step; only a change made in
 * Update raises an event.
 */
#include "engine/gui/GUISlider.h"

#include "engine/gui/GUIXml.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>

namespace qelgame
{
CGUISlider::CGUISlider(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent) {}

CGUISlider::~CGUISlider() = default;

int CGUISlider::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    ReadOwnDefaults(e);
    mTrack.Read(GetRenderSystem(), e, "Model", "Texture", GetDefaultFileModel());
    SetBaseFromLook(mTrack);
    int result = CGUIBaseObject::LoadProperty(e, flags, data);
    const qelmath::AABBox3<float>& box = mTrack.GetBox();
    // Both ends have to be known before SetValue below, because it places the handle between them.
    mMinX = XmlFloat(e, "MinX", box.IsEmpty() ? 0.0f : box.min.x);
    mMaxX = XmlFloat(e, "MaxX", box.IsEmpty() ? 0.0f : box.max.x);
    if (TiXmlElement* handle = e->FirstChildElementUpper("Handle"))
    {
        mHandle = std::make_unique<CGUIButton>(GetCore(), this);
        mHandle->LoadProperty(handle, flags, data);
        Attach(mHandle.get());
        // The handle slides along x only; its y and z from the element are kept for each later
        // placement.
        mHandleY = mHandle->GetPosition3D().y;
        mHandleZ = mHandle->GetPosition3D().z;
    }
    SetValue(XmlFloat(e, "Value", mValue));
    return result;
}

void CGUISlider::SetValue(float value)
{
    mValue = std::clamp(value, 0.0f, 1.0f);
    PlaceHandle();
}

void CGUISlider::PlaceHandle()
{
    // With MinX -80, MaxX 120 and value 0.25 the handle stands at -80 + 200 * 0.25 = -30.
    if (mHandle)
        mHandle->SetPosition3D({mMinX + (mMaxX - mMinX) * mValue, mHandleY, mHandleZ});
}

int CGUISlider::Update(float dt, CMouseCursor* cursor)
{
    int ev = CGUIBaseObject::Update(dt, cursor);
    int handleEvent = mHandle && mEnabled ? mHandle->Update(dt, cursor) : 0;
    float x = 0, z = 0;
    // Hiding or disabling the slider, or losing the cursor point, ends the drag; the value stays
    // where it was.
    if (!GetVisible() || !mEnabled || !CursorPoint(cursor, x, z))
    {
        mDragging = mHandleGrab = false;
        return ev;
    }
    SButtons b = ReadButtons();
    if ((ev & 0x02) || (handleEvent & 0x02))
    {
        mDragging = true;
        mHandleGrab = (handleEvent & 0x02) != 0;
    }
    if (mDragging)
    {
        // The cursor point is brought into the slider's own space, where MinX and MaxX are given,
        // so the slider's placement and scale do not alter the result.
        qelmath::Vec3<float> local = GetTempMatrix3D().Inverse().TransformPoint({x, 0, z});
        float span = mMaxX - mMinX;
        // Inverse of PlaceHandle: with ends -80 and 120, local x 20 gives 100 / 200 = 0.5. Equal
        // ends would divide by zero, so the value is kept then.
        float value = span != 0 ? std::clamp((local.x - mMinX) / span, 0.0f, 1.0f) : mValue;
        if (value != mValue)
        {
            SetValue(value);
            ev |= 0x40;
        }
        // The handle follows the cursor, so it stays held wherever the cursor goes, and the release
        // that ends a drag begun on it is its click.
        if (mHandleGrab)
        {
            // Written after the handle's own Update of this frame, so that this state is the one
            // that remains even when the cursor has left the handle.
            SInputState hs = mHandle->GetInputState();
            bool released = b.up || !b.held;
            hs.pressed = !released;
            hs.event |= released ? 0x10 : 0x04;
            mHandle->SetInputState(hs);
        }
        if (b.up || !b.held)
            mDragging = mHandleGrab = false;
    }
    mEvent = ev;
    // The command runs in each frame in which the drag changes the value, not just on release.
    if (ev & 0x40)
        RunCommand(GetCommand(), GetCommandIndex());
    return mEvent;
}

void CGUISlider::ClearState()
{
    CGUIBaseObject::ClearState();
    mDragging = mHandleGrab = false;
    if (mHandle)
        mHandle->ClearState();
}

int CGUISlider::RenderAlways()
{
    RenderLook(mTrack, GetAlphaAll());
    if (mHandle)
        mHandle->RenderAlways();
    return 0;
}

int CGUISlider::Load(int flags)
{
    int result = mTrack.Load(flags) < 0 ? E_FAIL : 0;
    if (mHandle && mHandle->Load(flags) < 0)
        result = E_FAIL;
    return result;
}

int CGUISlider::UnLoad(int flags)
{
    mTrack.UnLoad(flags);
    if (mHandle)
        mHandle->UnLoad(flags);
    return 0;
}

int CGUISlider::Release()
{
    mTrack.Release();
    if (mHandle)
    {
        // The handle is detached while it still exists, then destroyed.
        Detach(mHandle.get());
        mHandle.reset();
    }
    return CGUIBaseObject::Release();
}

void CGUISlider::CollectModelNames(std::vector<std::wstring>& out) const
{
    CGUIBaseObject::CollectModelNames(out);
    if (mHandle)
        mHandle->CollectModelNames(out);
}
} // namespace qelgame
