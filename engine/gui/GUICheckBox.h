#pragma once
// CGUICheckBox: a button that keeps a ticked state. A click toggles it (events 0x10 and 0x40) and
// runs Command; SetCheck changes it without events. The unticked looks are the button's (Model,
// ModelHover, ModelPressed, ModelDisable); the ticked ones are ModelCheck, ModelCheckHover,
// ModelCheckPressed, ModelCheckDisable (or the Texture... forms), each falling back like the
// button's and finally to the unticked look of the same state.
//
// XML: <CheckBox Name=.. Model=.. ModelCheck=.. Check="0|1" Triangle=.. Command=..>
//        [<Caption ../>] </CheckBox>

#include "engine/gui/GUIButton.h"

namespace qelgame
{
class CGUICheckBox : public CGUIButton
{
public:
    explicit CGUICheckBox(CGameCore* core, CGUIBaseObject* parent = nullptr);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, CMouseCursor* cursor) override;
    int RenderAlways() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;
    void CollectModelNames(std::vector<std::wstring>& out) const override;

    int GetCheck() const { return mCheck ? 1 : 0; }
    void SetCheck(int check) { mCheck = check != 0; }

protected:
    void OnClick() override;

private:
    CGUILook mChecked[kLookCount];
    bool mCheck = false;
};
} // namespace qelgame
