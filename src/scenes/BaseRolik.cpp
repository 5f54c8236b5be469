#include "src/scenes/BaseRolik.h"

CBaseRolik::CBaseRolik(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CBaseRolik::CBaseRolik(qelgame::CGameCore* core, const std::wstring& name, const std::wstring& file)
    : qelgame::CBaseGeometryObject(core), mFile(file)
{
    SetName(name.c_str());
}

int CBaseRolik::Load(int)
{
    mLoaded = true;
    return 0;
}

int CBaseRolik::ReLoadFromXML(int flags)
{
    return Load(flags);
}

int CBaseRolik::UnLoad(int)
{
    mStarted = false;
    return 0;
}

int CBaseRolik::ResetPlay()
{
    mStarted = true;
    mFinished = false;
    return 0;
}

int CBaseRolik::Update(float, qelgame::CMouseCursor*)
{
    if (mStarted)
        mFinished = true;
    return 0;
}

void CBaseRolik::StopClip(int)
{
    mStarted = false;
}
