#pragma once
// CBaseParamInitEmiter: what the game gives CParticleSystem::AddEmiter to make one emitter: the
// template by name, optional texture and render-setting names that replace the template's, three
// integer parameters, where particles are born (a rectangle around the position, or a region) and the
// position itself, in the particle system's own coordinates.
//
// params[0] particles per burst and params[1] bursts per second: with both above 0 the emitter fires
//   bursts (the first at once when it starts) instead of the template's steady rate.
// params[2] 1: particles are born at random points of region (x and z; y is position.y) instead of the
//   rectangle; an empty region falls back to the rectangle.
// rect: x1..x2 and y1..y2 are x and z offsets from position (corners included; sx, sy scale them);
//   a rectangle without extent gives the point position + (x1, 0, y1).

#include "engine/math/Rect2.h"
#include "engine/math/Vec.h"
#include "engine/objects/GeometryRegion3D.h"

#include <string>

namespace qelgame
{
class CBaseParamInitEmiter
{
public:
    std::wstring emiterName;
    std::wstring textureName;
    std::wstring renderSetingName;
    int params[3] = {0, 0, 0};
    qelmath::Rect2<float> rect;
    qelmath::Vec3<float> position{0.0f, 0.0f, 0.0f};
    CGeometryRegion3D region;
};
} // namespace qelgame
