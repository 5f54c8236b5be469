/*
 * Backs the virtual protocol with stubs that answer 0, so a subclass overrides just the steps it
 * has work for and a caller testing for < 0 takes the rest as success. Visibility and alpha are
 * plain storage here: no method in the base acts on them.
 */
#include "engine/objects/BaseObject.h"

#include "engine/core/GameCore.h"

namespace qelgame
{
CBaseObject::CBaseObject(CGameCore* core) : mCore(core) {}

CBaseObject::~CBaseObject() = default;

int CBaseObject::LoadProperty(TiXmlElement*, int, void*)
{
    return 0;
}
int CBaseObject::Load(int)
{
    return 0;
}
int CBaseObject::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
int CBaseObject::Load(TiXmlElement*, int, void*)
{
    return 0;
}
int CBaseObject::Render()
{
    return 0;
}
int CBaseObject::Update(float, CMouseCursor*)
{
    return 0;
}
int CBaseObject::Release()
{
    return 0;
}

void CBaseObject::SetVisible(int visible)
{
    mVisible = visible;
}
int CBaseObject::GetVisible() const
{
    return mVisible;
}

const wchar_t* CBaseObject::GetName() const
{
    // Points into mName's own buffer, so a later SetName can invalidate it; copy the text to keep
    // it.
    return mName.c_str();
}
void CBaseObject::SetName(const wchar_t* name)
{
    mName = name ? name : L"";
}

int CBaseObject::UnLoad(int)
{
    return 0;
}
void CBaseObject::LoadTransformForMesh() {}

void CBaseObject::SetAlpha(float alpha)
{
    mAlpha = alpha;
}
float CBaseObject::GetAlpha() const
{
    return mAlpha;
}

void CBaseObject::Stop(int) {}
void CBaseObject::Pause() {}
void CBaseObject::UnPause() {}
int CBaseObject::OnEvent(int, void*)
{
    return 0;
}

CGameCore* CBaseObject::GetCore() const
{
    // The fallback is not stored in mCore, so two calls can answer different cores.
    return mCore ? mCore : CGameCore::GetCurrent();
}

qelcore::CRenderSystem* CBaseObject::GetRenderSystem() const
{
    CGameCore* core = GetCore();
    return core ? core->GetRender() : nullptr;
}
} // namespace qelgame
