#pragma once
// One named render setting: the blend, alpha-test, cull, depth, sampling and stage-1 states that
// BindRenderSeting applies to the next draws. -1 in the depth, filter and wrap fields means
// "inherit": the depth state set by SetZEnable, the mesh's own filtering and clamping (or linear
// filtering and wrapping for immediate draws).

#include "engine/render/RenderDevice.h"

#include <string>

namespace qelcore
{
struct SRenderSeting
{
    std::wstring name;
    int srcBlend = 5;       // D3DBLEND_SRCALPHA
    int dstBlend = 6;       // D3DBLEND_INVSRCALPHA; src ONE with dst ZERO draws opaque
    float alphaTest = 0.0f; // texels with alpha below are discarded; 0 none
    int cull = 0;           // 0 none, 1 clockwise faces, 2 counter-clockwise faces culled
    int zTest = -1;         // -1 inherit, 0 off, 1 on (less or equal)
    int zWrite = -1;
    int filter = -1; // -1 inherit, 0 point, 1 linear, 2 trilinear
    int wrap = -1;   // -1 inherit, 0 clamp, 1 wrap
    EStage1Op stage1 = EStage1Op::None;
};
} // namespace qelcore
