/*
 * Builds a dialog from optional XML parts and sizes it to what they currently show. Setters store
 * their change and raise mDirty; Layout then measures the parts, derives the box size and its
 * centre relative to the anchor, and stacks the parts from top to bottom. Updating, drawing and
 * the size queries lay out first when the flag is set, while the hit test uses the last result.
 * UpdateBox hands the cursor to the parts, and a button click closes the box and becomes its
 * result.
 */
#include "engine/gui/GUIMessageBox.h"

#include "engine/gui/GUIXml.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>

namespace qelgame
{
using Mat4f = qelmath::Mat4<float>;
using Vec2f = qelmath::Vec2<float>;
using Vec3f = qelmath::Vec3<float>;

namespace
{
// The order fixes the button index: 0 ok, 1 cancel, 2 close. SetButtonProperty lists its captions
// in the same order, and mLastButton holds this index.
constexpr const char* kButtonElements[3] = {"ButtonOk", "ButtonCancel", "ButtonClose"};
} // namespace

CGUIMessageBox::CGUIMessageBox(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent) {}

CGUIMessageBox::~CGUIMessageBox() = default;

int CGUIMessageBox::Load(TiXmlElement* e, int flags, void* data)
{
    return LoadProperty(e, flags, data);
}

int CGUIMessageBox::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    // Drops the parts of an earlier read, so a part whose element is absent this time does not
    // linger.
    Release();
    ReadOwnDefaults(e);
    int result = CGUIBaseObject::LoadProperty(e, flags, data);
    mPadding = XmlFloat(e, "Padding", mPadding);
    mSpacing = XmlFloat(e, "Spacing", mSpacing);
    mMinWidth = XmlFloat(e, "MinWidth", mMinWidth);
    mMinHeight = XmlFloat(e, "MinHeight", mMinHeight);
    // A back without a size becomes a 1 x 1 quad, which is enough because drawing stretches it
    // over the box.
    if (TiXmlElement* back = e->FirstChildElementUpper("Back"))
        mBack.Read(GetRenderSystem(), back, "Model", "Texture", GetDefaultFileModel(), true, 1.0f);
    // Answers null when the element is missing, so code that uses a part tests it first.
    auto label = [&](const char* name)
    {
        std::unique_ptr<CGUILabel> made;
        if (TiXmlElement* le = e->FirstChildElementUpper(name))
        {
            made = std::make_unique<CGUILabel>(GetCore(), this);
            made->LoadProperty(le, flags, data);
            Attach(made.get());
        }
        return made;
    };
    mTitle = label("Title");
    mText = label("Text");
    for (int i = 0; i < 3; ++i)
        if (TiXmlElement* be = e->FirstChildElementUpper(kButtonElements[i]))
        {
            mButtons[i] = std::make_unique<CGUIButton>(GetCore(), this);
            mButtons[i]->LoadProperty(be, flags, data);
            Attach(mButtons[i].get());
        }
    if (TiXmlElement* ce = e->FirstChildElementUpper("Check"))
    {
        mCheck = std::make_unique<CGUICheckBox>(GetCore(), this);
        mCheck->LoadProperty(ce, flags, data);
        Attach(mCheck.get());
    }
    mDirty = true;
    return result;
}

void CGUIMessageBox::Clear()
{
    if (mTitle)
        mTitle->SetText(L"");
    if (mText)
        mText->SetText(L"");
    // Buttons and check box stay hidden until SetButtonProperty or SetCheckProperty shows them
    // again.
    for (auto& b : mButtons)
        if (b)
            b->SetVisible(0);
    if (mCheck)
    {
        mCheck->SetCheck(0);
        mCheck->SetVisible(0);
    }
    mDirty = true;
}

void CGUIMessageBox::SetText3D(const std::wstring& text, int wrap, const wchar_t*, float maxWidth)
{
    if (mText)
    {
        mText->SetWrap(wrap, maxWidth);
        mText->SetText(text);
    }
    mDirty = true;
}

void CGUIMessageBox::SetTitle3D(const std::wstring& text, int wrap, const wchar_t*, float maxWidth)
{
    if (mTitle)
    {
        mTitle->SetWrap(wrap, maxWidth);
        mTitle->SetText(text);
    }
    mDirty = true;
}

void CGUIMessageBox::SetButtonProperty(const std::wstring& ok, const std::wstring& cancel,
                                       const std::wstring& close)
{
    const std::wstring* captions[3] = {&ok, &cancel, &close};
    for (int i = 0; i < 3; ++i)
        if (mButtons[i])
        {
            mButtons[i]->SetText(*captions[i]);
            // An empty caption hides its button, so captions "Yes", "" and "" leave just the first
            // one showing.
            mButtons[i]->SetVisible(captions[i]->empty() ? 0 : 1);
            // Drops input state left from the previous showing.
            mButtons[i]->ClearState();
        }
    mDirty = true;
}

