#pragma once
// The clip overlay: letterbox bars, subtitle, skip button. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

#include <string>

class CRolikInterfaceMenu : public CMenuWindow
{
public:
    CRolikInterfaceMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    // ---- What the clip asks of its overlay (stand-in: the form and its skip button, no bars, label
    // or fade drawn yet) ----
    // Seconds of the closing fade.
    static constexpr float kClosingFadeTime = 1.0f;
    // Ready for a new clip: shown, skip enabled, no closing fade, no subtitle.
    void Reset();
    void SetBarOffset(float offset) { mBarOffset = offset; }
    // An empty text hides the subtitle.
    void SetText(const std::wstring& text) { mText = text; }
    void SetTextAlpha(float alpha) { mTextAlpha = alpha; }
    // Non-zero on the frame the skip button is clicked (the closing fade then starts); runs the
    // closing fade.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Starts the closing fade once.
    void Skip();
    // The closing fade has run to its end.
    bool IsSkipped() const { return mSkipping && mFadeValue >= 1.0f; }
    int Render() override;
    float GetBarOffset() const { return mBarOffset; }
    const std::wstring& GetText() const { return mText; }
    float GetTextAlpha() const { return mTextAlpha; }
    bool IsSkipping() const { return mSkipping; }
    // 0 .. 1 over the closing fade; the clip sets it to 0 around one Render to leave the fade undrawn.
    float mFadeValue = 0.0f;
    // Fade values the stand-in was drawn with (tests).
    float mLastRenderedFade = -1.0f;

private:
    float mBarOffset = 0.0f;
    std::wstring mText;
    float mTextAlpha = 0.0f;
    bool mSkipping = false;
    // ---- end ----
};

extern CRolikInterfaceMenu* mRolikInterfaceMenu;
