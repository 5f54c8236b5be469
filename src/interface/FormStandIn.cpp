#include "src/interface/FormStandIn.h"

#include "engine/base/Result.h"
#include "engine/file/FileSystem.h"
#include "src/shell/GameState.h"

CFormStandIn::CFormStandIn(qelgame::CGameCore* core, CFormStandIn*) : qelgame::CBaseObject(core)
{
    SetVisible(0);
}

int CFormStandIn::Load(const wchar_t* path, int flags, void*)
{
    if (!path || !qelfile::CFileSystem::GetCurrent().FileExist(path, nullptr, 1, qelfile::CATEGORY_XML))
        return E_FAIL;
    mFormPath = path;
    mLoadFlags = flags;
    return 0;
}

int CFormStandIn::ReInit()
{
    return 0;
}

void CFormStandIn::Show()
{
    SetVisible(1);
}

void CFormStandIn::Close()
{
    SetVisible(0);
    mNewGameState = mStateAfterClose;
}
