/*
 * Converts between the centred, z-up interface plane and top-left, y-down pixels, using sizes and
 * scales taken from the render system when From runs. Matrix2D wraps a world matrix in that
 * conversion so pixel-space text can use it, and PixelBounds transforms a world rectangle and
 * measures it in pixels.
 */
#include "engine/render/GUIPixelMap.h"

#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace qelgame
{
using Mat4f = qelmath::Mat4<float>;

SGUIPixelMap SGUIPixelMap::From(const qelcore::CRenderSystem* render)
{
    SGUIPixelMap map;
    if (!render)
    {
        map.visibleW = 1024.0f;
        map.visibleH = 768.0f;
        return map;
    }
    map.visibleW = render->Get2DWidth() * render->GetWideKoefX();
    map.visibleH = render->Get2DHeight() * render->GetWideKoefY();
    map.kw = render->GetPixelsPerUnitX();
    map.kh = render->GetPixelsPerUnitY();
    // The negated test catches NaN as well as zero and negatives; ToWorld and Matrix2D divide by
    // both scales.
    if (!(map.kw > 0))
        map.kw = 1.0f;
    if (!(map.kh > 0))
        map.kh = 1.0f;
    return map;
}

Mat4f SGUIPixelMap::Matrix2D(const Mat4f& m) const
{
    // Pixels (px, py, depth) to world (x, y, z), then m, then back to pixels.
    Mat4f toWorld = Mat4f::Identity();
    toWorld.m[0][0] = 1.0f / kw;
    toWorld.m[1][1] = 0.0f;
    toWorld.m[1][2] = -1.0f / kh;
    toWorld.m[2][2] = 0.0f;
    toWorld.m[2][1] = 1.0f;
    toWorld.m[3][0] = -visibleW * 0.5f;
    toWorld.m[3][2] = visibleH * 0.5f;
    Mat4f toPixel = Mat4f::Identity();
    toPixel.m[0][0] = kw;
    toPixel.m[1][1] = 0.0f;
    toPixel.m[1][2] = 1.0f;
    toPixel.m[2][2] = 0.0f;
    toPixel.m[2][1] = -kh;
    toPixel.m[3][0] = visibleW * 0.5f * kw;
    toPixel.m[3][1] = visibleH * 0.5f * kh;
    // Row vectors apply the factors left to right. At scale 1 over 1024 x 768, pixel (512, 384)
    // enters m as world (0, 0).
    return toWorld * m * toPixel;
}

qelmath::Rect2<float> SGUIPixelMap::PixelBounds(float x1, float z1, float x2, float z2, const Mat4f& m) const
{
    const float xs[2] = {x1, x2}, zs[2] = {z1, z2};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // A rotation can make any corner the extreme one, so four are tested: bit 0 picks x, bit 1
    // picks z.
    for (int i = 0; i < 4; ++i)
    {
        qelmath::Vec3<float> p = m.TransformPoint({xs[i & 1], 0.0f, zs[i >> 1]});
        qelmath::Vec2<float> px = ToPixel(p.x, p.z);
        if (i == 0)
        {
            minX = maxX = px.x;
            minY = maxY = px.y;
        }
        minX = std::min(minX, px.x);
        maxX = std::max(maxX, px.x);
        minY = std::min(minY, px.y);
        maxY = std::max(maxY, px.y);
    }
    return qelmath::Rect2<float>::FromCorners(minX, minY, maxX, maxY);
}
} // namespace qelgame
