/*
 * Turns the cursor's point and the left button into hover, press and click for one widget, and
 * runs the commands tied to them. Placement and drawing mode are pushed down to attached parts,
 * while alpha, default files and the claim on the hover are asked for up the chain of parents.
 * Both directions use raw pointers, so a parent must outlive its children and a part must be
 * detached before it is destroyed. Looks and hit areas are placed through the main model's stored
 * transform, which ties file space to the widget's current matrix.
 */
#include "engine/gui/GUIBaseObject.h"

#include "engine/base/Log.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUIXml.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>

namespace qelgame
{
using Mat4f = qelmath::Mat4<float>;
using Vec3f = qelmath::Vec3<float>;

namespace
{
// The default-file getters return references, so the "none" answer needs an object that outlives
// the call.
const std::wstring kNoFile;
} // namespace

CGUIBaseObject::CGUIBaseObject(CGameCore* core, CGUIBaseObject* parent)
    : CBaseGeometryObject(core), mParent(parent)
{
    if (mParent)
    {
        SetWorldMatrix3D(mParent->GetTempMatrix3D());
        CBaseGeometryObject::SetRender2D(mParent->GetRender2D());
    }
}

CGUIBaseObject::~CGUIBaseObject() = default;

// Each value falls back on the current one, so an absent attribute keeps what a look, a setter or
// an earlier load gave. A hit area that is already set is not read again.
int CGUIBaseObject::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    mLoadFlags = flags;
    mLoadData = data;
    if (!e)
        return E_FAIL;
    ReadOwnDefaults(e);
    if (XmlHas(e, "Name"))
        SetName(XmlText(e, "Name").c_str());
    Vec3f p = GetPosition3D();
    p.x = XmlFloat(e, "X", p.x);
    p.y = XmlFloat(e, "Y", p.y);
    p.z = XmlFloat(e, "Z", p.z);
    SetPosition3D(p);
    Vec3f s = GetScale();
    SetScale(XmlFloat(e, "ScaleX", s.x), XmlFloat(e, "ScaleY", s.y), XmlFloat(e, "ScaleZ", s.z));
    SetAlpha(XmlFloat(e, "Alpha", GetAlpha()));
    SetVisible(XmlInt(e, "Visible", GetVisible()));
    mEnabled = XmlInt(e, "Enable", mEnabled ? 1 : 0) != 0;
    mCommand = XmlText(e, "Command", mCommand);
    mHoverCommand = XmlText(e, "HoverCommand", mHoverCommand);
    mDisabledCommand = XmlText(e, "DisabledCommand", mDisabledCommand);
    mCommandIndex = XmlInt(e, "CommandIndex", mCommandIndex);
    if (!mHit.IsSet())
        mHit.Read(GetCore(), e, GetDefaultFileTriangle());
    return 0;
}

// Reading the same element twice is harmless, which lets a subclass call this before its looks and
// LoadProperty call it again.
void CGUIBaseObject::ReadOwnDefaults(const TiXmlElement* e)
{
    if (XmlHas(e, "FileModel"))
    {
        mOwnFileModel = XmlText(e, "FileModel");
        mHasOwnFileModel = true;
    }
    if (XmlHas(e, "FileTriangle"))
    {
        mOwnFileTriangle = XmlText(e, "FileTriangle");
        mHasOwnFileTriangle = true;
    }
    if (XmlHas(e, "KeyText"))
    {
        mOwnKeyText = XmlText(e, "KeyText");
        mHasOwnKeyText = true;
    }
}

// The nearest widget that names a file wins. The flag is separate from the text, so an attribute
// given as empty ends the search instead of inheriting.
const std::wstring& CGUIBaseObject::GetDefaultFileModel() const
{
    if (mHasOwnFileModel)
        return mOwnFileModel;
    return mParent ? mParent->GetDefaultFileModel() : kNoFile;
}

const std::wstring& CGUIBaseObject::GetDefaultFileTriangle() const
{
    if (mHasOwnFileTriangle)
        return mOwnFileTriangle;
    return mParent ? mParent->GetDefaultFileTriangle() : kNoFile;
}

const wchar_t* CGUIBaseObject::GetDefaultKeyText() const
{
    if (mHasOwnKeyText)
        return mOwnKeyText.c_str();
    return mParent ? mParent->GetDefaultKeyText() : L"";
}

// Makes the file-space transform relative to the parent's model. With the parent's model stored at
// x = 10 and this one at x = 12, the product is a shift of 12 - 10 = 2. Without a loaded model the
// base stays as it was.
void CGUIBaseObject::SetBaseFromLook(const CGUILook& look)
{
    if (look.GetModelName().empty() || !look.IsLoaded())
        return;
    mBase = look.GetStored();
    mBaseInverse = mBase.Inverse();
    SetStoredTransform(mParent ? mBase * mParent->mBaseInverse : mBase);
    LoadTransformForMesh();
}

