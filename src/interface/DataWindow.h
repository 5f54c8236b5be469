#pragma once
// The scroll viewer: a form that flies in from a point, grows to the centre of the screen over a
// darkened background and shows one scroll's picture and text; a release of the button anywhere sends
// it away again, to the point it came from (a slot of the collection) or to the panel's collection
// button (a scroll just picked up in a scene). The shell updates and draws it, above the game, while
// its visible flag is set (from Show to the end of the closing flight).

#include "engine/math/Vec.h"
#include "src/interface/MenuWindow.h"

#include <array>

class CDataWindow : public CMenuWindow
{
public:
    static constexpr int kImageCount = 15;

    CDataWindow(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CDataWindow() override;

    // The form, its text and the scroll pictures (all hidden), and the darkening.
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    using CMenuWindow::Show;
    // Opens the scroll (1..15) from the point; toPanel: the closing flight goes to the panel's
    // collection button, else back to the point. A number outside 1..15 shows no picture and no text.
    virtual int Show(const qelmath::Vec3<float>& point, int toPanel, int scroll);
    // Starts the closing flight ("I_Svitok_close"). 1.
    int Close() override;
    int Animate(float dt) override;
    // While open: one animation step; at rest a release of the left button closes it. 0.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // The darkening, then the form, while open.
    int Render() override;

    // 1 opening, 0 shown, -1 closing.
    int GetViewState() const { return mViewState; }
    int GetScroll() const { return mScroll; }
    const qelmath::Vec3<float>& GetToPoint() const { return mToPoint; }
    qelgame::CGUIBaseObject* GetImage(int number) const;

private:
    void HideImages();
    void Place(const qelmath::Vec3<float>& position, float scale, float alpha);

    int mViewState = 0;
    float mViewPhase = 0.0f;
    qelmath::Vec3<float> mFromPoint{};
    qelmath::Vec3<float> mCentre{};
    qelmath::Vec3<float> mToPoint{};
    int mToPanel = 0;
    int mScroll = 0;
    qelgame::CGUIBaseObject* mText = nullptr;
    std::array<qelgame::CGUIBaseObject*, kImageCount> mImages{};
    qelgame::CStaticObject3D* mShade = nullptr;
};

extern CDataWindow* mDataWindow;
