#include "src/scenes/BaseBack.h"

CBaseBack::CBaseBack(qelgame::CGameCore* core) : qelgame::CBaseObject(core) {}

int CBaseBack::LoadBack(const wchar_t* scenePath)
{
    mScenePath = scenePath ? scenePath : L"";
    return 1;
}

int CBaseBack::OnAction(const wchar_t*, int)
{
    return 1;
}

int CBaseBack::ShowHint(const wchar_t*)
{
    return 1;
}

void CBaseBack::HideHint(const wchar_t*) {}

int CBaseBack::ReInit()
{
    return 1;
}
