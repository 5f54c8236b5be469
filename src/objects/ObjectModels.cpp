/*
 * Shared helpers for objects that own models: loading, handing a model's placement to its owner,
 * and playing or stopping sounds by name. Both sound calls ignore an empty name, then tell the
 * observer, then ask the sound system of the given core.
 */
#include "src/objects/ObjectModels.h"

#include "engine/core/GameCore.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/Mesh.h"
#include "engine/sound/GameSoundSystem.h"

namespace
{
// One observer for the whole program; null means none.
ObjectSoundObserver sObserver = nullptr;

qelgame::CGameSoundSystem* Sound(qelgame::CGameCore* core)
{
    // A null core falls back to the current one, which may itself be null; the callers then skip
    // the sound.
    if (!core)
        core = qelgame::CGameCore::GetCurrent();
    return core ? core->GetSound() : nullptr;
}
} // namespace

std::unique_ptr<qelgame::CStaticObject3D> LoadStaticModel(qelgame::CGameCore* core, const std::wstring& file,
                                                          const std::wstring& model, int flags, void* data)
{
    auto object = std::make_unique<qelgame::CStaticObject3D>(core);
    // On failure the half-made object is destroyed here, so callers have just the null to test.
    if (!object->LoadModel(file.c_str(), model.c_str(), flags, data))
        return nullptr;
    return object;
}

void TakeOverPlacement(qelgame::CBaseGeometryObject& owner, qelgame::CStaticObject3D& model)
{
    owner.SetLocationMatrix3D(model.GetMesh()->GetTransform());
    PutAtRest(model);
}

void PutAtRest(qelgame::CBaseGeometryObject& object)
{
    object.SetPosition3D({0.0f, 0.0f, 0.0f});
    object.SetScale(1.0f, 1.0f, 1.0f);
    object.SetOrientationMatrix3D(qelmath::Mat4<float>::Identity());
    object.SetLocationMatrix3D(qelmath::Mat4<float>::Identity());
}

void PlayObjectSound(qelgame::CGameCore* core, const std::wstring& name)
{
    if (name.empty())
        return;
    // The observer is told even when there is no sound system to play the name.
    if (sObserver)
        sObserver('+', name, 0.0f);
    if (qelgame::CGameSoundSystem* sound = Sound(core))
        sound->Play(name.c_str(), 0.0f, 1);
}

void StopObjectSound(qelgame::CGameCore* core, const std::wstring& name, float fade)
{
    if (name.empty())
        return;
    if (sObserver)
        sObserver('-', name, fade);
    if (qelgame::CGameSoundSystem* sound = Sound(core))
        sound->Stop(name.c_str(), fade);
}

void SetObjectSoundObserver(ObjectSoundObserver observer)
{
    sObserver = observer;
}
