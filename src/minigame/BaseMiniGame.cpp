#include "src/minigame/BaseMiniGame.h"

CBaseMiniGame::CBaseMiniGame(qelgame::CGameCore* core) : qelgame::CBaseObject(core) {}

int CBaseMiniGame::Init(int)
{
    return 0;
}

int CBaseMiniGame::Load(int)
{
    return 0;
}

int CBaseMiniGame::UnLoad(int)
{
    return 0;
}

int CBaseMiniGame::OnStart()
{
    mClosed = false;
    return 0;
}

int CBaseMiniGame::Update(float, qelgame::CMouseCursor*)
{
    mClosed = true;
    return 0;
}

int CBaseMiniGame::Render()
{
    return 0;
}
