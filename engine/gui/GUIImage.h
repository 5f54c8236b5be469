#pragma once
// CGUIImage: a widget that draws one look — a model of the form's model file or a textured quad
// (GUILook.h) — with the widget's placement and alpha. XML: <Image Name=.. Model=".."/> or
// <Image Name=.. Texture=".." Width=.. Height=../> plus the common attributes (GUIBaseObject.h).

#include "engine/gui/GUIBaseObject.h"

namespace qelgame
{
class CGUIImage : public CGUIBaseObject
{
public:
    explicit CGUIImage(CGameCore* core, CGUIBaseObject* parent = nullptr);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int RenderAlways() override;
    bool TakesCursor() const override { return IsInteractive(); }
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;

    CGUILook& GetLook() { return mLook; }

protected:
    const CGUILook* GetMainLook() const override { return &mLook; }

private:
    CGUILook mLook;
};
} // namespace qelgame
