#pragma once
// The overlay over a playing clip: two letterbox bars, the subtitle line, the skip button and the
// darkening that fades in when the clip ends or is skipped. The clip drives it: Reset and
// SetBarOffset when it starts, the subtitle text and alpha, one Update a frame, Skip at its end, and
// IsSkipped to know the darkening has run its course. Like every window it is hidden once loaded;
// Reset shows it (it has no transition).

#include "src/interface/MenuWindow.h"

#include <string>

class CRolikInterfaceMenu : public CMenuWindow
{
public:
    CRolikInterfaceMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CRolikInterfaceMenu() override;

    using CMenuWindow::Load;
    // The form, then the darkening (left out when its model does not load) and the placement.
    int Load(const wchar_t* path, int flags, void* data) override;
    // The placement for the new visible area, then the children's own re-layout.
    int ReInit() override;
    // How far the bars stand apart beyond the 512-unit gap; kept small enough to leave each bar 56
    // units of screen.
    void SetBarOffset(float offset);
    // Ready for a new clip: shown, skip button usable and opaque, no darkening, no subtitle.
    void Reset();
    // An empty text hides the subtitle.
    void SetText(const std::wstring& text);
    void SetTextAlpha(float alpha);
    // Starts the darkening; a second call changes nothing.
    void Skip();
    // The darkening has run past its end.
    bool IsSkipped() const { return mSkipFade > 1.0f; }
    // 1 in the frame the skip button is clicked.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;

    float GetBarOffset() const { return mBarOffset; }
    const std::wstring& GetText() const { return mText; }
    float GetTextAlpha() const { return mTextAlpha; }
    bool IsSkipping() const { return mSkipping != 0; }
    float GetOffsetH() const { return mOffsetH; }
    float GetOffsetV() const { return mOffsetV; }
    qelgame::CStaticObject3D* GetDarkening() const { return mDarkening; }

    // 0 .. 1 while the darkening fades in, above 1 once it is complete (the skip button then fades
    // out); the clip sets it to 0 around one Render to leave the darkening undrawn.
    float mSkipFade = 1.0f;

private:
    // Places the skip button and the subtitle against the current visible area; the subtitle goes to
    // subtitleBase - c, c the middle of the upper bar's visible part.
    void Place(float subtitleBase);

    qelgame::CStaticObject3D* mDarkening = nullptr;
    float mBarOffset = 0.0f;
    int mSkipEnabled = 0;
    float mOffsetV = 0.0f, mOffsetVPrev = 0.0f;
    float mOffsetH = 0.0f, mOffsetHPrev = 0.0f;
    int mSkipping = 0;
    float mSkipDuration = 1.0f;
    std::wstring mText;
    float mTextAlpha = 0.0f;
};

extern CRolikInterfaceMenu* mRolikInterfaceMenu;
