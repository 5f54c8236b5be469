#pragma once
// Keyframe animation exported from a 3D package, created by a scene's _anim file. A stand-in until the scene
// objects are built: it loads nothing and reports failure, so
// the scene goes on without it.

#include "engine/objects/BaseGeometryObject.h"

class CMaxAnim : public qelgame::CBaseGeometryObject
{
public:
    explicit CMaxAnim(qelgame::CGameCore* core);
    using qelgame::CBaseGeometryObject::Load;
    // The settings from the Properties element, the models from the scene's model file; negative
    // on failure.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    // Makes another scene object the one the animation drives (null: its own model).
    void SetTarget(qelgame::CBaseGeometryObject* target);
    // From time 0: 0 once then back to the first frame, 1 loop, 2 once and hold, 3 jump to the end.
    void Play(int mode);
    void StopAnimation();
    // Draws its own model into depth only.
    void RenderTruncateTexture();
};