// Goes from file space to the widget's own space, then to where it stands now. For the main look
// the first two factors cancel out. A second look stored at x = 15 beside a base at x = 12 is
// drawn 3 units from the widget's origin, before its scale and rotation.
Mat4f CGUIBaseObject::PartMatrix(const Mat4f& stored) const
{
    return stored * mBaseInverse * GetTempMatrix3D();
}

void CGUIBaseObject::RenderLook(CGUILook& look, float alpha)
{
    look.Render(GetRenderSystem(), PartMatrix(look.GetStored()), alpha, GetRender2D() != 0,
                GetZEnableObject() == 0);
}

// The box corners are transformed one by one and tested as two triangles sharing the diagonal a-c,
// so a rotated widget is hit on its real outline and not on an enlarged box.
bool CGUIBaseObject::HitLookBox(const CGUILook& look, float x, float z) const
{
    const qelmath::AABBox3<float>& box = look.GetBox();
    if (box.IsEmpty())
        return false;
    Mat4f m = PartMatrix(look.GetStored());
    Vec3f a = m.TransformPoint({box.min.x, 0, box.min.z}), b = m.TransformPoint({box.max.x, 0, box.min.z});
    Vec3f c = m.TransformPoint({box.max.x, 0, box.max.z}), d = m.TransformPoint({box.min.x, 0, box.max.z});
    return PointInTriangleXZ(x, z, a, b, c) || PointInTriangleXZ(x, z, a, c, d);
}

bool CGUIBaseObject::HitTest(float x, float z) const
{
    if (mHit.IsSet())
        return mHit.Hit(x, z, GetTempMatrix3D(), mBaseInverse);
    const CGUILook* look = GetMainLook();
    return look && HitLookBox(*look, x, z);
}

// Without an input system everything reads as released, which makes Update drop a press in
// progress.
CGUIBaseObject::SButtons CGUIBaseObject::ReadButtons() const
{
    SButtons b;
    CGameCore* core = GetCore();
    qelcore::CInputSystem* input = core ? core->GetInput() : nullptr;
    if (!input)
        return b;
    b.down = input->IsButton(0, 1);
    b.held = input->IsButton(0, 2);
    b.up = input->IsButton(0, 4);
    return b;
}

// At the top of the chain the answer is yes, so a widget without a parent that arbitrates always
// gets its hover.
bool CGUIBaseObject::TakeHover(CGUIBaseObject*)
{
    // A part asks on behalf of the widget it belongs to, so a slider and its handle share the hover.
    return mParent ? mParent->TakeHover(this) : true;
}

bool CGUIBaseObject::CursorPoint(CMouseCursor* cursor, float& x, float& z)
{
    if (!cursor)
        return false;
    qelmath::Vec3<float> p = cursor->GetPosition3D(1);
    x = p.x;
    z = p.z;
    return true;
}

int CGUIBaseObject::Update(float, CMouseCursor* cursor)
{
    mEvent = 0;
    float x = 0, z = 0;
    bool hasPoint = CursorPoint(cursor, x, z);
    if (!GetVisible() || !hasPoint)
    {
        // A press does not survive a frame without a cursor or visibility, so a later release
        // cannot count as a click.
        mHover = mPressed = mDisabledPressed = false;
        return 0;
    }
    SButtons b = ReadButtons();
    // TakeHover comes last because asking claims the hover: a widget that the cursor misses must
    // not take it from others.
    bool over = TakesCursor() && HitTest(x, z) && TakeHover(this);
    if (!mEnabled)
    {
        mHover = mPressed = false;
        // A disabled widget still tells a click on itself to whoever listens for it.
        if (over && b.down)
            mDisabledPressed = true;
        // Release and a lost button state both end the press, but only a release over the widget
        // is a click. The flag is cleared before the command runs, and after a click nothing of
        // the widget is read again, since the command may destroy it.
        if (mDisabledPressed && (b.up || !b.held))
        {
            bool clicked = over && b.up;
            mDisabledPressed = false;
            if (clicked)
                RunCommand(mDisabledCommand, mCommandIndex);
        }
        if (!over)
            mDisabledPressed = false;
        return 0;
    }
    mHover = over;
    // The bits add up over the frame. Button down and held over the widget give 0x01 + 0x02 + 0x04
    // = 0x07; down and up in the same frame give 0x01 + 0x02 + 0x10 = 0x13.
    int ev = over ? 0x01 : 0;
    if (over && b.down)
    {
        mPressed = true;
        ev |= 0x02;
    }
    if (mPressed && !over)
        mPressed = false; // dragged off: the press is cancelled
    if (mPressed && b.up)
    {
        ev |= 0x10;
        mPressed = false;
    }
    else if (mPressed && b.held)
        ev |= 0x04;
    else if (mPressed && !b.held && !b.down)
        mPressed = false; // the button state was cleared under us
    // Stored before the commands run, so they can read this frame's events from the sender.
    mEvent = ev;
    // Runs on every frame the cursor stays over the widget, not just when it enters.
    if (ev & 0x01)
        RunCommand(mHoverCommand, mCommandIndex);
    // Last, and nothing of this widget is touched after it: a command may rebuild the window.
    if (ev & 0x10)
        OnClick();
    return ev;
}