void CGUIMessageBox::SetCheckProperty(int has, const std::wstring& text)
{
    if (mCheck)
    {
        mCheck->SetVisible(has ? 1 : 0);
        // The tick starts cleared for the new question, whatever was chosen before.
        mCheck->SetCheck(0);
        mCheck->SetText(text);
    }
    mDirty = true;
}

int CGUIMessageBox::GetCheck() const
{
    return mCheck ? mCheck->GetCheck() : 0;
}

Vec2f CGUIMessageBox::LookSize(const CGUIBaseObject* part, const CGUILook* look) const
{
    if (!part || !look || look->GetBox().IsEmpty())
        return {0, 0};
    const qelmath::AABBox3<float>& b = look->GetBox();
    Vec3f s = part->GetScale();
    // The sign of the scale is ignored, since a mirrored part takes up the same room: a look 40
    // wide at scale -1.5 counts as 60.
    return {(b.max.x - b.min.x) * std::abs(s.x), (b.max.z - b.min.z) * std::abs(s.z)};
}

void CGUIMessageBox::Layout()
{
    mDirty = false;
    // An empty string measures as zero, so its row adds neither height nor spacing.
    auto textSize = [](CGUILabel* l) {
        return l && !l->GetText().empty() ? l->GetTextLenght3D() : Vec2f{0, 0};
    };
    Vec2f title = textSize(mTitle.get()), text = textSize(mText.get());

    bool hasCheck = mCheck && mCheck->GetVisible();
    Vec2f checkLook = hasCheck ? LookSize(mCheck.get(), &mCheck->GetLook(CGUIButton::kNormal)) : Vec2f{0, 0};
    CGUILabel* caption = hasCheck ? mCheck->GetCaption() : nullptr;
    Vec2f captionSize = textSize(caption);
    Vec2f checkRow{0, 0};
    // A look 20 wide, spacing 10 and a caption 100 wide make a row of 130; without a caption the
    // spacing is dropped too.
    if (hasCheck)
        checkRow = {checkLook.x + (captionSize.x > 0 ? mSpacing + captionSize.x : 0),
                    std::max(checkLook.y, captionSize.y)};

    Vec2f buttonRow{0, 0};
    Vec2f buttonSize[3];
    int buttons = 0;
    for (int i = 0; i < 3; ++i)
    {
        CGUIButton* b = mButtons[i].get();
        if (!b || !b->GetVisible())
            continue;
        buttonSize[i] = LookSize(b, &b->GetLook(CGUIButton::kNormal));
        // Spacing goes in front of the second and later visible buttons, so two of 80 with spacing
        // 10 take 170.
        buttonRow.x += buttonSize[i].x + (buttons > 0 ? mSpacing : 0);
        buttonRow.y = std::max(buttonRow.y, buttonSize[i].y);
        ++buttons;
    }

    // MinWidth includes the padding, so both sides are taken off before comparing: 300 with
    // padding 20 asks for 260 of content.
    float content = std::max({title.x, text.x, checkRow.x, buttonRow.x, mMinWidth - 2 * mPadding, 0.0f});
    float heights[4] = {title.y, text.y, checkRow.y, buttonRow.y};
    float inner = 0;
    int parts = 0;
    // Heights of 30, 60, 0 and 40 with spacing 10 add up to 150, the absent row costing nothing.
    // Padding 20 makes that 190, and a MinHeight of 250 would raise the box to 250.
    for (float h : heights)
        if (h > 0)
        {
            inner += h + (parts > 0 ? mSpacing : 0);
            ++parts;
        }
    mWidth = content + 2 * mPadding;
    mHeight = std::max(inner + 2 * mPadding, mMinHeight);
    // The anchor says which edge sits on the widget's origin. Code 0 puts the left edge there, so
    // a box 300 wide has its centre at 150; code 2 gives -150, and 1 centres it. Vertically, 0
    // hangs the box below the origin and 8 stands it above.
    mCentre.x = mAnchorH == 0 ? mWidth * 0.5f : (mAnchorH == 2 ? -mWidth * 0.5f : 0.0f);
    mCentre.y = mAnchorV == 0 ? -mHeight * 0.5f : (mAnchorV == 8 ? mHeight * 0.5f : 0.0f);

    // Top to bottom; the column is centred in a box taller than it (MinHeight).
    float top = mCentre.y + inner * 0.5f;
    // Answers the centre of the next row and moves top past it, so the calls must come in display
    // order. From a top of 75, a row of 30 is centred at 60 and leaves top at 35 with spacing 10.
    auto next = [&](float h)
    {
        float centre = top - h * 0.5f;
        top -= h + mSpacing;
        return centre;
    };
    auto placeLabel = [&](CGUILabel* l, const Vec2f& size)
    {
        // Must leave before calling next, because an empty row was not counted in the column
        // height.
        if (!l || size.y <= 0)
            return;
        float z = next(size.y);
        // The label gets the full content width, so its own horizontal alignment works across the
        // box.
        l->SetBoxSize(content, size.y);
        // The layout owns x and z; the part's y is carried over unchanged.
        l->SetPosition3D({mCentre.x, l->GetPosition3D().y, z});
    };
    placeLabel(mTitle.get(), title);
    placeLabel(mText.get(), text);
    if (hasCheck && checkRow.y > 0)
    {
        float z = next(checkRow.y);
        float left = mCentre.x - content * 0.5f;
        mCheck->SetPosition3D({left + checkLook.x * 0.5f, mCheck->GetPosition3D().y, z});
        if (caption)
        {
            caption->SetAlign(0, 4);
            caption->SetBoxSize(captionSize.x, captionSize.y);
            // Measured from the check box's own centre: a look of 20, spacing 10 and a caption of
            // 100 put the caption's centre at 70.
            caption->SetPosition3D(
                {checkLook.x * 0.5f + mSpacing + captionSize.x * 0.5f, caption->GetPosition3D().y, 0});
        }
    }
    if (buttons > 0)
    {
        float z = next(buttonRow.y);
        // A row of 170 starts at -85 from the box centre, which puts two buttons of 80 at -45 and
        // 45.
        float x = mCentre.x - buttonRow.x * 0.5f;
        for (int i = 0; i < 3; ++i)
        {
            CGUIButton* b = mButtons[i].get();
            if (!b || !b->GetVisible())
                continue;
            b->SetPosition3D({x + buttonSize[i].x * 0.5f, b->GetPosition3D().y, z});
            x += buttonSize[i].x + mSpacing;
        }
    }
}

