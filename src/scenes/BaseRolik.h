#pragma once
// A video clip with subtitles, played as a story step or over a level while it starts. A stand-in
// until the clips are built: it plays nothing and keeps what the level frame reads.

#include "engine/objects/BaseGeometryObject.h"

class CBaseRolik : public qelgame::CBaseGeometryObject
{
public:
    explicit CBaseRolik(qelgame::CGameCore* core);

    // Seconds over which a clip shown over a level fades out once the level has started.
    float TimeToHide = 2.0f;
};
