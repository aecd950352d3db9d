#pragma once
// How a view's frame (points, y up) sits on an output of pixels: scaled
// uniformly to fit, centred, with bars on the two sides that do not fill.

#include "engine/core/Geometry.h"

namespace fl {

struct Letterbox {
    Size view;                  // points
    float scale = 1;            // pixels per point
    int x = 0, y = 0;           // top-left of the frame in output pixels
    int width = 0, height = 0;  // frame size in output pixels

    /// Fits `view` into an output of `pixelWidth` x `pixelHeight`; a degenerate
    /// view or output gives a 1:1 box at the origin.
    static Letterbox fit(const Size& view, int pixelWidth, int pixelHeight);
    /// Points 1:1 onto a `width` x `height` picture (render targets).
    static Letterbox identity(int width, int height);

    /// A view point to pixels relative to the frame's top-left.
    Vec2 toFramePixels(const Vec2& p) const { return {p.x * scale, (view.height - p.y) * scale}; }
    /// An output pixel position (top-left origin) back to view points, y up.
    Vec2 toPoints(float px, float py) const;
};

}  // namespace fl
