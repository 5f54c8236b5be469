#pragma once
// CGUIProgressBar: a back look and a fill look; the fill is drawn shortened from its right end to
// the value's share of its width (its left edge stays). A bar may live in a form or on its own
// (Load of its element; it then names its own FileModel).
//
// XML: <ProgressBar Name=.. Model=.. ModelFill=.. (or Texture, TextureFill with Width, Height)
//        Value="0..1" [FileModel=..]/>

#include "engine/gui/GUIBaseObject.h"

namespace qelgame
{
class CGUIProgressBar : public CGUIBaseObject
{
public:
    explicit CGUIProgressBar(CGameCore* core, CGUIBaseObject* parent = nullptr);

    // The bar's own element, outside a form. Negative for a null element.
    int Load(TiXmlElement* element);
    using CGUIBaseObject::Load;
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int RenderAlways() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;
    void CollectModelNames(std::vector<std::wstring>& out) const override;

    // Clamped to 0..1.
    void SetValue(float value);
    float GetValue() const { return mValue; }

protected:
    const CGUILook* GetMainLook() const override { return mBack.IsDescribed() ? &mBack : &mFill; }

private:
    CGUILook mBack, mFill;
    float mValue = 0;
};
} // namespace qelgame
