#include "src/interface/ExtrasMenuExt.h"

CExtrasMenuExt* mExtrasMenuExt = nullptr;

CExtrasMenuExt::CExtrasMenuExt(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}
