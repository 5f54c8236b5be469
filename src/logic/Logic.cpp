#include "src/logic/Logic.h"

#include "engine/base/StringUtil.h"
#include "src/scenes/BaseRegion.h"

CLogic* mLogic = nullptr;
std::vector<CBaseRegion*> mRegions;
qelgame::CDialogManager* mDialogManager = nullptr;
CBaseRolik* mLevelRolik = nullptr;

CBaseRegion* CLogic::FindRegion(std::wstring_view name) const
{
    if (name.empty())
        return nullptr;
    for (CBaseRegion* region : mRegions)
    {
        if (region && qelcore::StrICmpAscii(std::wstring_view(region->GetName()), name) == 0)
            return region;
    }
    return nullptr;
}

CLogic::CLogic() = default;
CLogic::~CLogic() = default;

int CLogic::LoadSteps(const wchar_t*)
{
    return 1;
}

int CLogic::LoadLevels()
{
    return 1;
}

int CLogic::LoadRegions()
{
    return 1;
}

int CLogic::LoadMiniGames()
{
    return 1;
}

int CLogic::LoadRoliki()
{
    return 1;
}

int CLogic::LoadPredmets(const wchar_t*)
{
    return 1;
}

int CLogic::LoadHogPredmets(const wchar_t*)
{
    return 1;
}

int CLogic::LoadDialogs()
{
    return 1;
}

bool CLogic::LoadSadanies(const wchar_t*)
{
    return true;
}

int CLogic::StartGame()
{
    return mStepCount > 0 ? 1 : 0;
}

int CLogic::Update(float, qelgame::CMouseCursor*)
{
    return 1;
}

void CLogic::UpdatePaused(float) {}

int CLogic::Render()
{
    return 1;
}

void CLogic::UnPause() {}

void CLogic::LeaveGame() {}

void CLogic::SaveProgress(int) {}

int CLogic::ReInit()
{
    return 1;
}