int CGUIMessageBox::UpdateBox(float dt, CMouseCursor* cursor)
{
    mEvent = 0;
    if (!GetVisible())
        return 0;
    // The parts must stand in their final places before they test the cursor.
    if (mDirty)
        Layout();
    int clicked = -1;
    for (int i = 0; i < 3; ++i)
    {
        CGUIButton* b = mButtons[i].get();
        // Update is called ahead of the clicked test, so the remaining visible buttons still
        // refresh their state after a click. The lowest index wins if two report one.
        if (b && b->GetVisible() && (b->Update(dt, cursor) & 0x10) && clicked < 0)
            clicked = i;
    }
    // Skipped in the frame of a button click, so the tick reported below is the one set before it.
    if (mCheck && mCheck->GetVisible() && clicked < 0)
        mCheck->Update(dt, cursor);
    if (clicked < 0)
        return 0;
    mLastButton = clicked;
    // The tick is read before CloseBox clears the parts' state. The result is 0x80 without a tick
    // and 0xA0 with one.
    int result = 0x80 | (GetCheck() ? 0x20 : 0);
    CloseBox();
    // Written after CloseBox, so nothing done while closing can replace it.
    mEvent = result;
    return result;
}

void CGUIMessageBox::VisibleBox(int h, int v)
{
    // Codes other than 0 and 1 count as 2, and vertical codes other than 0 and 4 count as 8.
    mAnchorH = h == 0 || h == 1 ? h : 2;
    mAnchorV = v == 0 || v == 4 ? v : 8;
    SetVisible(1);
    mDirty = true;
    // Done at once because HitTest relies on the stored size and may be called before the next
    // update.
    Layout();
}

void CGUIMessageBox::CloseBox()
{
    SetVisible(0);
    ClearState();
}

Vec2f CGUIMessageBox::GetRectRender3D(int)
{
    if (mDirty)
        Layout();
    return {mWidth, mHeight};
}

