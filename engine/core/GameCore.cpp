#include "engine/core/GameCore.h"

namespace qelgame
{
namespace
{
CGameCore* gCurrentCore = nullptr;
float gKW = 1.0f;
float gKH = 1.0f;
} // namespace

CGameCore::CGameCore() : CGameCore(SCoreOptions{}) {}

CGameCore::CGameCore(const SCoreOptions& options) : mOptions(options)
{
    gCurrentCore = this;
}

CGameCore::~CGameCore()
{
    if (gCurrentCore == this)
        gCurrentCore = nullptr;
}

CGameCore* CGameCore::GetCurrent()
{
    return gCurrentCore;
}

void CalculateInterfaceKoef(CGameCore* core)
{
    // The factors come from the render system's back buffer and wide factors; until the render system is
    // joined to the core there is nothing to derive them from, and they keep their values.
    (void)core;
}

float GetKW()
{
    return gKW;
}
float GetKH()
{
    return gKH;
}
} // namespace qelgame
