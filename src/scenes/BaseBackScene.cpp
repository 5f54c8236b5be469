#include "src/scenes/BaseBack.h"

int CBaseBack::ReadSceneLists(const wchar_t*)
{
    mListsRead = 1;
    return 1;
}

int CBaseBack::ReadObjectsDat(qelcore::ByteReader*)
{
    return 0;
}

int CBaseBack::ReadLogicDat(qelcore::ByteReader*)
{
    return 0;
}

int CBaseBack::LoadLogicInfo(TiXmlElement*)
{
    return 1;
}

int CBaseBack::BuildModels()
{
    mModelsBuilt = 1;
    return 1;
}

int CBaseBack::LoadStaticModels(const wchar_t*)
{
    return 1;
}

int CBaseBack::LoadTriangleModels(const wchar_t*)
{
    return 1;
}

void CBaseBack::AddDescriptionEntry(const std::wstring&, const std::wstring&) {}

void CBaseBack::CheckGroupIndexes() {}
