#pragma once
// The play window's warning: starting the other story line resets the progress. Modal, with a dimmer
// that is quietly left out when its model is missing. Yes starts the other line, No hands back the
// state the game was in; the closing hands the state over and hides the window.

#include "src/interface/MenuWindow.h"

class CWarningMenu : public CMenuWindow
{
public:
    CWarningMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // At rest "BYes" and "BNo" by their click bit.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Opens with the text of the current story line ("Text1" main story, "Text2" bonus chapter); the
    // state after closing is the current one until Yes says otherwise.
    int Show() override;

private:
    qelgame::CGUIBaseObject* mYes = nullptr;
    qelgame::CGUIBaseObject* mNo = nullptr;
    qelgame::CGUIBaseObject* mText1 = nullptr;
    qelgame::CGUIBaseObject* mText2 = nullptr;
};

extern CWarningMenu* mWarningMenu;
