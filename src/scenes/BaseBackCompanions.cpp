#include "src/scenes/BaseBack.h"

int CBaseBack::LoadAnimObjects(const wchar_t*, const wchar_t*)
{
    mCompanionsLoaded = 1;
    return 1;
}

int CBaseBack::LoadFormObjects(const wchar_t*, const wchar_t*, const wchar_t*)
{
    return 1;
}

int CBaseBack::LoadPathObjects(const wchar_t*)
{
    return 1;
}

int CBaseBack::SetupPortals()
{
    return 0;
}

void CBaseBack::BindPathObjects() {}
