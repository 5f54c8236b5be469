#pragma once
// CBaseObject is the root of every engine object the game loads, draws and updates: scene objects,
// forms, scenes, clips. It fixes the virtual protocol the game overrides by name and keeps the state
// every object shares (core, name, visibility, alpha). The base implementation loads nothing and draws
// nothing; every operation succeeds.
//
// Results: Load, UnLoad and LoadProperty answer a negative value (E_FAIL) on failure and >= 0 on
// success; callers test for < 0. The load flags are recorded by subclasses and passed on to children;
// they select nothing (a load loads whatever is not loaded yet). UnLoad frees GPU resources only.

#include <string>

class TiXmlElement;

namespace qelcore
{
class CRenderSystem;
}

namespace qelgame
{
class CGameCore;
class CMouseCursor;

class CBaseObject
{
public:
    // A null core means the process's current core (CGameCore::GetCurrent()), looked up on use, so an
    // object built before or without a core still reaches the one that draws.
    explicit CBaseObject(CGameCore* core);
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    // Parses one description element. Base: 0.
    virtual int LoadProperty(TiXmlElement* element, int flags, void* data);
    // Loads whatever the object describes and has not loaded yet; a loaded object answers success
    // without work. Base: 0.
    virtual int Load(int flags);
    // The scene-object factory's form: the Properties element and the scene's model file.
    // 0 on success, E_FAIL on failure. Base: 0.
    virtual int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data);
    virtual int Load(TiXmlElement* element, int flags, void* data);
    // Draws the object (nothing while invisible). Base: 0, draws nothing.
    virtual int Render();
    // One frame of dt seconds; cursor may be null (no input this frame). Base: 0.
    virtual int Update(float dt, CMouseCursor* cursor);
    // Frees everything the object loaded; idempotent. Name, visibility and alpha stay. Base: 0.
    virtual int Release();
    virtual void SetVisible(int visible);
    virtual int GetVisible() const;
    // Never null; "" when no name was set.
    virtual const wchar_t* GetName() const;
    // A null name clears it.
    virtual void SetName(const wchar_t* name);
    // Frees GPU resources only (bit 0x2: textures; other bits: vertex buffers too); descriptions,
    // transforms and game-visible state stay. Base: 0.
    virtual int UnLoad(int flags);
    // Restores the transform stored in the model file. Base: nothing to restore.
    virtual void LoadTransformForMesh();
    // Object alpha, 1 by default; multiplies whatever the object draws.
    virtual void SetAlpha(float alpha);
    virtual float GetAlpha() const;
    // Per class; no-ops in the base.
    virtual void Stop(int mode);
    virtual void Pause();
    virtual void UnPause();
    // Base: 0.
    virtual int OnEvent(int event, void* data);
    virtual ~CBaseObject();

    // The core given at construction, else the current core (may be null when none exists).
    CGameCore* GetCore() const;
    // The core's render system; null without a core or render system.
    qelcore::CRenderSystem* GetRenderSystem() const;

private:
    CGameCore* mCore;
    std::wstring mName;
    int mVisible = 1;
    float mAlpha = 1.0f;
};
} // namespace qelgame