qelmath::Rect2<float> CGUIMessageBox::GetRectRender2D(int, int space)
{
    if (mDirty)
        Layout();
    float x1 = mCentre.x - mWidth * 0.5f, x2 = mCentre.x + mWidth * 0.5f;
    float z1 = mCentre.y - mHeight * 0.5f, z2 = mCentre.y + mHeight * 0.5f;
    const Mat4f& m = GetTempMatrix3D();
    // Space 0 answers in pixels; other values give the bounds in the space GetTempMatrix3D maps
    // to.
    if (space == 0)
        return SGUIPixelMap::From(GetRenderSystem()).PixelBounds(x1, z1, x2, z2, m);
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    const float xs[2] = {x1, x2}, zs[2] = {z1, z2};
    for (int i = 0; i < 4; ++i)
    {
        // The two bits of i walk the four corners. All are needed, since under a rotation any of
        // them may be the outermost.
        Vec3f p = m.TransformPoint({xs[i & 1], 0, zs[i >> 1]});
        if (i == 0)
        {
            minX = maxX = p.x;
            minZ = maxZ = p.z;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    return qelmath::Rect2<float>::FromCorners(minX, minZ, maxX, maxZ);
}

bool CGUIMessageBox::HitTest(float x, float z) const
{
    // A const method cannot run Layout, so this tests the box as last laid out.
    CGUIHitArea area;
    area.SetRect(mCentre.x - mWidth * 0.5f, mCentre.y - mHeight * 0.5f, mCentre.x + mWidth * 0.5f,
                 mCentre.y + mHeight * 0.5f);
    return area.Hit(x, z, GetTempMatrix3D());
}

int CGUIMessageBox::RenderAlways()
{
    if (mDirty)
        Layout();
    const qelmath::AABBox3<float>& b = mBack.GetBox();
    if (!b.IsEmpty() && mWidth > 0 && mHeight > 0)
    {
        // The back look, whatever its size in the file, is stretched over the box.
        float bw = b.max.x - b.min.x, bh = b.max.z - b.min.z;
        Vec3f centre = (b.min + b.max) * 0.5f;
        // Applied left to right: centre the look on the origin, scale it, move it to the box
        // centre, then place it with the widget. A 1 x 1 quad in a 300 x 190 box is scaled by 300
        // and 190; a side without extent keeps factor 1, which avoids dividing by zero.
        Mat4f m = Mat4f::Translation(-centre) *
                  Mat4f::Scale({bw > 0 ? mWidth / bw : 1, 1, bh > 0 ? mHeight / bh : 1}) *
                  Mat4f::Translation({mCentre.x, 0, mCentre.y}) * GetTempMatrix3D();
        mBack.Render(GetRenderSystem(), m, GetAlphaAll(), GetRender2D() != 0, GetZEnableObject() == 0);
    }
    if (mTitle)
        mTitle->RenderAlways();
    if (mText)
        mText->RenderAlways();
    if (mCheck && mCheck->GetVisible())
        mCheck->RenderAlways();
    for (auto& button : mButtons)
        if (button && button->GetVisible())
            button->RenderAlways();
    return 0;
}

int CGUIMessageBox::ReInit()
{
    mDirty = true;
    return CGUIBaseObject::ReInit();
}

void CGUIMessageBox::ReLoadTexts()
{
    // New texts may have new sizes, so the next use measures again.
    mDirty = true;
}

void CGUIMessageBox::ClearState()
{
    CGUIBaseObject::ClearState();
    for (auto& b : mButtons)
        if (b)
            b->ClearState();
    if (mCheck)
        mCheck->ClearState();
}

int CGUIMessageBox::Load(int flags)
{
    int result = mBack.Load(flags) < 0 ? E_FAIL : 0;
    // A failure is remembered but does not stop the loop, so the other parts still get their load.
    for (auto& b : mButtons)
        if (b && b->Load(flags) < 0)
            result = E_FAIL;
    if (mCheck && mCheck->Load(flags) < 0)
        result = E_FAIL;
    return result;
}

int CGUIMessageBox::UnLoad(int flags)
{
    mBack.UnLoad(flags);
    for (auto& b : mButtons)
        if (b)
            b->UnLoad(flags);
    if (mCheck)
        mCheck->UnLoad(flags);
    return 0;
}

int CGUIMessageBox::Release()
{
    mBack.Release();
    // The parts were attached by bare pointer, so they are detached before the resets below
    // destroy them.
    for (CGUIBaseObject* part :
         {static_cast<CGUIBaseObject*>(mTitle.get()), static_cast<CGUIBaseObject*>(mText.get()),
          static_cast<CGUIBaseObject*>(mButtons[0].get()), static_cast<CGUIBaseObject*>(mButtons[1].get()),
          static_cast<CGUIBaseObject*>(mButtons[2].get()), static_cast<CGUIBaseObject*>(mCheck.get())})
        if (part)
            Detach(part);
    mTitle.reset();
    mText.reset();
    for (auto& b : mButtons)
        b.reset();
    mCheck.reset();
    mDirty = true;
    return CGUIBaseObject::Release();
}
} // namespace qelgame
