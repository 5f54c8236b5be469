#pragma once
// The engine hub options of a test that needs no screen or speakers: SDL's offscreen video driver,
// the null audio driver and the null render device, which records its draws.

#include "engine/core/GameCore.h"

namespace merrow::test
{
inline qelgame::SCoreOptions HeadlessCoreOptions()
{
    qelgame::SCoreOptions o;
    o.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
    o.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    o.nullRenderDevice = true;
    return o;
}
} // namespace merrow::test
