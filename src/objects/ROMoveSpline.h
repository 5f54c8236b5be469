#pragma once
// Motion of an object along points, created by a scene's _anim file. A stand-in until the scene objects are
// built: it loads nothing and reports failure, so
// the scene goes on without it.

#include "engine/objects/BaseGeometryObject.h"

#include <string>
#include <vector>

class CROMoveSpline : public qelgame::CBaseGeometryObject
{
public:
    explicit CROMoveSpline(qelgame::CGameCore* core);
    using qelgame::CBaseGeometryObject::Load;
    // The settings from the Properties element, the models from the scene's model file; negative
    // on failure.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    // The scene models the object draws itself; filled only after a successful Load.
    void GetModelNames(std::vector<std::wstring>& names) const;
    // Attaches another scene object to the mover (null detaches).
    void SetTarget(qelgame::CBaseGeometryObject* target);
    // Runs to the end of the path; mode 2 goes on from the current point, others restart.
    void Play(int mode);
};
