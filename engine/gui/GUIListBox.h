#pragma once
// CGUIListBox: a column of text rows in a box, one of which may be selected. A click on a row selects
// it (event 0x40 when the selection changed) and runs Command with the row's index; the wheel
// scrolls when there are more rows than fit. An optional row button (a delete mark, say) is drawn at
// the right place of every row and runs its own Command with the index of the row it was clicked in.
//
// XML: <ListBox Name=.. Model=.. (or Texture/Color, Width, Height: the box) Width=.. Height=..
//        RowHeight=".." Padding=".." SelectColor="0xAARRGGBB" ModelSelect=.. (or TextureSelect)
//        Command=.. .. label attributes for the rows (Font, Color, HAlign) ..>
//        [<RowButton .. button attributes; X, Z relative to the row's centre ../>] </ListBox>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUILabel.h"

#include <memory>
#include <string>
#include <vector>

namespace qelgame
{
class CGUIListBox : public CGUIBaseObject
{
public:
    explicit CGUIListBox(CGameCore* core, CGUIBaseObject* parent = nullptr);
    ~CGUIListBox() override;

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, CMouseCursor* cursor) override;
    int RenderAlways() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;
    void ClearState() override;
    bool HitTest(float x, float z) const override;

    void Clear();
    // Appends a row; answers its index.
    int AddItem(const std::wstring& text);
    int GetCount() const { return static_cast<int>(mItems.size()); }
    // -1: none.
    int GetSelected() const { return mSelected; }
    // An index out of range selects none; no event.
    void SetSelected(int index);
    // "" out of range.
    std::wstring GetItemText(int index) const;
    // The row under world (x, z), -1 for none.
    int RowAt(float x, float z) const;
    int GetFirstVisible() const { return mFirst; }
    int GetVisibleRows() const;

protected:
    const CGUILook* GetMainLook() const override { return &mBack; }
    void OnClick() override {}

private:
    qelmath::Vec2<float> Box() const;
    float RowCentreZ(int visibleRow) const;

    CGUILook mBack, mSelect;
    std::unique_ptr<CGUILabel> mRow;
    std::unique_ptr<CGUIButton> mRowButton;
    qelmath::Vec3<float> mRowButtonOffset;
    std::vector<std::wstring> mItems;
    int mSelected = -1;
    int mFirst = 0;
    float mWidth = 0, mHeight = 0, mRowHeight = 30, mPadding = 0;
    std::uint32_t mSelectColor = 0;
    bool mHasSelectColor = false;
    int mButtonRow = -1; // the row the row button was updated in this frame
};
} // namespace qelgame
