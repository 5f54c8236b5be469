/*
 * Shows a scrolling window of strings over a background look and tracks one selected row. Instead
 * of a widget per row, one label and one optional button are moved from row to row while drawing,
 * so their placement holds just for the row in hand. Update finds the row under the cursor, gives
 * the button first claim on a click, then selects, runs the command and scrolls. mFirst, the item
 * at the top of the window, ties together hit testing, scrolling and drawing.
 */
#include "engine/gui/GUIListBox.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUIXml.h"
#include "engine/platform/InputSystem.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
using Vec2f = qelmath::Vec2<float>;

CGUIListBox::CGUIListBox(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent) {}

CGUIListBox::~CGUIListBox() = default;

int CGUIListBox::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    ReadOwnDefaults(e);
    mBack.Read(GetRenderSystem(), e, "Model", "Texture", GetDefaultFileModel());
    mSelect.Read(GetRenderSystem(), e, "ModelSelect", "TextureSelect", GetDefaultFileModel());
    SetBaseFromLook(mBack);
    int result = CGUIBaseObject::LoadProperty(e, flags, data);
    mWidth = XmlFloat(e, "Width", mWidth);
    mHeight = XmlFloat(e, "Height", mHeight);
    // Kept at 1 or more because GetVisibleRows and RowAt divide by it.
    mRowHeight = std::max(1.0f, XmlFloat(e, "RowHeight", mRowHeight));
    mPadding = XmlFloat(e, "Padding", mPadding);
    // Presence is kept apart from the value, since the default of 0 could also be a colour given
    // in the XML.
    mHasSelectColor = XmlHas(e, "SelectColor");
    mSelectColor = XmlColor(e, "SelectColor", mSelectColor);

    // The rows are drawn by one label with the list's text attributes, moved from row to row.
    mRow = std::make_unique<CGUILabel>(GetCore(), this);
    mRow->LoadProperty(e, flags, data);
    // The label was read from the list's own element and so took over its name, command and
    // placement. They are reset here, or the list's position, scale and alpha would count a second
    // time through the parent.
    mRow->SetName(L"");
    mRow->SetCommand(L"");
    mRow->SetPosition3D({0, 0, 0});
    mRow->SetScale(1, 1, 1);
    mRow->SetAlpha(1);
    mRow->SetVisible(1);
    mRow->SetText(L"");
    mRow->SetBoxSize(Box().x - 2 * mPadding, mRowHeight);
    Attach(mRow.get());

    if (TiXmlElement* button = e->FirstChildElementUpper("RowButton"))
    {
        mRowButton = std::make_unique<CGUIButton>(GetCore(), this);
        mRowButton->LoadProperty(button, flags, data);
        // Taken before a row moves the button; later placements add the row's centre to this
        // offset.
        mRowButtonOffset = mRowButton->GetPosition3D();
        Attach(mRowButton.get());
    }
    return result;
}

Vec2f CGUIListBox::Box() const
{
    const qelmath::AABBox3<float>& box = mBack.GetBox();
    float w = mWidth > 0 ? mWidth : (box.IsEmpty() ? 0.0f : box.max.x - box.min.x);
    float h = mHeight > 0 ? mHeight : (box.IsEmpty() ? 0.0f : box.max.z - box.min.z);
    return {w, h};
}

int CGUIListBox::GetVisibleRows() const
{
    float inner = Box().y - 2 * mPadding;
    // A height of 100 with padding 5 leaves 90, which is 3 rows of 30. The small addition keeps a
    // quotient such as 2.99999 from losing a row, and a box too low for one row still answers 1.
    return std::max(1, static_cast<int>(std::floor(inner / mRowHeight + 1e-4f)));
}

float CGUIListBox::RowCentreZ(int visibleRow) const
{
    // With height 100, padding 5 and rows of 30, the centres lie at 30, 0 and -30.
    return Box().y * 0.5f - mPadding - mRowHeight * (static_cast<float>(visibleRow) + 0.5f);
}

void CGUIListBox::Clear()
{
    mItems.clear();
    mSelected = -1;
    mFirst = 0;
}

int CGUIListBox::AddItem(const std::wstring& text)
{
    mItems.push_back(text);
    return GetCount() - 1;
}

void CGUIListBox::SetSelected(int index)
{
    mSelected = index >= 0 && index < GetCount() ? index : -1;
    // Keep the selection in view.
    if (mSelected >= 0)
    {
        // Scrolls by the least amount that shows the row. With 3 rows visible from item 2,
        // selecting 7 makes 5 the first row, and selecting 1 makes it 1.
        int rows = GetVisibleRows();
        if (mSelected < mFirst)
            mFirst = mSelected;
        else if (mSelected >= mFirst + rows)
            mFirst = mSelected - rows + 1;
    }
}

std::wstring CGUIListBox::GetItemText(int index) const
{
    return index >= 0 && index < GetCount() ? mItems[static_cast<std::size_t>(index)] : std::wstring();
}

bool CGUIListBox::HitTest(float x, float z) const
{
    if (mHit.IsSet())
        return CGUIBaseObject::HitTest(x, z);
    Vec2f box = Box();
    CGUIHitArea area;
    area.SetRect(-box.x * 0.5f, -box.y * 0.5f, box.x * 0.5f, box.y * 0.5f);
    return area.Hit(x, z, GetTempMatrix3D());
}

