#pragma once
// What the objects that own engine models share: loading a scene model into an owned static object,
// making a model's file placement the owner's, and the sounds they play by name (with a record of
// the names for the tests).

#include <memory>
#include <string>

namespace qelgame
{
class CBaseGeometryObject;
class CGameCore;
class CStaticObject3D;
} // namespace qelgame

// The named model of the file in a new static object; null when it does not load (the engine has
// logged why).
std::unique_ptr<qelgame::CStaticObject3D> LoadStaticModel(qelgame::CGameCore* core, const std::wstring& file,
                                                          const std::wstring& model, int flags, void* data);

// The model's file transform becomes the owner's location matrix and the model goes back to rest
// (no position, turn or scale of its own), so the owner's placement carries it from then on.
void TakeOverPlacement(qelgame::CBaseGeometryObject& owner, qelgame::CStaticObject3D& model);
// No position, turn, scale or location matrix of its own: the object is placed by its world matrix.
void PutAtRest(qelgame::CBaseGeometryObject& object);

// A single play of the named sound from its start; nothing for an empty name or without sound.
void PlayObjectSound(qelgame::CGameCore* core, const std::wstring& name);
// Fades every voice of the name out over fade seconds.
void StopObjectSound(qelgame::CGameCore* core, const std::wstring& name, float fade);

// Called with every name played ('+') or stopped ('-') before the engine is asked.
using ObjectSoundObserver = void (*)(char what, const std::wstring& name, float fade);
void SetObjectSoundObserver(ObjectSoundObserver observer);
