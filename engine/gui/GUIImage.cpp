/*
 * Forwards property reading, loading, drawing and release to one look it owns, passing property
 * reading and release on to the base class as well.
 */
#include "engine/gui/GUIImage.h"

#include "engine/base/Result.h"

namespace qelgame
{
CGUIImage::CGUIImage(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent) {}

int CGUIImage::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    ReadOwnDefaults(e);
    mLook.Read(GetRenderSystem(), e, "Model", "Texture", GetDefaultFileModel(), true);
    // Must follow Read, which empties the look before filling its box and stored transform.
    SetBaseFromLook(mLook);
    return CGUIBaseObject::LoadProperty(e, flags, data);
}

int CGUIImage::RenderAlways()
{
    RenderLook(mLook, GetAlphaAll());
    return 0;
}

int CGUIImage::Load(int flags)
{
    return mLook.Load(flags) < 0 ? E_FAIL : 0;
}

int CGUIImage::UnLoad(int flags)
{
    mLook.UnLoad(flags);
    return 0;
}

int CGUIImage::Release()
{
    mLook.Release();
    return CGUIBaseObject::Release();
}
} // namespace qelgame