int CGUIListBox::RowAt(float x, float z) const
{
    if (!HitTest(x, z))
        return -1;
    // Undoes the list's placement, so rows are found in the same coordinates RowCentreZ uses.
    qelmath::Vec3<float> local = GetTempMatrix3D().Inverse().TransformPoint({x, 0, z});
    float fromTop = Box().y * 0.5f - mPadding - local.z;
    // Tested before the cast, which truncates towards zero and would count the top padding as row
    // 0.
    if (fromTop < 0)
        return -1;
    int visible = static_cast<int>(fromTop / mRowHeight);
    if (visible >= GetVisibleRows())
        return -1;
    int row = mFirst + visible;
    return row < GetCount() ? row : -1;
}

int CGUIListBox::Update(float dt, CMouseCursor* cursor)
{
    int ev = CGUIBaseObject::Update(dt, cursor);
    float x = 0, z = 0;
    // Cleared ahead of the early return, so a hidden or disabled list leaves no row marked as
    // holding the button.
    mButtonRow = -1;
    if (!GetVisible() || !mEnabled || !CursorPoint(cursor, x, z))
        return ev;
    int row = RowAt(x, z);
    // The row button belongs to the row under the cursor this frame.
    if (mRowButton && row >= 0)
    {
        mButtonRow = row;
        mRowButton->SetPosition3D(mRowButtonOffset + qelmath::Vec3<float>{0, 0, RowCentreZ(row - mFirst)});
        mRowButton->SetCommandIndex(row);
        // A click on the button ends the update here, so it neither selects the row nor runs the
        // list's own command.
        if (mRowButton->Update(dt, cursor) & 0x10)
        {
            mEvent = ev;
            return mEvent;
        }
    }
    else if (mRowButton)
        mRowButton->ClearState();
    if ((ev & 0x10) && row >= 0)
    {
        // Compared before SetSelected overwrites the old index, or the change flag would not be
        // raised.
        if (row != mSelected)
            ev |= 0x40;
        SetSelected(row);
        // Stored before the command runs, so mEvent already describes this click during the call.
        mEvent = ev;
        RunCommand(GetCommand(), row);
    }
    CGameCore* core = GetCore();
    qelcore::CInputSystem* input = core ? core->GetInput() : nullptr;
    if (input && (ev & 0x01) && input->GetWheel() != 0)
    {
        // Ten items with 3 visible rows stop at first row 7; fewer items than rows give 0, which
        // pins the list to its top.
        int maxFirst = std::max(0, GetCount() - GetVisibleRows());
        mFirst = std::clamp(mFirst - input->GetWheel(), 0, maxFirst);
    }
    mEvent = ev;
    return mEvent;
}

void CGUIListBox::ClearState()
{
    CGUIBaseObject::ClearState();
    if (mRowButton)
        mRowButton->ClearState();
}

int CGUIListBox::RenderAlways()
{
    float alpha = GetAlphaAll();
    RenderLook(mBack, alpha);
    if (!mRow)
        return 0;
    // The label's colour is overwritten row by row, so the original is held here and put back
    // after the loop.
    std::uint32_t normal = mRow->GetColorText();
    int rows = GetVisibleRows();
    for (int k = 0; k < rows && mFirst + k < GetCount(); ++k)
    {
        int row = mFirst + k;
        float z = RowCentreZ(k);
        if (row == mSelected && mSelect.IsDescribed())
        {
            // The selection look sits behind the row text, centred on the row.
            qelmath::Mat4<float> m =
                mSelect.GetStored() * qelmath::Mat4<float>::Translation({0, 0, z}) * GetTempMatrix3D();
            mSelect.Render(GetRenderSystem(), m, alpha, GetRender2D() != 0, GetZEnableObject() == 0);
        }
        mRow->SetPosition3D({0, 0, z});
        mRow->SetText(mItems[static_cast<std::size_t>(row)]);
        mRow->SetColorText(row == mSelected && mHasSelectColor ? mSelectColor : normal);
        mRow->RenderAlways();
        if (mRowButton)
        {
            // Only the row the cursor is in shows the button's hover and pressed looks.
            SInputState saved = mRowButton->GetInputState();
            // The button has one input state for all the rows it is drawn in. It is blanked for
            // the others and restored after the draw, so the next Update continues from the true
            // state.
            if (row != mButtonRow)
                mRowButton->SetInputState({});
            mRowButton->SetPosition3D(mRowButtonOffset + qelmath::Vec3<float>{0, 0, z});
            mRowButton->RenderAlways();
            mRowButton->SetInputState(saved);
        }
    }
    mRow->SetColorText(normal);
    return 0;
}

int CGUIListBox::Load(int flags)
{
    int result = 0;
    if (mBack.Load(flags) < 0 || mSelect.Load(flags) < 0)
        result = E_FAIL;
    if (mRowButton && mRowButton->Load(flags) < 0)
        result = E_FAIL;
    return result;
}

int CGUIListBox::UnLoad(int flags)
{
    mBack.UnLoad(flags);
    mSelect.UnLoad(flags);
    if (mRowButton)
        mRowButton->UnLoad(flags);
    return 0;
}

int CGUIListBox::Release()
{
    mBack.Release();
    mSelect.Release();
    // Attach was given bare pointers, so the parts are detached before their owners destroy them.
    if (mRow)
        Detach(mRow.get());
    if (mRowButton)
        Detach(mRowButton.get());
    mRow.reset();
    mRowButton.reset();
    Clear();
    return CGUIBaseObject::Release();
}
} // namespace qelgame
