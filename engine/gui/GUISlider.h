#pragma once
// CGUISlider: a track with a handle that the player drags (or moves by pressing the track) along
// the track's x axis. The value runs 0..1 from MinX to MaxX (the handle's x positions relative to the
// slider; by default the ends of the track's box); a change by the player raises event 0x40, and
// runs Command. The handle is a button of its own (GetHandle): its event 0x10 tells that it was
// clicked.
//
// XML: <Slider Name=.. Model=.. (or Texture, Width, Height: the track) Value=".." MinX=.. MaxX=..>
//        <Handle Model=.. ModelHover=.. .. button attributes ../> </Slider>

#include "engine/gui/GUIButton.h"

#include <memory>

namespace qelgame
{
class CGUISlider : public CGUIBaseObject
{
public:
    explicit CGUISlider(CGameCore* core, CGUIBaseObject* parent = nullptr);
    ~CGUISlider() override;

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, CMouseCursor* cursor) override;
    int RenderAlways() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;
    void ClearState() override;
    void CollectModelNames(std::vector<std::wstring>& out) const override;

    float GetValue() const { return mValue; }
    // Clamped to 0..1; no event.
    void SetValue(float value);
    // The handle (null without a Handle element).
    CGUIBaseObject* GetHandle() const { return mHandle.get(); }

protected:
    const CGUILook* GetMainLook() const override { return &mTrack; }
    void OnClick() override {}

private:
    void PlaceHandle();

    CGUILook mTrack;
    std::unique_ptr<CGUIButton> mHandle;
    float mValue = 0;
    float mMinX = 0, mMaxX = 0;
    float mHandleY = 0, mHandleZ = 0;
    bool mDragging = false;
    bool mHandleGrab = false; // the drag began on the handle
};
} // namespace qelgame
