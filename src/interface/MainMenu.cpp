#include "src/interface/MainMenu.h"

#include "engine/gui/GUILabel.h"
#include "engine/objects/StaticObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/GameState.h"

CMainMenu* mMainMenu = nullptr;

namespace
{
void MainBCOptions()
{
    mReturnState = GS_MAIN_MENU;
    mNewGameState = GS_OPTIONS;
}

// Until the play window is built, Play enters the game for the current profile (a profile without a
// name asks for one first).
void MainBCPlay()
{
    mNewGameState = mCurrentProfile.Name.empty() ? GS_USER_NAME_FIRST : GS_IN_GAME;
}

void MainBCExit()
{
    if (mMainMenu)
        mMainMenu->ResetState();
    mExitRequest = 2;
}
} // namespace

CMainMenu::CMainMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    AddCommand(L"MainBCOptions", &MainBCOptions);
    AddCommand(L"MainBCExit", &MainBCExit);
    AddCommand(L"MainBCPlay", &MainBCPlay);
}

CMainMenu::~CMainMenu() = default;

int CMainMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    mBack = std::make_unique<qelgame::CStaticObject3D>(GetCore());
    if (!mBack->LoadModel(GetDefaultFileModel().c_str(), L"S_MM_Back", flags, data))
        mBack.reset();
    else
        mBack->SetRender2D(1);
    return result;
}

int CMainMenu::Render()
{
    if (!GetVisible())
        return 0;
    if (mBack)
        mBack->Render();
    return CMenuWindow::Render();
}

int CMainMenu::Load(int flags)
{
    if (mBack)
        mBack->Load(flags);
    return CMenuWindow::Load(flags);
}

int CMainMenu::UnLoad(int flags)
{
    if (mBack)
        mBack->UnLoad(flags);
    return CMenuWindow::UnLoad(flags);
}

void CMainMenu::ResetStartScreen() {}

int CMainMenu::UpdateStartScreen(float, qelgame::CMouseCursor*)
{
    return 0; // no intro yet
}

void CMainMenu::ResetState()
{
    ClearState();
}

void CMainMenu::UpdatePlayerName()
{
    if (auto* name = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"NameUser")))
        name->SetText(mCurrentProfile.Name);
}
