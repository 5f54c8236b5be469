#pragma once
// How the form widgets and the cursor go between world units of the 2D interface plane (x right, z up, origin at
// the centre) and back-buffer pixels (origin top-left, y down), and how a widget's world matrix
// becomes the pixel-space matrix text is drawn with (CRenderSystem::SetTransform2DWorld2D). The
// mapping is read from the render system as it is now, so it follows every display change.

#include "engine/math/Mat4.h"
#include "engine/math/Rect2.h"
#include "engine/math/Vec.h"

namespace qelcore
{
class CRenderSystem;
}

namespace qelgame
{
struct SGUIPixelMap
{
    float kw = 1.0f, kh = 1.0f;       // back-buffer pixels per world unit
    float visibleW = 0, visibleH = 0; // the visible 2D area in world units

    // From the render system (null: one pixel per unit over a 1024 x 768 area).
    static SGUIPixelMap From(const qelcore::CRenderSystem* render);

    qelmath::Vec2<float> ToPixel(float x, float z) const
    {
        return {(x + visibleW * 0.5f) * kw, (visibleH * 0.5f - z) * kh};
    }
    qelmath::Vec2<float> ToWorld(float px, float py) const
    {
        return {px / kw - visibleW * 0.5f, visibleH * 0.5f - py / kh};
    }
    // The pixel-space matrix that places text laid out around the world origin (pixels as ToPixel
    // gives them for a point at rest) where the world matrix m puts it; its third column carries the
    // world depth (y) the text is drawn at.
    qelmath::Mat4<float> Matrix2D(const qelmath::Mat4<float>& m) const;
    // The bounds in pixels of a world rectangle (x1..x2, z1..z2) under m.
    qelmath::Rect2<float> PixelBounds(float x1, float z1, float x2, float z2,
                                      const qelmath::Mat4<float>& m) const;
};
} // namespace qelgame
