#pragma once
// CGUIMessageBox: a box with a title, a text, up to three buttons (ok, cancel, close) and an
// optional check box with its caption, laid out in a column and sized to what it holds: the
// background look is stretched over the whole box. The box stands at its anchor (SetPosition3D) on
// the side VisibleBox names. A button click closes the box: UpdateBox answers 0x80 in that frame,
// with 0x20 added when the check box was ticked at that moment.
//
// XML (in a form, or handed whole to Load; a box on its own names its FileModel, FileTriangle and
// KeyText like a form):
//   <MessageBox Name=.. Padding="16" Spacing="8" MinWidth=".." MinHeight="..">
//     <Back Model=.. | Texture=.. | Color=../>   (stretched over the box; any size)
//     <Title .. label attributes ../>  <Text .. label attributes ../>
//     <ButtonOk .. button ../> <ButtonCancel ../> <ButtonClose ../>   (each with its <Caption>)
//     <Check .. check box ..> <Caption ../> </Check>
//   </MessageBox>
// Layout, top to bottom inside the padding: title, text, check row, the row of visible buttons
// (ok, cancel, close, centred), Spacing between the parts that are present.

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUILabel.h"
#include "engine/math/Rect2.h"

#include <memory>
#include <string>

namespace qelgame
{
class CGUIMessageBox : public CGUIBaseObject
{
public:
    explicit CGUIMessageBox(CGameCore* core, CGUIBaseObject* parent = nullptr);
    ~CGUIMessageBox() override;

    // The box's own element. Negative for a null element.
    int Load(TiXmlElement* element, int flags, void* data) override;
    using CGUIBaseObject::Load;
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;

    // Empties title and text, hides the buttons and the check box, unticks it.
    void Clear();
    // wrap != 0 breaks the text at maxWidth world units; font is accepted and not used (the box's
    // Text element gives the font).
    void SetText3D(const std::wstring& text, int wrap, const wchar_t* font, float maxWidth);
    void SetTitle3D(const std::wstring& text, int wrap, const wchar_t* font, float maxWidth);
    // Captions of the three buttons; an empty caption hides that button.
    void SetButtonProperty(const std::wstring& ok, const std::wstring& cancel, const std::wstring& close);
    // has != 0 shows the check box (unticked) with that caption.
    void SetCheckProperty(int has, const std::wstring& text);

    // Hit tests and clicks of the buttons and the check box (a null cursor: no input). Bits: 0x80
    // when a button closed the box in this frame (it is hidden from then on), with 0x20 when the
    // check box was ticked then; 0 otherwise and while hidden.
    int UpdateBox(float dt, CMouseCursor* cursor);
    int Update(float dt, CMouseCursor* cursor) override { return UpdateBox(dt, cursor); }
    // Shows the box with its anchor on the left edge / centre / right edge (h 0, 1, 2) and the top /
    // centre / bottom (v 0, 4, 8).
    void VisibleBox(int h, int v);
    void CloseBox();
    int GetCheck() const;
    // The button that closed the box last: 0 ok, 1 cancel, 2 close; -1 none yet.
    int GetLastButton() const { return mLastButton; }

    // Width and height of the box in world units.
    qelmath::Vec2<float> GetRectRender3D(int flag);
    // The box on screen: space 1 in world x and z (y1, y2 are z; x1 <= x2, y1 <= y2), the space of
    // the cursor's OrthoScreenToWorld; space 0 in back-buffer pixels.
    qelmath::Rect2<float> GetRectRender2D(int flag, int space);

    int RenderAlways() override;
    int ReInit() override;
    void ReLoadTexts() override;
    void ClearState() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;
    bool HitTest(float x, float z) const override;

    CGUILabel* GetTitleLabel() const { return mTitle.get(); }
    CGUILabel* GetTextLabel() const { return mText.get(); }
    CGUIButton* GetButton(int i) const { return i >= 0 && i < 3 ? mButtons[i].get() : nullptr; }
    CGUICheckBox* GetCheckBox() const { return mCheck.get(); }

private:
    // Sizes and places every part for the current texts and the anchor sides.
    void Layout();
    qelmath::Vec2<float> LookSize(const CGUIBaseObject* part, const CGUILook* look) const;

    CGUILook mBack;
    std::unique_ptr<CGUILabel> mTitle, mText;
    std::unique_ptr<CGUIButton> mButtons[3];
    std::unique_ptr<CGUICheckBox> mCheck;
    float mPadding = 16, mSpacing = 8, mMinWidth = 0, mMinHeight = 0;
    int mAnchorH = 1, mAnchorV = 4;
    float mWidth = 0, mHeight = 0;
    qelmath::Vec2<float> mCentre; // the box's centre relative to the anchor
    bool mDirty = true;
    int mLastButton = -1;
};
} // namespace qelgame