bool CGUIBaseObject::IsInteractive() const
{
    return mHit.IsSet() || !mCommand.empty() || !mHoverCommand.empty() || !mDisabledCommand.empty();
}

void CGUIBaseObject::OnClick()
{
    RunCommand(mCommand, mCommandIndex);
}

// When the core has no script object, a temporary one takes the command, so a named command is
// always passed on.
void CGUIBaseObject::RunCommand(const std::wstring& name, int index)
{
    if (name.empty())
        return;
    CGameCore* core = GetCore();
    CScriptFunctions local;
    CScriptFunctions* script = core && core->GetScript() ? core->GetScript() : &local;
    script->RunCommand(name.c_str(), this, index);
}

int CGUIBaseObject::Render()
{
    return GetVisible() ? RenderAlways() : 0;
}

int CGUIBaseObject::RenderAlways()
{
    return 0;
}

int CGUIBaseObject::Load(int)
{
    return 0;
}

int CGUIBaseObject::UnLoad(int)
{
    return 0;
}

int CGUIBaseObject::ReInit()
{
    return CBaseGeometryObject::ReInit();
}

void CGUIBaseObject::ReLoadTexts() {}

// LoadProperty skips the hit area while one is set, so it is cleared here for a later load to read
// its own.
int CGUIBaseObject::Release()
{
    mHit.Clear();
    ClearState();
    return 0;
}

void CGUIBaseObject::ClearState()
{
    mHover = mPressed = mDisabledPressed = false;
    mEvent = 0;
}

// Disabling drops a press in progress, so a widget enabled again needs a fresh press before it can
// click.
void CGUIBaseObject::Enable(int enable)
{
    mEnabled = enable != 0;
    if (!mEnabled)
        ClearState();
}

const wchar_t* CGUIBaseObject::GetFirstNameModel() const
{
    const CGUILook* look = GetMainLook();
    return look ? look->GetModelName().c_str() : L"";
}

void CGUIBaseObject::CollectModelNames(std::vector<std::wstring>& out) const
{
    const CGUILook* look = GetMainLook();
    if (look && !look->GetModelName().empty())
        out.push_back(look->GetModelName());
}

// Computed on each call, so a parent's fade shows at once: 0.5 under a parent at 0.5 gives 0.25.
float CGUIBaseObject::GetAlphaAll() const
{
    return GetAlpha() * (mParent ? mParent->GetAlphaAll() : 1.0f);
}

Mat4f CGUIBaseObject::GetTextMatrix2D() const
{
    return SGUIPixelMap::From(GetRenderSystem()).Matrix2D(GetTempMatrix3D());
}

// The widget's own matrix must be updated first, because the parts take the result as their world
// matrix.
void CGUIBaseObject::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    for (CGUIBaseObject* part : mParts)
        part->SetWorldMatrix3D(GetTempMatrix3D());
}

void CGUIBaseObject::SetRender2D(int render2D)
{
    CBaseGeometryObject::SetRender2D(render2D);
    for (CGUIBaseObject* part : mParts)
        part->SetRender2D(render2D);
}

void CGUIBaseObject::SetInputState(const SInputState& s)
{
    mHover = s.hover;
    mPressed = s.pressed;
    mEvent = s.event;
}

// Null and repeated parts are ignored. The part gets the matrix and drawing mode right away, as
// otherwise it would wait for the next change. The list does not own it.
void CGUIBaseObject::Attach(CGUIBaseObject* part)
{
    if (!part || std::find(mParts.begin(), mParts.end(), part) != mParts.end())
        return;
    mParts.push_back(part);
    part->SetWorldMatrix3D(GetTempMatrix3D());
    part->SetRender2D(GetRender2D());
}

void CGUIBaseObject::Detach(CGUIBaseObject* part)
{
    mParts.erase(std::remove(mParts.begin(), mParts.end(), part), mParts.end());
}
} // namespace qelgame
