#pragma once
// Asks whether to keep a new display mode: counts 15 seconds down and reverts unless the player keeps
// it (Escape and No revert at once).

#include "src/interface/MenuWindow.h"

#include <string>

namespace qelgame
{
class CGUILabel;
}

class CSaveOptionsMenu : public CMenuWindow
{
public:
    static constexpr float kCountdown = 15.0f;

    CSaveOptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Show() override;

    // The commands' work.
    void Keep();
    void Revert();

    float GetCountdown() const { return mCountdown; }

private:
    // piece 1, separator, the seconds left (nearest whole, a half towards zero), piece 2.
    void SetText(const wchar_t* separator);

    qelgame::CGUILabel* mText = nullptr;
    std::wstring mPiece1, mPiece2;
    float mCountdown = 0.0f;
};

extern CSaveOptionsMenu* mSaveOptionsMenu;
