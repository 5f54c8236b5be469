#pragma once
// CGUIButton: a widget with four looks — normal, hover, pressed (held down over it) and disabled —
// and an optional caption label. A look left out falls back: pressed to hover, hover and disabled
// to normal. The click (event 0x10) runs Command.
//
// XML: <Button Name=.. Model=.. ModelHover=.. ModelPressed=.. ModelDisable=.. (or Texture,
//        TextureHover, TexturePressed, TextureDisable with Width and Height) Triangle=.. Command=..>
//        [<Caption .. label attributes ../>] </Button>
// The caption is placed relative to the button (its X, Z are offsets from the button's origin).

#include "engine/gui/GUIBaseObject.h"
#include "engine/gui/GUILabel.h"

#include <memory>

namespace qelgame
{
class CGUIButton : public CGUIBaseObject
{
public:
    explicit CGUIButton(CGameCore* core, CGUIBaseObject* parent = nullptr);
    ~CGUIButton() override;

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int RenderAlways() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int ReInit() override;
    void ReLoadTexts() override;
    int Release() override;
    void CollectModelNames(std::vector<std::wstring>& out) const override;

    // The caption's text (a caption without a font draws nothing).
    void SetText(const std::wstring& text);
    std::wstring GetText() const;
    // Null when the button has no caption element.
    CGUILabel* GetCaption() const { return mCaption.get(); }

    enum ELook
    {
        kNormal,
        kHover,
        kPressed,
        kDisable,
        kLookCount
    };
    // The look drawn now.
    int GetCurrentLook() const;
    CGUILook& GetLook(int which) { return mLooks[which]; }

protected:
    const CGUILook* GetMainLook() const override { return &mLooks[kNormal]; }

private:
    CGUILook mLooks[kLookCount];
    std::unique_ptr<CGUILabel> mCaption;
};
} // namespace qelgame
