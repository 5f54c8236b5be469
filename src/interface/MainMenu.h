#pragma once
// The main menu: player name, start screen with its intro, play, options, profiles, extras and exit. A
// stand-in until the interface is built: its form over its backdrop (the model "S_MM_Back" of the
// form's model file), the player's name, and the options and exit commands.

#include "src/interface/MenuWindow.h"

#include <memory>

namespace qelgame
{
class CMouseCursor;
class CStaticObject3D;
} // namespace qelgame

class CMainMenu : public CMenuWindow
{
public:
    CMainMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CMainMenu() override;

    // The form, then the backdrop from the form's model file (a missing one is logged and drawn as
    // nothing).
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // The backdrop, then the form.
    int Render() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    using CMenuWindow::Load;
    void ResetStartScreen();
    // Advances the start screen and its intro; 0 once the intro has ended.
    int UpdateStartScreen(float dt, qelgame::CMouseCursor* cursor);
    // Clears the form state (the exit command runs it before asking to quit).
    void ResetState();
    // Shows the current profile's name (label "NameUser").
    void UpdatePlayerName();

private:
    std::unique_ptr<qelgame::CStaticObject3D> mBack;
};

extern CMainMenu* mMainMenu;
