#pragma once
// CGUIEditBox: a label the player types into. While it has the focus (SetFocus, or a click on it) it
// takes the text typed since the previous frame from the input system and Backspace (one character
// per press); it refuses control characters, every character of its Refuse list and whatever would
// pass MaxLength characters (default 259). A change raises event 0x40. A blinking caret follows the
// text while it has the focus.
//
// XML: <EditBox Name=.. MaxLength=".." Refuse="\/:*?&quot;&lt;&gt;|" Focus="0|1" Model=.. (or
//        Texture, Width, Height: the background) .. label attributes ../>

#include "engine/gui/GUILabel.h"

namespace qelgame
{
class CGUIEditBox : public CGUILabel
{
public:
    explicit CGUIEditBox(CGameCore* core, CGUIBaseObject* parent = nullptr);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, CMouseCursor* cursor) override;
    int RenderAlways() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;
    bool HitTest(float x, float z) const override;
    bool TakesCursor() const override { return true; }

    // The text is cut to MaxLength characters.
    void SetText(const std::wstring& text) override;
    void SetFocus(int focus = 1) { mFocus = focus != 0; }
    int GetFocus() const { return mFocus ? 1 : 0; }
    void SetMaxLength(int n) { mMaxLength = n < 0 ? 0 : n; }
    int GetMaxLength() const { return mMaxLength; }
    void SetRefuse(const std::wstring& chars) { mRefuse = chars; }
    // Control characters and the Refuse list.
    bool IsRefused(wchar_t c) const;

protected:
    const CGUILook* GetMainLook() const override { return &mBack; }
    void OnClick() override;

private:
    CGUILook mBack;
    std::wstring mRefuse;
    int mMaxLength = 259;
    bool mFocus = false;
    float mBlink = 0;
};
} // namespace qelgame
